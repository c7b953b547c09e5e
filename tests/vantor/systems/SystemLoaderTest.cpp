/*
 * Tests the loader's schedule: when registered systems are started, how many at a time, how their
 * statuses are filed, and when the end of loading is announced. Time advances by hand in frames of
 * 0.25 s, so a number of frames stands for the start delay or for a measured load time. Each probe
 * appends its class name to the shared probeJournal when it is started, which shows the order of
 * starts as one string. The fixture clears that journal before each test and counts the finish
 * messages.
 */
#include "vantor/systems/SystemLoader.h"

#include "vantor/core/DontDestroyOnLoad.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/Probe.h"

#include <gtest/gtest.h>

using Vantor::SystemLoader;
using Vantor::SystemStatus;
using VantorTesting::Frame;
using VantorTesting::Probe;
using VantorTesting::probeJournal;

namespace
{

// Registered with Probe<6> as its base, so that a lookup by base type has a derived system to
// find.
class DerivedProbe : public Probe<6>
{};

struct FinishedCounter : Vantor::IMessageObserver
{
    int count = 0;
};

class SystemLoaderTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        VantorTesting::RegisterProbes();
        if (!Runtime::TypeRegistry::Instance().Find<DerivedProbe>())
            Vantor::LoadableSystemTypes::Register<DerivedProbe, Probe<6>>("Test");
    }

    SystemLoaderTest()
    {
        probeJournal.clear();
        // The loader already exists at this point, as members are initialised before the
        // constructor's body. The observer is still in time, because the loader announces its
        // finish only in a later frame.
        Vantor::Messenger::RegisterObserver(SystemLoader::MESSAGE_SYSTEM_LOADER_FINISHED, finished,
                                            [this] { ++finished.count; });
    }
    ~SystemLoaderTest() override
    {
        world.Shutdown();
        // The messenger outlives the fixture, and the callback registered above captures `this`.
        Vantor::Messenger::RemoveAllObservers();
    }

    template <class T, class Configure>
    std::shared_ptr<T> Add(Configure configure)
    {
        // The object is named after the class, and the message about a second loader quotes that
        // name.
        return world.CreateObject(Base::ClassName(typeid(T)))->AddComponent<T>(configure);
    }
    template <class T>
    std::shared_ptr<T> Add()
    {
        return Add<T>([](T&) {});
    }

    // Frames of 0.25 s: the fixed-step clock passes the default delay of 0.5 s in the third.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame(world, 0.25);
    }

    VantorTesting::LogCapture log;
    Runtime::World world;
    FinishedCounter finished;
    // Declared after `world`, which Add needs already constructed.
    std::shared_ptr<SystemLoader> loader = Add<SystemLoader>();
};

} // namespace

TEST_F(SystemLoaderTest, StartsTheOldestTwoAFrameOnceTheDelayHasPassed)
{
    Add<Probe<1>>();
    Add<Probe<2>>();
    Add<Probe<3>>();
    Add<Probe<4>>();
    Add<Probe<5>>();
    Frames(2);
    EXPECT_EQ(probeJournal, "");
    // Systems register during the delay; only their start waits for it.
    EXPECT_EQ(loader->GetSystemsCountByStatus(SystemStatus::waitingToInitialize), 5u);
    Frames(1);
    EXPECT_EQ(probeJournal, "Probe<1> Probe<2> ");
    // These probes become ready as they start and free their places at once. At two starts a
    // frame, five systems take three frames: 2, 2 and 1.
    Frames(1);
    EXPECT_EQ(probeJournal, "Probe<1> Probe<2> Probe<3> Probe<4> ");
    EXPECT_EQ(finished.count, 0);
    Frames(1);
    EXPECT_EQ(probeJournal, "Probe<1> Probe<2> Probe<3> Probe<4> Probe<5> ");
    // The finish is announced in the same frame in which the last system becomes ready.
    EXPECT_EQ(finished.count, 1);
    EXPECT_TRUE(loader->isLoadingComplete());
    // A finished loader switches itself off.
    EXPECT_FALSE(loader->Enabled());
    EXPECT_EQ(loader->completedSystemCount(), 5u);
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "SystemLoader finished loading"));
}

