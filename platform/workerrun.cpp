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
    m_thread = std::thread([this, work = std::move(work)] {
        Call end = work();
        m_post([this, end = std::move(end)] {
            join();
            m_running = false;
            if (end)
                end();
        });
    });
    m_running = true; // the end cannot come before: it runs on this thread
    return true;
}

} // namespace platform
