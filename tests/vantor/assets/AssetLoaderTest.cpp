/*
 * Tests the local asset loader on files written under package/resources: JSON into described
 * structs, asynchronous loads, overlays and the merging of balance files. StartLoader starts the
 * system and runs frames until its service is registered, after which tests call the component
 * directly or the service found through ServiceProvider. Much of the checking concerns failures:
 * which ones give an empty result silently, which are logged and which throw.
 */
#include "vantor/assets/AssetLoader.h"

#include "vantor/assets/SystemFixture.h"
#include "vantor/collections/OrphanVariablesBootstrap.h"

namespace
{

using namespace Vantor;

// The target type for the JSON in these tests. A key missing from the file leaves the member's
// default, so {"name":"c"} reads with count 0.
struct Record
{
    std::string name;
    int count = 0;
};
// Gives Boost.Describe the members by which JSON keys are matched; the empty parentheses mean no
// base classes. A member added to Record has to be listed here too, or reflection will not see it.
// The macro must stand in the namespace of the struct.
BOOST_DESCRIBE_STRUCT(Record, (), (name, count))

class AssetLoaderTest : public VantorTesting::SystemFixture
{
protected:
    std::shared_ptr<LocalAssetLoader> StartLoader(Runtime::ApplicationSettings settings = {})
    {
        Start(std::move(settings));
        auto added = Add<LocalAssetLoader>();
        Frames(3);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(added->systemStatus(), SystemStatus::ready);
        return added;
    }
};

TEST_F(AssetLoaderTest, ReadsJsonAssetsAndLogsThoseThatDoNotRead)
{
    // The key "extra" has no member in Record and is skipped without an error. The next two files
    // fail in different ways: one is valid JSON but not a list, the other breaks off in the
    // middle.
    folder.Write("package/resources/StaticData/List.json", R"([{"name":"a","count":2,"extra":1}])");
    folder.Write("package/resources/StaticData/Object.json", R"({"name":"a"})");
    folder.Write("package/resources/StaticData/Broken.json", R"([{"name":)");
    folder.Write("secret.json", R"([{"name":"outside"}])");
    const auto assetLoader = StartLoader();
    const auto service = ServiceProvider::DefaultProvider()->GetService<IAssetLoaderWithOverlays>();
    // Both interfaces must resolve to the same service object, so it does not matter which one a
    // caller asks for.
    EXPECT_EQ(ServiceProvider::DefaultProvider()->GetService<IAssetLoader>(), service);

    const auto list = assetLoader->LoadAllJson<Record>("StaticData/List");
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)[0].count, 2);
    EXPECT_FALSE(assetLoader->LoadJson<Record>("StaticData/Missing"));
    EXPECT_TRUE(log.Lines(Runtime::LogType::Error).empty()) << "a missing asset is no error";

    EXPECT_FALSE(service->LoadAllJson<Record>("StaticData/Object"));
    EXPECT_FALSE(service->LoadAllJson<Record>("StaticData/Broken"));
    // One error each for Object and Broken. The missing file asked for before them added none.
    EXPECT_EQ(log.Lines(Runtime::LogType::Error).size(), 2u);

    // Ids from outside that would leave the resources name nothing.
    EXPECT_FALSE(assetLoader->LoadAllJson<Record>("../../secret"));
    EXPECT_FALSE(assetLoader->LoadAllJson<Record>(folder / "secret"));
}

// The callbacks must not run inside the calls: answers is still empty straight after them. One
// frame later all are answered in the order of asking, misses with null. Code that relies on a
// callback having run when LoadAssetAsync returns would break.
TEST_F(AssetLoaderTest, AnswersAsynchronousLoadsOnALaterFrame)
{
    folder.Write("package/resources/ui/icon.txt", "icon");
    folder.Write("package/assets/sprites.assetpack", "not a zip");
    const auto assetLoader = StartLoader();
    std::vector<std::string> answers;
    assetLoader->LoadAssetAsync<Runtime::TextAsset>("ui/icon", [&](std::shared_ptr<Runtime::TextAsset> asset) {
        answers.push_back(asset ? asset->Text() : "null");
    });
    assetLoader->LoadAssetAsync<Runtime::TextAsset>("ui/none", [&](std::shared_ptr<Runtime::TextAsset> asset) {
        answers.push_back(asset ? asset->Text() : "null");
    });
    assetLoader->LoadAssetAsync<Runtime::AssetBundle>(
        "missing.assetpack",
        [&](std::shared_ptr<Runtime::AssetBundle> bundle) { answers.push_back(bundle ? "bundle" : "no bundle"); });
    // A load without a callback is allowed: it must neither crash nor disturb the answers to the
    // others.
    assetLoader->LoadAssetAsync<Runtime::TextAsset>("ui/icon", nullptr);
    EXPECT_TRUE(answers.empty());
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"icon", "null", "no bundle"}));
}

