/*
 * Tests loading, sharing and unloading of asset bundles against small zip archives written to a
 * temporary package. SetUp writes the archives and a manifest of their dependencies, StartSystem
 * brings up the loader and the bundle system, and Load turns a callback request into a plain
 * return value by running frames. The tests then follow the reference counts: a load records its
 * referencer, a release removes it, and UnloadUnusedResources unloads what nobody holds.
 */
#include "vantor/assets/AssetBundleSystem.h"

#include "base/Zip.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/assets/SystemFixture.h"

namespace
{

using namespace Vantor;
using Runtime::TextAsset;

// Receives the unload message through Messenger; sweeps counts how often it was sent.
struct Heard : IMessageObserver
{
    int sweeps = 0;
};

class AssetBundleSystemTest : public VantorTesting::SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        // The archive named after the platform carries the manifest, which maps a bundle to those
        // it needs. "ui" needs "common", while "broken" needs "absent", for which no archive is
        // written, so its load has to fail.
        Bundle("Android", {{"AssetBundleManifest.json", R"({"ui":["common"],"common":[],"broken":["absent"]})"}});
        // "icons.txt" is the asset "icons"; files in the folder of the same name are its
        // sub-assets, so "icons/star.txt" is asked for as asset "icons" with sub-asset "star".
        Bundle("ui", {{"icons.txt", "icons"}, {"icons/star.txt", "star"}, {"icons/moon.txt", "moon"}});
        Bundle("common", {{"base.txt", "base"}});
        Bundle("broken", {{"base.txt", "base"}});
    }

    // The id is used as the file name without an extension, because that is the name under which
    // the system looks for a bundle.
    void Bundle(const std::string& id, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        Base::ZipWriter zip;
        for (const auto& [name, bytes] : entries)
            zip.Add(name, bytes);
        folder.Write("package/assets/" + id, zip.Finish());
    }

    std::shared_ptr<AssetBundleSystem> StartSystem(Runtime::ApplicationSettings settings = {})
    {
        Start(std::move(settings));
        Add<LocalAssetLoader>();
        auto added = Add<AssetBundleSystem>();
        RunUntil([&] { return added->systemStatus() == SystemStatus::ready; });
        return added;
    }

    // Tests done before each frame, so a condition that already holds costs no frame, and the
    // limit of 20 makes a load that never ends fail instead of hang. done is called again after
    // the loop, so it must be repeatable.
    void RunUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 20 && !done(); ++frame)
            Frames(1);
        ASSERT_TRUE(done()) << "not within 20 frames";
    }

    /// Loads a text asset and runs frames until it is answered.
    std::shared_ptr<TextAsset> Load(const std::string& bundle, const std::string& asset,
                                    const std::optional<std::string>& sub, const std::string& referencer)
    {
        // Kept apart from result because null is a valid answer: a miss ends the wait too. Both
        // locals are captured by reference, so the wait has to happen before this function
        // returns.
        bool answered = false;
        std::shared_ptr<TextAsset> result;
        system->LoadAsset<TextAsset>(bundle, asset, sub, referencer, [&](std::shared_ptr<TextAsset> loaded) {
            answered = true;
            result = std::move(loaded);
        });
        RunUntil([&] { return answered; });
        return result;
    }

    // Shared ownership keeps the system readable after its object is destroyed, which the last
    // test relies on.
    std::shared_ptr<AssetBundleSystem> system;
};

TEST_F(AssetBundleSystemTest, JoinsRequestsForOneBundleAndRecordsEveryReferencer)
{
    system = StartSystem();
    ASSERT_NE(system->masterManifest(), nullptr);
    std::vector<std::string> answers;
    system->LoadAssetBundle("ui", "first", [&](auto bundle) { answers.push_back("first " + bundle->Name()); });
    // Asked for while the first request is still running. Both are answered, in the order of
    // asking, and the lock already holds before the bundle has arrived.
    system->LoadAssetBundle("ui", "second", [&](auto bundle) { answers.push_back("second " + bundle->Name()); });
    EXPECT_TRUE(system->IsBundleLocked("ui"));
    RunUntil([&] { return answers.size() == 2; });
    EXPECT_EQ(answers, (std::vector<std::string>{"first ui", "second ui"}));
    EXPECT_EQ(system->assetBundles.at("ui")->referenceCount(), 2);
    EXPECT_EQ(system->assetBundles.at("common")->referenceCount(), 1) << "its dependency, for the first";

    system->ReleaseAssetBundle("ui", "first");
    // An empty or null referencer releases nothing. The count goes from 2 to 1 through "first"
    // alone, so the sweep must leave the bundle loaded.
    system->ReleaseAssetBundle("ui", "");
    system->ReleaseAssetBundle("ui", nullptr);
    system->UnloadUnusedResources();
    EXPECT_TRUE(system->IsAssetBundleLoaded("ui")) << "the second still holds it";
}

