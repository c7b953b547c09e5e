/*
 * Runs a whole reset in a simulated world: a scene of dependent systems starts, a resetter object
 * is added, and the scene is loaded and started again. The reset goes in stages, one frame apart:
 * announcement, destruction of the marked objects, clearing of the static registries, loading of
 * the next scene. The tests step frame by frame and check what is already gone and what is still
 * there. Probe systems write their names to a global journal as they start, which makes the start
 * order a string to compare. The other tests cover the reset locks and scenes that cannot be
 * loaded.
 */
#include "vantor/core/VantorResetter.h"

#include "base/Json.h"
#include "runtime/scene/SceneData.h"
#include "runtime/scene/SceneLoading.h"
#include "vantor/analytics/AnalyticsService.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/Probe.h"
#include "vantor/systems/SystemLoader.h"

#include <gtest/gtest.h>

#include <map>

using Vantor::Messenger;
using Vantor::SystemLoader;
using Vantor::VantorResetter;
using VantorTesting::probeJournal;

namespace
{

// The systems start in the order of their dependencies, not of the file: C needs B, B needs A; B reports ready two
// frames after its start. The load-once template brings two more systems, one of which waits for a service.
constexpr const char* mainScene = R"({"objects":[
    {"name":"Loader","components":[{"class":"SystemLoader","loadOnceObject":
        {"name":"Once","components":[{"class":"DontDestroyOnLoad"},{"class":"Probe<4>"}],
         "children":[{"name":"Waiting","components":[{"class":"Probe<5>","needsServices":["Test.IReport"]}]}]}}]},
    {"name":"C","components":[{"class":"Probe<3>","dependsOn":["Test.Probe<2>"]}]},
    {"name":"B","components":[{"class":"Probe<2>","dependsOn":["Test.Probe<1>"],"startMode":1,"framesToReady":2}]},
    {"name":"A","components":[{"class":"Probe<1>"}]},
    {"name":"Kept","components":[{"class":"DontDestroyOnLoad"}]},
    {"name":"KeptAndMarked","components":[{"class":"DontDestroyOnLoad"},{"class":"DestroyOnVantorReset"}]}
]})";

// No delay is given, so the resetter uses its default, which the first test measures as one
// second.
constexpr const char* resetter =
    R"({"name":"Resetter","components":[{"class":"VantorResetter","sceneToLoad":"MAIN"}]})";

struct Observer : Vantor::IMessageObserver
{};

// The service Probe<5> waits for. The scene names it "Test.IReport", so it has to be registered
// under the module "Test".
class IReport
{
public:
    virtual ~IReport() = default;
    virtual void Send() = 0;
};

class Report : public Base::Object, public IReport
{
public:
    void Send() override {}
};

class Reset : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        VantorTesting::RegisterProbes();
        if (!Runtime::TypeRegistry::Instance().Find<IReport>())
            Runtime::TypeRegistry::Instance().Register<IReport>("Test");
    }

    Reset()
    {
        // The journal is global and would otherwise still hold the names written by the test
        // before.
        probeJournal.clear();
        // Serves MAIN alone; another name throws, which the test of the unreadable scene relies
        // on.
        Runtime::SceneLoading::SetSource([](const std::string& name) {
            if (name != "MAIN")
                throw Base::FileError("no scene " + name);
            return Base::ParseJson(mainScene);
        });
    }
    // Shuts the world down in the destructor's body, while `observer`, `finished` and the log
    // still exist.
    ~Reset() override { world.Shutdown(); }

    void Frame() { VantorTesting::Frame(world, 0.1); }
    // Checks before each frame, so no frame runs if the condition already holds. At 0.1 seconds a
    // frame the limit of 200 is 20 simulated seconds. A failed ASSERT leaves this helper but not
    // the calling test.
    void FramesUntil(const std::function<bool()>& done, int limit = 200)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Frame();
        ASSERT_TRUE(done());
    }
    std::int64_t FrameCount() const { return world.GetClock().FrameCount(); }
    // Sees living root objects. One that is destroyed but not yet removed is left out, and so is a
    // child such as "Waiting".
    int Count(std::string_view name) const
    {
        int count = 0;
        for (const auto& root : world.Roots())
            count += root->IsAlive() && root->Name() == name;
        return count;
    }
    // A reset drops the observers, so a test that wants to hear the loader finish again must call
    // this once more afterwards.
    void ListenForFinish()
    {
        Messenger::RegisterObserver(SystemLoader::MESSAGE_SYSTEM_LOADER_FINISHED, observer, [this] { ++finished; });
    }

    VantorTesting::LogCapture log;
    Runtime::World world;
    Observer observer;
    int finished = 0;
};

} // namespace

