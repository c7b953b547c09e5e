/*
 * Exercises the static worker pool of ThreadManager with real threads: one test holds eight
 * actions at a shared gate to show that a ninth submission waits, the other fills the pool with
 * throwing actions and reads the log. Both call JoinWorkers before their locals go out of scope,
 * because the actions capture those by reference.
 */
#include "LogCapture.h"
#include "corvane/timing/ThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <thread>

using CorvaneEngine::ThreadManager;

TEST(WorkerPool, ANinthActionWaitsUntilOneOfTheEightHasFinished)
{
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    // Waiting on this latch until eight actions are running makes the thread count of 8 a
    // certainty instead of a matter of timing.
    std::latch started(8);
    std::atomic<int> finished = 0;
    for (int i = 0; i < 8; ++i)
        ThreadManager::RunAsync([&, opened] {
            started.count_down();
            opened.wait();
            ++finished;
        });
    started.wait();
    EXPECT_EQ(ThreadManager::numThreads(), 8);

    // -1 stands for "not yet written".
    std::atomic<int> finishedWhenNinthWasTaken = -1;
    std::thread ninth([&] {
        ThreadManager::RunAsync([] {});
        finishedWhenNinthWasTaken = finished.load();
    });
    gate.set_value();
    ninth.join();
    EXPECT_GE(finishedWhenNinthWasTaken.load(), 1);

    ThreadManager::JoinWorkers();
    EXPECT_EQ(finished, 8);
    EXPECT_EQ(ThreadManager::numThreads(), 0);
}

TEST(WorkerPool, AnActionsErrorIsLoggedOnceGoesNoFurtherAndItsPlaceIsFreed)
{
    const Testing::LogCapture log;
    // Twenty failures are more than the eight places, so an action that kept its place after
    // throwing would block this loop.
    for (int i = 0; i < 20; ++i)
        ThreadManager::RunAsync([] { throw std::runtime_error("lost"); });
    std::atomic<bool> ran = false;
    ThreadManager::RunAsync([&] { ran = true; });
    ThreadManager::JoinWorkers();
    EXPECT_TRUE(ran);
    const auto errors = log.Of(Runtime::LogType::Error);
    EXPECT_EQ(errors.size(), 20u);
    for (const auto& error : errors)
        EXPECT_EQ(error, "A pool action failed: lost");
    EXPECT_EQ(log.lines.size(), 20u) << "one line an error, and nothing else";
    EXPECT_EQ(ThreadManager::numThreads(), 0);
    EXPECT_THROW(ThreadManager::RunAsync(nullptr), Base::ArgumentError);
}