TEST_F(SystemLoaderTest, WaitsForAFreePlaceUnderTheParallelLimit)
{
    // With a single place, Probe<2> cannot start before Probe<1> has become ready.
    loader->maxParallelSystems = 1;
    Add<Probe<1>>([](auto& probe) {
        probe.startMode = Probe<1>::readyLater;
        // Started in the third frame, the probe counts down to 1 there and to 0 in the fourth,
        // where it reports ready. The loader's next step, in the fifth, finds the place free.
        probe.framesToReady = 2;
    });
    Add<Probe<2>>();
    Frames(3);
    EXPECT_EQ(probeJournal, "Probe<1> ");
    Frames(1);
    EXPECT_EQ(probeJournal, "Probe<1> ") << "the first became ready after the loader's step of this frame";
    EXPECT_EQ(loader->GetSystemStatus<Probe<1>>(), SystemStatus::ready);
    Frames(1);
    EXPECT_EQ(probeJournal, "Probe<1> Probe<2> ");
    EXPECT_EQ(finished.count, 1);
}

TEST_F(SystemLoaderTest, MeasuresEachStartWhenAskedTo)
{
    loader->collectLoadTimes = true;
    loader->useVerboseLogging = true;
    Add<Probe<1>>([](auto& probe) {
        probe.startMode = Probe<1>::readyLater;
        // The start falls in the third frame and the count reaches 0 in the fifth. Two frames of
        // 0.25 s lie between them, which gives the 0.50 seconds expected below.
        probe.framesToReady = 3;
    });
    Frames(6);
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "Probe<1> registered with status waitingToInitialize"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "Probe<1> status changed to initializing in 0.00 seconds"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "Probe<1> status changed to ready in 0.50 seconds"));
}

TEST_F(SystemLoaderTest, ASystemThatRaisesFailsAndTheLoaderStillFinishes)
{
    Add<Probe<1>>([](auto& probe) { probe.startMode = Probe<1>::raise; });
    Add<Probe<2>>([](auto& probe) { probe.startMode = Probe<2>::failAtOnce; });
    Add<Probe<3>>();
    // The third frame starts the first two probes and the fourth starts Probe<3>, so neither kind
    // of failure keeps a later system from its turn.
    Frames(4);
    EXPECT_EQ(loader->GetSystemStatus<Probe<1>>(), SystemStatus::failed);
    EXPECT_EQ(loader->GetSystemStatus<Probe<2>>(), SystemStatus::failed);
    // The exception is logged under the system's name and turned into the status failed; it does
    // not escape from the frame.
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "Probe<1>.InitializeSystem: cannot start"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "Probe<1> status changed to failed in 0.00 seconds"));
    EXPECT_EQ(loader->completedSystemCount(), 3u) << "failed systems count as completed";
    EXPECT_EQ(finished.count, 1);
}

TEST_F(SystemLoaderTest, FinishesOnTheFirstFrameAfterTheDelayWithoutSystems)
{
    // The delay applies even when there is nothing to load, so the finish comes in the third frame
    // and not in the first.
    Frames(2);
    EXPECT_EQ(finished.count, 0);
    EXPECT_FALSE(loader->isLoadingComplete());
    Frames(1);
    EXPECT_EQ(finished.count, 1);
    EXPECT_TRUE(loader->isLoadingComplete());
    // Further frames show that the message is sent once and not in every frame without work.
    Frames(3);
    EXPECT_EQ(finished.count, 1);
}

TEST_F(SystemLoaderTest, ASystemRegisteredAfterCompletionLeadsToASecondFinish)
{
    Frames(3);
    ASSERT_EQ(finished.count, 1);
    // Registering a system wakes the loader that had switched itself off. The delay is not waited
    // for again: the probe starts within the next frame.
    Add<Probe<1>>();
    Frames(1);
    EXPECT_EQ(probeJournal, "Probe<1> ");
    EXPECT_EQ(finished.count, 2);
    EXPECT_TRUE(loader->isLoadingComplete());
}