TEST_F(Reset, ASceneOfSystemsStartsInDependencyOrderSurvivesTheResetAndStartsAgain)
{
    ASSERT_TRUE(Runtime::SceneLoading::LoadSingle(world, "MAIN"));
    ListenForFinish();
    // Probe<1> and Probe<4> depend on nothing and start first. Probe<2> follows Probe<1>, and
    // Probe<3> has to wait until Probe<2> reports ready.
    FramesUntil([&] { return probeJournal == "Probe<1> Probe<4> Probe<2> Probe<3> "; });
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(finished, 0) << "Probe<5> waits for its service";
    const auto firstLoader = SystemLoader::instance();
    Vantor::ServiceProvider::DefaultProvider()->onServicesChanged.Connect([] {}).Release();
    // Kept alive on purpose: were it released by the reset, a new provider could get the same
    // address and the comparison below would mean nothing.
    const auto firstProvider = Vantor::ServiceProvider::DefaultProvider();
    Vantor::AnalyticsService::LogCustomEvent("before", nullptr);

    // Holds the frame number of the announcement; 0 stands for "not yet announced".
    std::int64_t announced = 0;
    Observer announcement;
    Messenger::RegisterObserver(VantorResetter::MESSAGE_STARTING_RESET, announcement,
                                [&] { announced = FrameCount(); });
    // Emptied so that the second start can be compared by itself.
    probeJournal.clear();
    Runtime::SceneData::InstantiateObject(world, Base::ParseJson(resetter), "reset");
    const double created = world.GetClock().Time();
    FramesUntil([&] { return announced != 0; });
    // Steps of 0.1 do not add up exactly in binary: ten of them from zero give slightly less than
    // 1. The tolerance allows for that, and the upper bound of 1.2 leaves room for an extra frame.
    EXPECT_GE(world.GetClock().Time() - created, 1.0 - 1e-9) << "the default delay";
    EXPECT_LT(world.GetClock().Time() - created, 1.2);
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "[VantorResetter] Resetting vantor"));
    EXPECT_EQ(Count("Loader"), 1);

    Frame();
    EXPECT_EQ(Count("Loader"), 0) << "the marked objects go one frame after the announcement";
    EXPECT_EQ(Count("KeptAndMarked"), 0);
    // The observers outlast the marked objects by a frame; they go together with the provider and
    // the event records in the next stage.
    EXPECT_EQ(Messenger::ObserverCount(VantorResetter::MESSAGE_STARTING_RESET), 1u);

    Frame();
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "[VantorResetter] Reset complete, loading next scene"));
    EXPECT_EQ(Messenger::ObserverCount(VantorResetter::MESSAGE_STARTING_RESET), 0u);
    EXPECT_EQ(Messenger::ObserverCount(SystemLoader::MESSAGE_SYSTEM_LOADER_FINISHED), 0u);
    EXPECT_NE(Vantor::ServiceProvider::DefaultProvider(), firstProvider);
    EXPECT_TRUE(Vantor::AnalyticsService::eventRecords().empty());
    for (const auto& singleton : Vantor::SingletonUtility::Singletons())
        EXPECT_NE(singleton, firstLoader) << "the destroyed loader left the singleton registry";
    EXPECT_EQ(Count("A"), 1) << "the scene is not loaded yet";

    // The scene is loaded in this frame. It replaces the old A, B and C, while objects marked
    // DontDestroyOnLoad, such as the first "Kept", are carried over.
    Frame();
    EXPECT_EQ(Count("Resetter"), 0);
    EXPECT_EQ(Count("Kept"), 2) << "the kept object, and the new one of the scene";
    EXPECT_EQ(Count("Once(Clone)"), 1) << "the load-once copy is made once a process";
    ASSERT_TRUE(SystemLoader::exists());
    EXPECT_NE(SystemLoader::instance(), firstLoader);

    // Probe<5> was still waiting when its loader was destroyed, so the new loader adopts it and
    // warns. Probe<4> was ready by then and gets no warning.
    EXPECT_EQ(log.Lines(Runtime::LogType::Warning),
              std::vector<std::string>{
                  "[SystemLoader] Recovering system Probe<5> because it was registered to a previous SystemLoader"});
    ListenForFinish();
    // Probe<4> is absent because its object survived the reset in a ready state and is not started
    // a second time.
    FramesUntil([&] { return probeJournal == "Probe<1> Probe<2> Probe<3> "; });
    EXPECT_EQ(finished, 0);
    // The service goes to the new default provider, which lets the adopted Probe<5> start and the
    // loader finish.
    Vantor::ServiceProvider::DefaultProvider()->AddService<IReport>(std::make_shared<Report>());
    FramesUntil([&] { return finished == 1; });
    EXPECT_EQ(probeJournal, "Probe<1> Probe<2> Probe<3> Probe<5> ");
    // Probe<1>, Probe<2> and Probe<3> of the new scene and the adopted Probe<5> make four.
    EXPECT_EQ(SystemLoader::instance()->totalSystemCount(), 4u) << "the ready system of the copy is not taken over";
    EXPECT_EQ(log.Lines(Runtime::LogType::Error), std::vector<std::string>{});
}

