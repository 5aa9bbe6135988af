// The worker run with a window thread of the test's own: posted calls wait in a queue
// until the test runs them, as a window's event loop would.
#include "platform/workerrun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using platform::WorkerRun;

namespace {

class WindowQueue {
public:
    WorkerRun::Poster poster()
    {
        return [this](WorkerRun::Call call) {
            const std::lock_guard lock(m_mutex);
            m_calls.push_back(std::move(call));
            m_changed.notify_all();
        };
    }
    // Runs the next posted call; false when none came within ten seconds.
    bool runNext()
    {
        WorkerRun::Call call;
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
    std::size_t waiting()
    {
        const std::lock_guard lock(m_mutex);
        return m_calls.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<WorkerRun::Call> m_calls;
};

} // namespace

TEST(WorkerRun, TheEndComesBackOnTheWindowThreadAfterTheWorkAndItsPostsInOrder)
{
    WindowQueue window;
    WorkerRun run(window.poster());
    const auto windowThread = std::this_thread::get_id();
    std::vector<std::string> log;
    std::thread::id workThread;

    ASSERT_TRUE(run.start([&] {
        workThread = std::this_thread::get_id();
        run.postToWindowThread([&] { log.push_back("progress"); });
        return WorkerRun::Call([&] {
            log.push_back(run.running() ? "end while running" : "end");
            EXPECT_EQ(std::this_thread::get_id(), windowThread);
        });
    }));
    EXPECT_TRUE(run.running());
    EXPECT_FALSE(run.start([] { return WorkerRun::Call(); })) << "one run at a time";

    ASSERT_TRUE(window.runNext());
    ASSERT_TRUE(window.runNext());
    EXPECT_EQ(log, (std::vector<std::string>{"progress", "end"}));
    EXPECT_NE(workThread, windowThread);
    EXPECT_FALSE(run.running());

    // The next run starts afresh, also with an empty end.
    ASSERT_TRUE(run.start([] { return WorkerRun::Call(); }));
    ASSERT_TRUE(window.runNext());
    EXPECT_FALSE(run.running());
}

TEST(WorkerRun, ACancelIsAskedForAndTheNextRunStartsWithoutIt)
{
    WindowQueue window;
    WorkerRun run(window.poster());
    std::promise<void> cancelSeen;
    ASSERT_TRUE(run.start([&] {
        while (!run.cancelRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cancelSeen.set_value();
        return WorkerRun::Call();
    }));
    run.requestCancel();
    EXPECT_EQ(cancelSeen.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_TRUE(window.runNext());

    bool cancelledAtStart = true;
    ASSERT_TRUE(run.start([&] {
        cancelledAtStart = run.cancelRequested();
        return WorkerRun::Call();
    }));
    ASSERT_TRUE(window.runNext());
    EXPECT_FALSE(cancelledAtStart);
}

TEST(WorkerRun, DestroyedWhileTheWorkGoesItAsksForACancelAndWaitsForTheThread)
{
    WindowQueue window;
    bool workEnded = false;
    bool endRan = false;
    {
        WorkerRun run(window.poster());
        std::promise<void> started;
        ASSERT_TRUE(run.start([&] {
            started.set_value();
            while (!run.cancelRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            workEnded = true;
            return WorkerRun::Call([&] { endRan = true; });
        }));
        started.get_future().wait();
    } // the window closes here, its queue unread
    EXPECT_TRUE(workEnded) << "the thread was waited for";
    EXPECT_EQ(window.waiting(), 1u);
    EXPECT_FALSE(endRan);
}
