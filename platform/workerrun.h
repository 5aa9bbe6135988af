#pragma once
// A long run on a thread of its own, for a window that keeps repainting and reacting
// while it goes (the browser's save, the integration tool's copy run). Plain C++: the
// presenters of both programs use it, and their views give the way back to the window's
// thread.
//
// One run at a time. The run's end is a call that its work returns; it is posted to the
// window's thread and runs there after the thread has ended, when running() is false
// again. A cancel is only asked for: the work looks at cancelRequested() where it may
// stop. Destroying the run asks for a cancel and waits for the thread; an end still
// posted then must not run (the views drop calls once their window is gone).
#include <atomic>
#include <functional>
#include <thread>

namespace platform {

class WorkerRun {
public:
    using Call = std::function<void()>;
    // Hands a call to the window's thread from any thread, without waiting for it.
    using Poster = std::function<void(Call)>;
    using Work = std::function<Call()>;

    explicit WorkerRun(Poster postToWindowThread);
    ~WorkerRun();
    WorkerRun(const WorkerRun &) = delete;
    WorkerRun &operator=(const WorkerRun &) = delete;

    // On the window's thread: work goes on a new thread, and the call it returns (which
    // may be empty) comes back as the run's end. False, starting nothing, while a run goes.
    bool start(Work work);
    // From any thread.
    void requestCancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool cancelRequested() const { return m_cancel.load(std::memory_order_relaxed); }
    // On the window's thread, or in the work itself: from start until the end's call.
    bool running() const { return m_running; }
    // From any thread: call runs on the window's thread soon, in the order posted.
    void postToWindowThread(Call call) const { m_post(std::move(call)); }

private:
    void join();

    Poster m_post;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
    std::thread m_thread;
};

} // namespace platform