// A bundle loaded on behalf of an asset gets no reference of its own: its count is 0 and the first
// sweep unloads it. The asset is held by "menu" and stays. Releasing it drops the reference, and
// the second sweep unloads it, which makes two messages.
TEST_F(AssetBundleSystemTest, SweepsBundlesLoadedForAssetsButKeepsReferencedAssets)
{
    system = StartSystem();
    Heard heard;
    Messenger::RegisterObserver(AssetBundleSystem::MESSAGE_UNUSED_ASSET_UNLOADED, heard, [&] { ++heard.sweeps; });
    const auto icons = Load("ui", "icons", std::nullopt, "menu");
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->Text(), "icons");
    EXPECT_EQ(system->assetBundles.at("ui")->referenceCount(), 0);

    system->UnloadUnusedResources();
    EXPECT_FALSE(system->IsAssetBundleLoaded("ui"));
    EXPECT_TRUE(icons->IsAlive()) << "assets outlive their bundle";
    EXPECT_TRUE(system->IsAssetLocked("ui", "icons"));

    system->ReleaseAsset("ui", "icons", "menu");
    EXPECT_TRUE(icons->IsAlive()) << "a release unloads nothing";
    EXPECT_FALSE(system->IsAssetLocked("ui", "icons"));
    system->UnloadUnusedResources();
    EXPECT_FALSE(icons->IsAlive());
    EXPECT_EQ(heard.sweeps, 2);
}

TEST_F(AssetBundleSystemTest, AnswersSubAssetsAndMissesWithoutCachingThem)
{
    system = StartSystem();
    const auto star = Load("ui", "icons", "star", "menu");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->Text(), "star");

    // No frame runs between the call and the check, so the callback must be called inside
    // LoadAsset. The entry for "icons" is then held by "menu" through star and by "hud" through
    // moon.
    bool answered = false;
    system->LoadAsset<TextAsset>("ui", "icons", "moon", "hud", [&](auto moon) {
        answered = true;
        EXPECT_EQ(moon->Text(), "moon");
    });
    EXPECT_TRUE(answered) << "a loaded asset answers at once";
    system->ReleaseAsset("ui", "icons", "menu");
    system->UnloadUnusedResources();
    EXPECT_TRUE(star->IsAlive()) << "the second referencer keeps it";

    // A miss on a live entry answers null and keeps the entry.
    EXPECT_EQ(Load("ui", "icons", "sun", "hud"), nullptr);
    EXPECT_TRUE(log.Has(Runtime::LogType::Warning, "[AssetBundleSystem] Could not load the asset \"icons@ui\""));
    EXPECT_TRUE(system->assets.contains(AssetBundleSystem::AssetKey("ui", "icons")));

    EXPECT_EQ(Load("ui", "missing", std::nullopt, "hud"), nullptr);
    // Unlike the missing sub-asset "sun", whose parent entry was already loaded, a missing asset
    // must leave no entry behind.
    EXPECT_FALSE(system->assets.contains(AssetBundleSystem::AssetKey("ui", "missing")));
    // Ids may come from server mail: one that would leave the streaming-assets folder names no bundle.
    folder.Write("outside", "");
    // From package/assets two steps up lead to the root of the test folder, where the file
    // "outside" really exists.
    EXPECT_EQ(Load("../../outside", "x", std::nullopt, "hud"), nullptr);
    // This archive exists and contains "icons", so the null answer comes from the id being a path,
    // not from a missing file.
    EXPECT_EQ(Load(folder / "package/assets/ui", "icons", std::nullopt, "hud"), nullptr);
    EXPECT_EQ(Load("nothing", "x", std::nullopt, "hud"), nullptr);
    EXPECT_TRUE(log.Has(Runtime::LogType::Warning, "[AssetBundleSystem] Could not load the bundle \"nothing\""));
    EXPECT_FALSE(system->IsBundleLocked("nothing"));
}

