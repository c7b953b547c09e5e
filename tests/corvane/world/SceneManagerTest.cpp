/*
 * Follows scenes through the scene manager: requested from bundles, loaded over several frames,
 * cancelled, revived and unloaded. The tests watch three things together: the events sent to Lua,
 * the active scene and the reference counts of the bundles, which have to return to 0 when a load
 * ends in whatever way. A request moves on only as frames run, so the number of frames between two
 * calls decides which stage a cancellation or a revival meets.
 */
#include "base/Json.h"
#include "base/Zip.h"
#include "corvane/EngineFixture.h"
#include "corvane/core/Environment.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/Scenes.h"

#include <algorithm>

using namespace CorvaneEngine;
using Testing::Engine;

namespace
{

struct Scenes : Engine
{
    Scenes()
    {
        Runtime::RegisterMediaAssetKinds();
        // The manifest lists three bundles. "empty" exists but holds no scene, whereas the name
        // "missing" used further down is not listed at all.
        Bundle("StreamingAssets",
               {{"AssetBundleManifest.json", R"({"arena.assetpack":[],"dungeon.assetpack":[],"empty.assetpack":[]})"}});
        Bundle("arena.assetpack", {{"Arena.scene", R"({"objects":[{"name":"pillar"}]})"}});
        Bundle("dungeon.assetpack", {{"Dungeon.scene", R"({"objects":[{"name":"gate"}]})"}});
        Bundle("empty.assetpack", {{"readme.txt", "no scene"}});
        Boot();
    }

    void Bundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) const
    {
        Base::ZipWriter zip;
        for (const auto& [entry, content] : entries)
            zip.Add(entry, content);
        folder.Write("home/files/zentha/" + name, zip.Finish());
    }

    SceneManager& Manager() { return *facade->SceneManager(); }
    // The number of references still held on a bundle; more than 0 after a finished load would
    // mean that it was not given back.
    int Count(const char* bundle) { return facade->ResourceManager()->ReferenceCount(bundle); }

    /// The scene events that reached Lua since the last call, as "id:data".
    std::vector<std::string> Events()
    {
        std::vector<std::string> events;
        for (const auto& call : Lua().calls)
            if (call.starts_with("CE.SceneHandler.OnSceneWasAwakened("))
            {
                // A call that ends in "(11, Arena)" becomes "11:Arena". Just the first ", " is
                // replaced, so the data after the id stays as it was sent.
                std::string inner = call.substr(std::string("CE.SceneHandler.OnSceneWasAwakened(").size());
                inner.pop_back();
                events.push_back(inner.replace(inner.find(", "), 2, ":"));
            }
        // Reading empties the record of Lua calls, other calls included, so the next read starts
        // from here. Some tests call Events just for this effect.
        Lua().calls.clear();
        return events;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
};

} // namespace

TEST_F(Scenes, RegistersMainAndWorldAndLoadsABundledSceneWithProgress)
{
    EXPECT_EQ(Manager().RegisteredScenes(), (std::vector<std::string>{"MAIN", "WORLD"}));
    EXPECT_EQ(Manager().GetActiveScene(), "WORLD") << "the main camera was made there";

    Manager().LoadScene("r1", "Arena", "arena");
    Manager().LoadScene("r1", "Arena", "arena");
    EXPECT_EQ(Count("arena"), 1) << "a second load of a waiting scene makes no second request";
    Frames(8);
    // One "12" in every pass while the scene loads, from the pass in which its bundle arrived.
    EXPECT_EQ(Events(), (std::vector<std::string>{"11:Arena", R"(12:{"sceneName":"Arena","progress":0})",
                                                  R"(12:{"sceneName":"Arena","progress":0.45})",
                                                  R"(12:{"sceneName":"Arena","progress":0.9})", "1:Arena"}));
    EXPECT_EQ(Manager().GetActiveScene(), "Arena");
    EXPECT_EQ(World().Find("pillar")->Scene(), "Arena");
    EXPECT_EQ(Count("arena"), 0) << "the bundle is given back once the scene is in";

    // The scene is already loaded, so even a request under a new id sends no event.
    Manager().LoadScene("r2", "Arena", "arena");
    Frames(3);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Scenes, TheEarliestLoadedSceneStaysActiveAndMainTakesOverAtTheEnd)
{
    Manager().LoadScene("r1", "Arena", "arena");
    Frames(8);
    Manager().LoadScene("r2", "Dungeon", "dungeon");
    Frames(8);
    EXPECT_EQ(Manager().ActivatedScenes(), (std::vector<std::string>{"Arena", "Dungeon"}));
    EXPECT_EQ(Manager().GetActiveScene(), "Arena");

    Events();
    Manager().UnloadScene("Dungeon");
    // Unloading changes the active scene within the call, while the events for Lua are read after
    // the next frame.
    EXPECT_EQ(Manager().GetActiveScene(), "Arena");
    Manager().UnloadScene("Arena");
    EXPECT_EQ(Manager().GetActiveScene(), "MAIN");
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"2:Dungeon", "2:Arena"}));
    World().LateUpdate();
    EXPECT_EQ(World().Find("pillar"), nullptr);
    EXPECT_FALSE(World().GetScenes().IsLoaded("Arena"));
}

