// The worker run with a window thread of the test's own: posted calls wait in a queue
// until the test runs them, as a window's event loop would.
#include "platform/workerrun.h"
#include "tests/support/windowthread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using platform::WorkerRun;

namespace {

// The worker run's poster onto the test's window thread.
WorkerRun::Poster posterOf(testsupport::WindowThread &window)
{
    // The window is captured by reference, so it must outlive the run. Each test declares it
    // before the WorkerRun, so the run is destroyed first.
    return [&window](WorkerRun::Call call) { window.post(std::move(call)); };
}

} // namespace

// Posted calls wait on the window until runNext, so the log follows the order of posting: the
// progress call, then the end call that the work returns.
TEST(WorkerRun, TheEndComesBackOnTheWindowThreadAfterTheWorkAndItsPostsInOrder)
{
    testsupport::WindowThread window;
    WorkerRun run(posterOf(window));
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
    // A second start is refused while the first run is still going.
    EXPECT_FALSE(run.start([] { return WorkerRun::Call(); })) << "one run at a time";

    // The first runNext runs the progress call and the second runs the end call. By then running()
    // already reads false, so the log says "end".
    ASSERT_TRUE(window.runNext());
    ASSERT_TRUE(window.runNext());
    EXPECT_EQ(log, (std::vector<std::string>{"progress", "end"}));
    EXPECT_NE(workThread, windowThread);
    EXPECT_FALSE(run.running());

    // The next run starts afresh, also with an empty end.
    ASSERT_TRUE(run.start([] { return WorkerRun::Call(); }));
    // Even an empty end is posted, and running() turns false only after that post is run.
    ASSERT_TRUE(window.runNext());
    EXPECT_FALSE(run.running());
}

TEST(WorkerRun, ACancelIsAskedForAndTheNextRunStartsWithoutIt)
{
    testsupport::WindowThread window;
    WorkerRun run(posterOf(window));
    std::promise<void> cancelSeen;
    ASSERT_TRUE(run.start([&] {
        // The worker polls the flag. The promise lets the test wait with a timeout instead of
        // hanging.
        while (!run.cancelRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cancelSeen.set_value();
        return WorkerRun::Call();
    }));
    run.requestCancel();
    EXPECT_EQ(cancelSeen.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Runs the end that is posted after the cancelled work, before the next start.
    ASSERT_TRUE(window.runNext());

    bool cancelledAtStart = true;
    ASSERT_TRUE(run.start([&] {
        cancelledAtStart = run.cancelRequested();
        return WorkerRun::Call();
    }));
    ASSERT_TRUE(window.runNext());
    // The cancel request of the earlier run is cleared when a new run starts.
    EXPECT_FALSE(cancelledAtStart);
}

TEST(WorkerRun, DestroyedWhileTheWorkGoesItAsksForACancelAndWaitsForTheThread)
{
    testsupport::WindowThread window;
    bool workEnded = false;
    bool endRan = false;
    {
        // The run lives inside the block, so its destructor runs while the work is still looping
        // and before the window is destroyed.
        WorkerRun run(posterOf(window));
        std::promise<void> started;
        ASSERT_TRUE(run.start([&] {
            started.set_value();
            while (!run.cancelRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            workEnded = true;
            return WorkerRun::Call([&] { endRan = true; });
        }));
        // Waiting for the start means the destructor meets a running thread, not one that has yet
        // to begin.
        started.get_future().wait();
    } // the window closes here, its queue unread
    EXPECT_TRUE(workEnded) << "the thread was waited for";
    // The end call was posted but never run, so exactly one call is left waiting in the queue.
    EXPECT_EQ(window.waiting(), 1u);
    EXPECT_FALSE(endRan);
}