// The archive of "broken" itself is sound; the failure comes from its dependency. Both names are
// logged, the callback still gets its answer, as null, and the lock is lifted so that the bundle
// does not stay held.
TEST_F(AssetBundleSystemTest, AMissingDependencyFailsTheBundleThatNeedsIt)
{
    system = StartSystem();
    bool answered = false;
    std::shared_ptr<Runtime::AssetBundle> answer;
    system->LoadAssetBundle("broken", "menu", [&](auto bundle) {
        answered = true;
        answer = bundle;
    });
    RunUntil([&] { return answered; });
    EXPECT_EQ(answer, nullptr);
    EXPECT_TRUE(log.Has(Runtime::LogType::Warning, "[AssetBundleSystem] Could not load the bundle \"absent\""));
    EXPECT_TRUE(log.Has(Runtime::LogType::Warning, "[AssetBundleSystem] Could not load the bundle \"broken\""));
    EXPECT_FALSE(system->IsBundleLocked("broken"));
    EXPECT_FALSE(system->IsAssetBundleLoaded("broken"));
}

// Neither load has finished when the other starts, so both referencers must end up in the same
// entry. Releasing "menu" takes the count from 2 to 1 and the attempt to unload must leave the
// asset to "hud".
TEST_F(AssetBundleSystemTest, KeepsBothReferencersOfTwoConcurrentLoads)
{
    system = StartSystem();
    int answered = 0;
    system->LoadAsset<TextAsset>("ui", "icons", "menu", [&](auto) { ++answered; });
    system->LoadAsset<TextAsset>("ui", "icons", "hud", [&](auto) { ++answered; });
    RunUntil([&] { return answered == 2; });
    system->ReleaseAssetAndTryToUnload("ui", "icons", "menu");
    EXPECT_TRUE(system->assets.contains(AssetBundleSystem::AssetKey("ui", "icons")));
    EXPECT_EQ(system->assets.at(AssetBundleSystem::AssetKey("ui", "icons"))->referenceCount(), 1);
}

TEST_F(AssetBundleSystemTest, ALoadEndsAlsoWhenItsCallbackRaises)
{
    system = StartSystem();
    // The exception must end up in the log and not stop the load's bookkeeping: "menu" is still
    // released normally afterwards and no lock remains.
    system->LoadAsset<TextAsset>("ui", "icons", "menu", [](auto) { throw Base::InvalidStateError("listener broke"); });
    for (int frame = 0; frame < 6; ++frame)
        Frames(1);
    EXPECT_TRUE(log.Has(Runtime::LogType::Exception, "listener broke"));
    system->ReleaseAsset("ui", "icons", "menu");
    EXPECT_FALSE(system->IsAssetLocked("ui", "icons"));
}

// In the editor the system still becomes ready, or StartSystem would fail, but it has read no
// manifest.
TEST_F(AssetBundleSystemTest, LoadsNothingInTheEditor)
{
    Runtime::ApplicationSettings editor;
    editor.platform = Runtime::PlatformKind::Editor;
    system = StartSystem(editor);
    EXPECT_EQ(system->masterManifest(), nullptr);
    EXPECT_TRUE(system->assets.empty());
}

// The test holds its own pointer to the asset, so IsAlive turning false shows a real unload and
// not merely a dropped handle.
TEST_F(AssetBundleSystemTest, UnloadsEverythingWhenDestroyed)
{
    system = StartSystem();
    const auto icons = Load("ui", "icons", std::nullopt, "menu");
    World().Destroy(system->Owner());
    Frames(1);
    EXPECT_FALSE(icons->IsAlive());
    EXPECT_TRUE(system->assets.empty());
}

} // namespace
