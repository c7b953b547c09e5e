/*
 * Loads and unloads scenes in one world and checks the order in which old objects end and new ones
 * appear. Small components write into a shared journal from their destruction hooks, so the
 * journal's text gives the exact order of a teardown and what was still reachable at each point.
 * Scene data comes from a source that knows a single scene, or from a bundle built in memory.
 * Additive loads need frames to finish, while single loads and unloads are checked right after the
 * call.
 */
#include "runtime/scene/Scenes.h"

#include "base/Zip.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/World.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

namespace
{

// At its end it writes down what it can still reach: its sibling, a neighbour of its scene by name, and whether the
// scene that replaces its own has been built yet.
class Witness : public Runtime::Component
{
public:
    std::string* journal = nullptr;
    std::string neighbour;

protected:
    // The journal has to be set and still alive when this runs, which for kept objects is as late
    // as the end of the world. The search for the pillar tells whether the new scene already
    // stands, since that is the object the arena contains.
    void OnDestroy() override
    {
        auto& world = Owner().GetWorld();
        *journal += Owner().Name() + ":";
        // A component reads as none from its own hooks on: what is left is its sibling, if that still stands.
        *journal += Owner().GetComponents<Witness>().empty() ? " no sibling" : " sibling";
        *journal += world.Find(neighbour) ? " neighbour" : " no neighbour";
        *journal += world.Find("pillar") ? " pillar; " : " no pillar; ";
    }
};

// Removes a sibling at its end, as the scene controller removes its managers.
class Remover : public Runtime::Component
{
public:
    Runtime::Component* sibling = nullptr;

protected:
    // This destroys a component from within another one's hook, so the sibling's own hook runs in
    // the middle of a teardown.
    void OnDestroy() override { GetWorld().Destroy(*sibling); }
};

// Unloads another scene at its end, as the scene manager does, and goes on with its own object afterwards.
class Unloader : public Runtime::Component
{
public:
    std::string* journal = nullptr;

protected:
    // The owner's name is read after the unload, so the object has to outlast that call.
    void OnDestroy() override
    {
        GetWorld().GetScenes().Unload("WORLD");
        *journal += "unloaded from " + Owner().Name() + "; ";
    }
};

struct Scenes : testing::Test
{
    std::string journal; // before the world, whose end the kept witnesses write into
    Runtime::World world;
    Runtime::Scenes& scenes = world.GetScenes();

    Scenes()
    {
        // The source is set for the whole program and not for one world, so each test's fixture
        // sets it anew. It throws a file error for any name but "arena", as a reader would for a
        // file that is not there.
        Runtime::SceneLoading::SetSource([](const std::string& name) -> boost::json::value {
            if (name != "arena")
                throw Base::FileError("no scenes/" + name + ".json");
            return boost::json::parse(R"({"objects":[{"name":"pillar"}]})");
        });
    }

    // An object with two witnesses that look for `neighbour` at their end.
    std::shared_ptr<Runtime::SceneObject> Witnessed(const std::string& name, const std::string& neighbour)
    {
        auto object = world.CreateObject(name);
        // Two are needed to see the order within one object: the first to end still finds its
        // sibling, the second finds none.
        for (int i = 0; i < 2; ++i)
            object->AddComponent<Witness>([&](Witness& witness) {
                witness.journal = &journal;
                witness.neighbour = neighbour;
            });
        return object;
    }

    void Frame()
    {
        world.BeginFrame(1.0 / 60);
        world.Update();
        world.LateUpdate();
    }
};

} // namespace

TEST_F(Scenes, LoadsAdditivelyOverThreeFramesWithRisingProgress)
{
    world.CreateObject("controller");
    auto load = scenes.LoadAdditiveAsync("arena");
    ASSERT_TRUE(load);
    // The first value is taken before any frame, then one after each frame, so three frames give
    // the four values 0, 0.45, 0.9 and 1.
    std::vector<float> progress{load->Progress()};
    while (!load->IsDone())
    {
        // Nothing of the new scene may be found while the load is still under way.
        EXPECT_EQ(world.Find("pillar"), nullptr);
        Frame();
        progress.push_back(load->Progress());
    }
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.45f, 0.9f, 1.0f}));
    EXPECT_EQ(scenes.Names(), (std::vector<std::string>{"MAIN", "arena"}));
    ASSERT_NE(world.Find("pillar"), nullptr);
    EXPECT_EQ(world.Find("pillar")->Scene(), "arena");
    EXPECT_EQ(world.Find("controller")->Scene(), "MAIN");
    // An additive load adds its scene to the list but leaves the active one as it was.
    EXPECT_EQ(scenes.Active(), "MAIN");
}

