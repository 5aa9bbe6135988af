#include "platform/workerrun.h"

#include <utility>

namespace platform {

WorkerRun::WorkerRun(Poster postToWindowThread) : m_post(std::move(postToWindowThread)) {}

WorkerRun::~WorkerRun()
{
    requestCancel();
    join();
}

void WorkerRun::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool WorkerRun::start(Work work)
{
    if (m_running)
        return false;
    join(); // the last run has ended: its thread is all that is left
    m_cancel.store(false, std::memory_order_relaxed);
    // Set before the thread starts, so that the work sees the run going too (a test
    // presses Esc from inside a step); the end only comes on this thread.
    m_running = true;
    try {
        m_thread = std::thread([this, work = std::move(work)] {
            Call end = work();
            m_post([this, end = std::move(end)] {
                join();
                m_running = false;
                if (end)
                    end();
            });
        });
    } catch (...) {
        m_running = false;
        throw;
    }
    return true;
}

} // namespace platform