TEST_F(Reset, WaitsForTheLockHoldersAndNamesThemOnce)
{
    // The lock is static and outlives the test, so both names have to be removed again before the
    // end, or later resets would wait for them.
    VantorResetter::resetLock().Add("a");
    VantorResetter::resetLock().Add("b");
    bool announced = false;
    Messenger::RegisterObserver(VantorResetter::MESSAGE_STARTING_RESET, observer, [&] { announced = true; });
    Runtime::SceneData::InstantiateObject(world, Base::ParseJson(resetter), "reset");
    // 30 frames are 3 seconds, well past the delay of one second, so what holds the reset back is
    // the lock. The warning is still logged once and not in each frame.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FALSE(announced);
    EXPECT_EQ(
        log.Lines(Runtime::LogType::Warning),
        std::vector<std::string>{"[VantorResetter] Waiting to reset until the reset locks are removed:\n\ta\n\tb\n"});
    VantorResetter::resetLock().Remove("a");
    Frame();
    EXPECT_FALSE(announced);
    VantorResetter::resetLock().Remove("b");
    Frame();
    EXPECT_TRUE(announced);
}

TEST_F(Reset, ATemplateWithoutANameIsRefusedWithItsPlace)
{
    // The inner handler checks the text of the error and throws it on, so that EXPECT_THROW can
    // check its type as well.
    EXPECT_THROW(
        {
            try
            {
                Runtime::SceneData::Instantiate(
                    world,
                    Base::ParseJson(
                        R"({"objects":[{"name":"L","components":[{"class":"SystemLoader","loadOnceObject":{}}]}]})"),
                    "scenes/BAD.json");
            }
            catch (const Base::FormatError& error)
            {
                EXPECT_NE(std::string(error.what())
                              .find("scenes/BAD.json: objects[0].components[0]: "
                                    "SystemLoader.loadOnceObject"),
                          std::string::npos)
                    << error.what();
                throw;
            }
        },
        Base::FormatError);
    // The refusal comes before an object is left in the world, even for "L", whose own name is
    // valid.
    EXPECT_EQ(Count("L"), 0);
}

TEST_F(Reset, ASceneThatCannotBeReadLeavesTheWorldAsItIs)
{
    // Stands for the scene already running: the source throws before LoadSingle has removed
    // anything, so this object must still be there.
    world.CreateObject("Stays");
    EXPECT_FALSE(Runtime::SceneLoading::LoadSingle(world, "NOWHERE"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "The scene NOWHERE cannot be loaded: no scene NOWHERE"));
    EXPECT_EQ(Count("Stays"), 1);
}