TEST_F(Scenes, ACancelledLoadEndsWithThreeAndARepeatedOneLoadsOnce)
{
    Manager().LoadScene("r1", "Arena", "arena");
    Manager().UnloadScene("Arena");
    Frames(2);
    // The cancelled request reports 3 and nothing else: no start, no progress and no arrival.
    EXPECT_EQ(Events(), std::vector<std::string>{"3:Arena"});

    // Asked for again while the first bundle is still on its way: the first answer serves the new request, the
    // second is given back.
    Manager().LoadScene("r1", "Arena", "arena");
    Frames(10);
    const auto events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "11:Arena"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "1:Arena"), 1);
    EXPECT_EQ(Count("arena"), 0);
    EXPECT_EQ(World().GetScenes().Names(), (std::vector<std::string>{"MAIN", "WORLD", "Arena"}));
}

TEST_F(Scenes, ARevivedLoadGoesOnWhereverItWas)
{
    // Revived before its bundle arrived.
    Manager().LoadScene("r1", "Arena", "arena");
    Manager().UnloadScene("Arena");
    Manager().LoadScene("r9", "Arena", "arena");
    Frames(8);
    EXPECT_EQ(Events().back(), "1:Arena");

    // Cancelled while its scene loads: the scene is unloaded as it arrives, silently.
    Manager().LoadScene("r2", "Dungeon", "dungeon");
    // Three frames take the load past the arrival of its bundle, so event 11 has been sent and the
    // cancellation meets a scene that is half loaded.
    Frames(3);
    Manager().UnloadScene("Dungeon");
    Frames(6);
    auto events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "1:Dungeon"), 0);
    EXPECT_NE(std::find(events.begin(), events.end(), "11:Dungeon"), events.end());
    EXPECT_FALSE(World().GetScenes().IsLoaded("Dungeon"));
    EXPECT_EQ(Count("dungeon"), 0);
}

TEST_F(Scenes, ALoadThatCannotStartOrFindsNoBundleEndsWithThreeAndGivesItsBundleBack)
{
    // Two different failures: this bundle arrives but has no scene in it, and the next one cannot
    // be found.
    Manager().LoadScene("r1", "Arena", "empty");
    Manager().LoadScene("r2", "Cave", "missing");
    Frames(8);
    auto events = Events();
    // Sorted because the order in which the two failures are reported is not part of the check.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"3:Arena", "3:Cave"}));
    EXPECT_EQ(Count("empty"), 0);
    EXPECT_EQ(Manager().GetActiveScene(), "WORLD");
}

TEST_F(Scenes, TheDevelopmentModeLoadsThePackagesSceneWithoutABundle)
{
    Environment::DEBUG_MODE = true;
    folder.Write("package/scenes/Town.json", R"({"objects":[{"name":"well"}]})");
    // With DEBUG_MODE on, the scene comes from this source by its name. No bundle "town" was
    // written, so the load can succeed only without one.
    Runtime::SceneLoading::SetSource(
        [this](const std::string& name) { return Base::ParseJson(folder.Read("package/scenes/" + name + ".json")); });
    Manager().LoadScene("r1", "Town", "town");
    Frames(6);
    EXPECT_EQ(Events().back(), "1:Town");
    EXPECT_NE(World().Find("well"), nullptr);
}

TEST_F(Scenes, WarnsOfScenesThatAreNotThereAndOfDuplicatePushes)
{
    Manager().SetActiveScene("MAIN");
    // There is no VIEW scene, so the call logs the first of the two warnings and leaves MAIN
    // active.
    Manager().FocusToView();
    EXPECT_EQ(Manager().GetActiveScene(), "MAIN");
    Manager().PushActivatedScene("X");
    // The duplicate is refused with a warning and not stored, which is why the second pop below
    // finds nothing.
    Manager().PushActivatedScene("X");
    const auto warnings = log.Of(Runtime::LogType::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("VIEW"), std::string::npos);
    EXPECT_NE(warnings[1].find('X'), std::string::npos);
    EXPECT_EQ(Manager().PopActivatedScene(), "X");
    EXPECT_EQ(Manager().PopActivatedScene(), std::nullopt);
}

TEST(SceneProgress, WritesTheSceneNameAsAJsonString)
{
    // Quotes and backslashes in the name have to be escaped or the text would not be valid JSON.
    // The float 0.9f must appear as 0.9, without the digits that widening it to a double would
    // show.
    EXPECT_EQ(SceneManager::ProgressText("a\"b\\c", 0.9f), R"({"sceneName":"a\"b\\c","progress":0.9})");
    EXPECT_EQ(SceneManager::ProgressText("Arena", 0.0f), R"({"sceneName":"Arena","progress":0})");
}

TEST_F(Scenes, ARequestRevivedAfterItsBundleArrivedGoesOn)
{
    // The answer comes while the request is cancelled, and a script asks for the scene again before the next pass.
    Manager().LoadScene("r1", "Arena", "arena");
    Manager().UnloadScene("Arena");
    const auto bundle = Runtime::AssetBundle::LoadFromFile(folder / "home/files/zentha/arena.assetpack");
    ASSERT_TRUE(bundle);
    // Delivers the answer by hand under the request's id, which fixes the order cancel, arrive,
    // revive without a frame in between. The resource manager's own answer to the same request
    // still follows later.
    Manager().OnAssetBundleLoaded("r1", bundle);
    Manager().LoadScene("r1", "Arena", "arena");
    Frames(8);
    const auto events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "11:Arena");
    EXPECT_EQ(events.back(), "1:Arena");
    EXPECT_EQ(Count("arena"), 0) << "the resource manager's own answer, which came later, was given back";
}