TEST_F(Scenes, FindsScenesInLoadedBundlesAndKeepsWhatItReadWhenTheBundleGoes)
{
    Base::ZipWriter zip;
    // The entry's name without its ending is the name by which the scene is asked for.
    zip.Add("Dungeon.scene", R"({"objects":[{"name":"gate","children":[{"name":"torch"}]}]})");
    auto bundle = Runtime::AssetBundle::LoadFromMemory(zip.Finish(), "dungeon.assetpack");
    auto load = scenes.LoadAdditiveAsync("Dungeon");
    ASSERT_TRUE(load);
    // The bundle goes before the first frame of the load, so the objects can only be built from
    // what was read when the load started.
    bundle->Unload(false);
    for (int i = 0; i < 3; ++i)
        Frame();
    ASSERT_TRUE(load->IsDone());
    EXPECT_NE(world.Find("gate/torch"), nullptr);

    // This name merely begins like a scene that was in a bundle, which must not count as a match.
    // An unknown scene gives null here and not an exception.
    EXPECT_EQ(scenes.LoadAdditiveAsync("Dungeon2"), nullptr);
    EXPECT_EQ(scenes.LoadAdditiveAsync("missing"), nullptr);
}

TEST_F(Scenes, UnloadsAScenesObjectsAndMovesTheActiveSceneOn)
{
    EXPECT_TRUE(scenes.Create("WORLD"));
    EXPECT_FALSE(scenes.Create("WORLD"));
    EXPECT_TRUE(scenes.SetActive("WORLD"));
    EXPECT_FALSE(scenes.SetActive("VIEW"));
    // New objects belong to the active scene, so the light and the camera both go into WORLD.
    Witnessed("light", "MainCamera");
    auto camera = world.CreateObject("MainCamera");
    EXPECT_EQ(camera->Scene(), "WORLD");

    EXPECT_TRUE(scenes.Unload("WORLD"));
    EXPECT_FALSE(camera->IsAlive());
    // The light was created before the camera and ends first, so both of its witnesses still find
    // the camera.
    EXPECT_EQ(journal, "light: sibling neighbour no pillar; light: no sibling neighbour no pillar; ")
        << "the hooks have run, each finding what had not been torn down before it";
    // The unloaded scene was the active one, and MAIN takes its place.
    EXPECT_EQ(scenes.Active(), "MAIN");
    EXPECT_FALSE(scenes.Unload("WORLD"));
}

TEST_F(Scenes, ASingleLoadRunsTheReplacedScenesHooksBeforeTheNewSceneIsBuilt)
{
    // The two objects look for each other, so whichever ends first finds its neighbour and the
    // other does not.
    Witnessed("controller", "settings");
    Witnessed("settings", "controller");
    const auto kept = Witnessed("kept", "controller");
    // A kept object stays through the load, so its witnesses must not have written anything when
    // the journal is compared.
    Runtime::SceneLoading::DontDestroyOnLoad(*kept);
    const auto early = world.CreateObject("early");
    // Destroyed just before the load with no frame between, so the load also has to clear what was
    // already on its way out.
    world.Destroy(*early);

    ASSERT_TRUE(Runtime::SceneLoading::LoadSingle(world, "arena"));
    EXPECT_EQ(journal, "controller: sibling neighbour no pillar; controller: no sibling neighbour no pillar; "
                       "settings: sibling no neighbour no pillar; settings: no sibling no neighbour no pillar; ");
    std::vector<std::string> roots;
    for (const auto& root : world.Roots())
        roots.push_back(root->Name() + (root->IsAlive() ? "" : " (dead)"));
    EXPECT_EQ(roots, (std::vector<std::string>{"kept", "pillar"})) << "what was destroyed before has gone with them";
    EXPECT_EQ(scenes.Names(), std::vector<std::string>{"arena"});
    EXPECT_EQ(world.Find("pillar")->Scene(), "arena");
}

TEST_F(Scenes, AnUnloadFromADestructionHookJoinsTheTeardownUnderWay)
{
    const auto controller = world.CreateObject("controller");
    // The chain to follow: the load ends the controller, its Remover destroys the Unloader, and
    // that one's hook unloads WORLD while the first teardown is still running.
    auto& remover = *controller->AddComponent<Remover>();
    remover.sibling =
        controller->AddComponent<Unloader>([&](Unloader& unloader) { unloader.journal = &journal; }).get();
    EXPECT_TRUE(scenes.Create("WORLD"));
    EXPECT_TRUE(scenes.SetActive("WORLD"));
    Witnessed("lamp", "controller");

    ASSERT_TRUE(Runtime::SceneLoading::LoadSingle(world, "arena"));
    // The lamp's lines come after the unloader's, so the nested Unload returned before the lamp's
    // hooks ran. By then the controller was gone, hence no neighbour.
    EXPECT_EQ(journal, "unloaded from controller; lamp: sibling no neighbour no pillar; "
                       "lamp: no sibling no neighbour no pillar; ")
        << "the unloader keeps its object through its own hook";
    // Only the pillar is left: both old scenes are gone, including the one unloaded from the hook.
    EXPECT_EQ(world.Roots().size(), 1u);
}