TEST_F(AssetLoaderTest, OffersOverlaysOnlyInTheEditor)
{
    // Of these three files just the first is an overlay of "en". The second differs in case, which
    // is matched exactly, and the third is the base file itself.
    folder.Write("package/resources/StaticData/Languages/en_overlay_events.json", "[]");
    folder.Write("package/resources/StaticData/Languages/EN_overlay.json", "[]");
    folder.Write("package/resources/StaticData/Languages/en.json", "[]");
    {
        const auto assetLoader = StartLoader();
        EXPECT_TRUE(assetLoader->GetOverlayIDs("StaticData/Languages/en").empty());
        EXPECT_TRUE(log.Has(Runtime::LogType::Warning, "[LocalAssetLoader] Overlays are not currently supported."));
        // Ends the first run by hand, so that Start can be called again with editor settings in
        // the same test. The files written above are still there for the second run.
        TearDown();
    }
    Runtime::ApplicationSettings editor;
    editor.platform = Runtime::PlatformKind::Editor;
    const auto assetLoader = StartLoader(editor);
    EXPECT_EQ(assetLoader->GetOverlayIDs("StaticData/Languages/en"),
              std::vector<std::string>{"StaticData/Languages/en_overlay_events"});
}

TEST_F(AssetLoaderTest, AddsAnOverlaysRecordsAfterTheBaseOnes)
{
    folder.Write("package/resources/StaticData/List.json", R"([{"name":"a","count":1}])");
    folder.Write("package/resources/StaticData/List_overlay1.json", R"([{"name":"b","count":2},{"name":"c"}])");
    folder.Write("package/resources/StaticData/List_overlay2.json", R"({"name":"d"})");
    // AddOverlay is called on the concrete service, so the loader's interface pointer is cast down
    // first.
    const auto service = std::dynamic_pointer_cast<LocalAssetLoaderService>(StartLoader()->assetLoader);
    ASSERT_TRUE(service);
    auto list = *service->LoadAllJson<Record>("StaticData/List");
    // The first overlay appends b and c to a, which gives "abc". The second is an object instead
    // of a list and the third does not exist; both are logged and leave the list as it was. A
    // missing overlay is thus an error, while a missing file in a plain load is not.
    service->AddOverlay(list, "StaticData/List_overlay1");
    service->AddOverlay(list, "StaticData/List_overlay2");
    service->AddOverlay(list, "StaticData/List_overlay3");

    std::string names;
    for (const auto& record : list)
        names += record.name;
    EXPECT_EQ(names, "abc");
    EXPECT_TRUE(log.Has(Runtime::LogType::Error,
                        "[SideloaderAssetLoader] Could not load overlay data \"StaticData/List_overlay3\""));
    EXPECT_TRUE(log.Has(Runtime::LogType::Error,
                        "[SideloaderAssetLoader] Could not load overlay data \"StaticData/List_overlay2\""));
}

// The service is used on its own, without a started world. It throws at the call instead of
// answering null later, so the callback must never run.
TEST_F(AssetLoaderTest, EditorServiceRefusesEveryCall)
{
    EditorAssetLoaderService service;
    bool called = false;
    EXPECT_THROW(service.LoadAssetAsync<Runtime::TextAsset>("x", [&](auto) { called = true; }),
                 Base::NotSupportedError);
    EXPECT_THROW(service.LoadJson<Record>("x"), Base::NotSupportedError);
    EXPECT_FALSE(called);
}

TEST_F(AssetLoaderTest, MergesBalanceFilesLaterOverEarlier)
{
    folder.Write("package/resources/StaticData/OrphanVariables.json", R"({"speed":5,"name":"base"})");
    folder.Write("package/resources/StaticData/Event.json", R"({"speed":7.5})");
    Start();
    Add<LocalAssetLoader>();
    const auto bootstrap = Add<OrphanVariablesBootstrap>([](OrphanVariablesBootstrap& added) {
        // The order decides which value wins: speed is 5 in the first file and 7.5 in the last, so
        // 7.5 remains, while name occurs once and stays "base". The missing path in the middle is
        // logged but stops neither the file after it nor the system from becoming ready.
        added.resourcePaths = {"StaticData/OrphanVariables", "StaticData/Missing", "StaticData/Event"};
    });
    Frames(4);
    ASSERT_EQ(bootstrap->systemStatus(), SystemStatus::ready);
    const auto variables = ServiceProvider::DefaultProvider()->GetService<OrphanVariables>();
    EXPECT_EQ(variables->GetDouble("speed", 0), 7.5);
    EXPECT_EQ(variables->GetString("name", ""), "base");
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "[OrphanVariables] Could not find orphan variables dictionary at "
                                                 "resource path \"StaticData/Missing\""));
}

} // namespace
