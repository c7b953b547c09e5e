#include "EngineFixture.h"

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace CorvaneEngine;
using Testing::Engine;

namespace
{

struct Threads : Engine
{
    Threads() { Boot(); }
};

// Its first event starts a worker that queues another, and waits for it.
class Joining : public Manager
{
public:
    std::vector<std::string> seen;

protected:
    void OnEventNotify(const std::string& eventID, const Base::Value&) override
    {
        seen.push_back(eventID);
        if (eventID == "first")
            std::thread([this] { AddEvent("from worker", {}); }).join();
    }
};

} // namespace

TEST_F(Threads, ActionsQueuedByAWorkerRunInTheNextFrameInOrder)
{
    const auto threads = facade->ThreadManager();
    std::string ran;
    std::thread worker([&] {
        threads->QueueOnMainThread([&] { ran += "a "; });
        threads->QueueOnMainThread([&] { ran += "b "; });
    });
    worker.join();
    Frame();
    EXPECT_EQ(ran, "a b ");
}

TEST_F(Threads, AnEventQueuedByAWorkerDuringADrainIsHandledInThatDrain)
{
    const auto manager = facade->RegisterManager<Joining>("JOINING");
    manager->AddEvent("first", {});
    facade->Update();
    EXPECT_EQ(manager->seen, (std::vector<std::string>{"first", "from worker"}));
}

TEST_F(Threads, PoolWorkHandsItsResultToTheMainThread)
{
    const auto threads = facade->ThreadManager();
    const auto device = facade->DeviceManager();
    ThreadManager::RunAsync([device] { device->AddEvent("done", 42); });
    ThreadManager::JoinWorkers();
    Frame();
    EXPECT_EQ(Lua().Functions().front(), "CE.DeviceHandler.OnDeviceLinked(done, 42)");
}

// Pool work that would go on for ever: the quit of the application stops it, so the shutdown's join comes back; the
// next application's work is not stopped.
TEST_F(Threads, TheQuitOfTheApplicationStopsPoolWorkThatAsksForIt)
{
    std::atomic<bool> stopped = false;
    ThreadManager::RunAsync([&stopped, stop = ThreadManager::StopToken()] {
        std::mutex lock;
        std::condition_variable_any wake;
        std::unique_lock guard(lock);
        wake.wait(guard, stop, [] { return false; });
        stopped = stop.stop_requested();
    });
    application->End();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(ThreadManager::StopToken().stop_requested());
}