TEST_F(SystemLoaderTest, AFailingFinishListenerDoesNotMakeTheMessageRepeat)
{
    FinishedCounter failing;
    Vantor::Messenger::RegisterObserver(SystemLoader::MESSAGE_SYSTEM_LOADER_FINISHED, failing, [&] {
        ++failing.count;
        throw std::runtime_error("listener broke");
    });
    // The finish falls in the third frame. The three that follow would raise the count if an
    // exception from a listener kept the loader from completing.
    Frames(6);
    EXPECT_EQ(failing.count, 1);
    EXPECT_TRUE(loader->isLoadingComplete());
    EXPECT_FALSE(loader->Enabled());
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "listener broke"));
}

TEST_F(SystemLoaderTest, FindsSystemsByTypeAndByBaseType)
{
    Add<DerivedProbe>([](auto& probe) { probe.startMode = DerivedProbe::neverReport; });
    Frames(1);
    // By default a lookup accepts derived types. With false the type has to match exactly, and a
    // type without a registered system gives invalid.
    EXPECT_EQ(loader->GetSystemStatus<Probe<6>>(), SystemStatus::waitingToInitialize);
    EXPECT_EQ(loader->GetSystemStatus<Probe<6>>(false), SystemStatus::invalid);
    EXPECT_EQ(loader->GetSystemStatus<DerivedProbe>(false), SystemStatus::waitingToInitialize);
    EXPECT_EQ(loader->GetSystemStatus<Probe<1>>(), SystemStatus::invalid);
    EXPECT_NE(loader->GetSystem<Probe<6>>(), nullptr);
    // The value invalid stands for "not found" and systems are not filed under it, so asking for
    // its count raises instead of returning 0.
    EXPECT_THROW(loader->GetSystemsCountByStatus(SystemStatus::invalid), Base::ArgumentError);
    Frames(5);
    EXPECT_EQ(loader->GetSystemStatus<DerivedProbe>(), SystemStatus::initializing);
    EXPECT_EQ(finished.count, 0) << "a system that never reports holds completion back for good";
}

TEST_F(SystemLoaderTest, RegisteringASystemAgainRefilesItsOneEntry)
{
    auto probe = Add<Probe<1>>([](auto& each) { each.startMode = Probe<1>::neverReport; });
    Frames(1);
    // The system registered itself in the frame above. A second entry for it would be counted
    // twice and could be started twice, which the checks below rule out.
    loader->RegisterSystem(*probe);
    EXPECT_EQ(loader->totalSystemCount(), 1u);
    EXPECT_EQ(loader->GetSystemsCountByStatus(SystemStatus::waitingToInitialize), 1u);
    Frames(3);
    EXPECT_EQ(probe->initializeCalls, 1);
    EXPECT_EQ(loader->GetSystemsCountByStatus(SystemStatus::initializing), 1u);
}

TEST_F(SystemLoaderTest, OnlyTheRegisteredLoaderStartsSystemsAndFinishes)
{
    // The fixture's loader came first and stays the instance; the second is reported as a
    // duplicate and receives no systems.
    auto second = world.CreateObject("second")->AddComponent<SystemLoader>();
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "There exists two copies of SystemLoader in the scene. `" +
                                                     Base::ClassName(typeid(SystemLoader)) + " and second`"));
    EXPECT_EQ(SystemLoader::instance(), loader);
    Add<Probe<1>>();
    Frames(6);
    EXPECT_EQ(probeJournal, "Probe<1> ");
    // The second loader has no systems, so if it ran it would finish right after the delay and
    // raise this count to 2.
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(second->totalSystemCount(), 0u);
    EXPECT_TRUE(second->Owner().GetComponent<Vantor::DontDestroyOnLoad>()) << "a loader brings the components it needs";
}
