#pragma once
// The window thread of a test: calls posted from a worker thread wait here until the
// test runs them, in the order they came, on its own thread, as a window's message loop
// would.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace testsupport {

class WindowThread {
public:
    // Any thread.
    void post(std::function<void()> call)
    {
        const std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
        m_changed.notify_all();
    }

    // Runs the next posted call; false when none came within ten seconds.
    bool runNext()
    {
        std::function<void()> call;
        {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return !m_calls.empty(); }))
                return false;
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        call();
        return true;
    }

    // Runs posted calls until done() holds; false when nothing came for ten seconds.
    bool runUntil(const std::function<bool()> &done)
    {
        while (!done())
            if (!runNext())
                return false;
        return true;
    }

    std::size_t waiting()
    {
        const std::lock_guard lock(m_mutex);
        return m_calls.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_calls;
};

} // namespace testsupport
