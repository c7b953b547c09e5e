#include "EngineFixture.h"
#include "base/Zip.h"
#include "corvane/core/Environment.h"
#include "runtime/assets/MediaAssets.h"

#include <filesystem>

using namespace CorvaneEngine;
using Testing::Engine;

namespace
{

// A receiver that notes each result event it gets, with the frame it came in.
class Receiver : public Manager
{
public:
    std::vector<std::pair<std::string, Base::Value>> events;
    std::vector<std::int64_t> frames;

    void OnEventNotify(const std::string& eventID, const Base::Value& data) override
    {
        events.emplace_back(eventID, data);
        frames.push_back(GetWorld().GetClock().FrameCount());
    }
};

struct Resources : Engine
{
    std::shared_ptr<Receiver> receiver;

    Resources()
    {
        Runtime::RegisterMediaAssetKinds();
        // A lists B and C, B lists C: the lists are complete, as the engine writes them.
        Manifest(R"({"a.assetpack":["b.assetpack","c.assetpack"],"b.assetpack":["c.assetpack"],"c.assetpack":[]})");
        Bundle("a.assetpack", {{"readme.txt", "a"}});
        Bundle("b.assetpack", {{"readme.txt", "b"}});
        Bundle("c.assetpack", {{"readme.txt", "c"}, {"other.txt", "c2"}});
    }

    std::string Data() const { return folder / "home/files/zentha"; }

    void Manifest(const std::string& json) const { Bundle("StreamingAssets", {{"AssetBundleManifest.json", json}}); }

    void Bundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) const
    {
        Base::ZipWriter zip;
        for (const auto& [entry, content] : entries)
            zip.Add(entry, content);
        folder.Write("home/files/zentha/" + name, zip.Finish());
    }

    void BootWithReceiver()
    {
        Boot();
        receiver = root->AddComponent<Receiver>();
        receiver->Initialize(facade);
    }

    ResourceManager& Manager() { return *facade->ResourceManager(); }

    std::map<std::string, int> Counts()
    {
        std::map<std::string, int> counts;
        for (const char* name : {"a.assetpack", "b.assetpack", "c.assetpack"})
            if (const int count = Manager().ReferenceCount(name))
                counts[name] = count;
        return counts;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame();
            receiver->Execute();
        }
    }
};

using CountTable = std::map<std::string, int>;

} // namespace

TEST_F(Resources, CountsEveryPathOfTheManifestAndUnloadsWhatReachesZero)
{
    BootWithReceiver();
    Manager().LoadBundleAsync("1", "A", receiver);
    EXPECT_EQ(Counts(), (CountTable{{"a.assetpack", 1}, {"b.assetpack", 1}, {"c.assetpack", 2}}))
        << "at once, on request";
    Manager().LoadBundleAsync("2", "b.assetpack", receiver);
    EXPECT_EQ(Counts(), (CountTable{{"a.assetpack", 1}, {"b.assetpack", 2}, {"c.assetpack", 3}}));
    Frames(8);
    ASSERT_EQ(receiver->events.size(), 2u);
    const auto a = receiver->events[0].second.AsObject<Runtime::AssetBundle>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->LoadAsset<Runtime::TextAsset>("readme.txt")->Text(), "a");

    Manager().UnloadAssetBundle("A", false);
    EXPECT_EQ(Counts(), (CountTable{{"b.assetpack", 1}, {"c.assetpack", 1}}));
    EXPECT_FALSE(a->IsAlive());
    EXPECT_FALSE(Manager().GetLoadedAssetBundle("a.assetpack"));
    EXPECT_TRUE(Manager().GetLoadedAssetBundle("b.assetpack"));
    Manager().UnloadAssetBundle("B", false);
    EXPECT_EQ(Counts(), CountTable{});
    EXPECT_FALSE(Manager().GetLoadedAssetBundle("c.assetpack"));
}

TEST_F(Resources, RequestsRunOneAtATimeAndTheSameBundleLoadsOnce)
{
    BootWithReceiver();
    Manager().LoadBundleAsync("first", "c", receiver);
    Manager().LoadBundleAsync("second", "c", receiver);
    Frames(8);
    ASSERT_EQ(receiver->events.size(), 2u);
    EXPECT_EQ(receiver->events[0].first, "first");
    EXPECT_EQ(receiver->events[1].first, "second");
    EXPECT_LT(receiver->frames[0], receiver->frames[1]);
    EXPECT_EQ(receiver->events[0].second, receiver->events[1].second) << "one bundle, loaded once";
    EXPECT_EQ(Manager().ReferenceCount("c"), 2);
    EXPECT_EQ(Runtime::AssetBundle::AllLoaded().size(), 1u);
}

TEST_F(Resources, ALoadThatIsNotRetainedGivesItsReferencesBackAndItsAssetsStayUsable)
{
    BootWithReceiver();
    Manager().LoadTextAssetAsync("texts", "C", {"readme", "missing", "other.txt"}, receiver, false);
    Frames(8);
    EXPECT_EQ(Counts(), CountTable{});
    ASSERT_EQ(receiver->events.size(), 1u);
    const auto list = receiver->events[0].second.As<Base::ValueList>();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].AsObject<Runtime::TextAsset>()->Text(), "c");
    EXPECT_TRUE(list[1].IsNone());
    EXPECT_EQ(list[2].AsObject<Runtime::TextAsset>()->Text(), "c2");
}

TEST_F(Resources, AMissingDependencyCompletesWithNoneAndLogsOnce)
{
    std::filesystem::remove(Data() + "/c.assetpack");
    BootWithReceiver();
    Manager().LoadBundleAsync("b", "b", receiver);
    Manager().LoadBundleAsync("b again", "b", receiver);
    Frames(8);
    ASSERT_EQ(receiver->events.size(), 2u);
    EXPECT_TRUE(receiver->events[0].second.IsNone());
    EXPECT_TRUE(receiver->events[1].second.IsNone());
    const auto errors = log.Of(Runtime::LogType::Error);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& line) { return line.find("b.assetpack") != std::string::npos; }),
              2)
        << "once a request";
    EXPECT_EQ(Runtime::AssetBundle::AllLoaded().size(), 1u) << "b is not opened a second time";
}

TEST_F(Resources, ACycleInTheManifestEndsWhereItCloses)
{
    Manifest(R"({"a.assetpack":["b.assetpack"],"b.assetpack":["a.assetpack"]})");
    BootWithReceiver();
    Manager().LoadBundleAsync("a", "a", receiver);
    EXPECT_EQ(Counts(), (CountTable{{"a.assetpack", 1}, {"b.assetpack", 1}}));
    Frames(6);
    ASSERT_EQ(receiver->events.size(), 1u);
    EXPECT_FALSE(receiver->events[0].second.IsNone());
    Manager().UnloadAssetBundle("a", false);
    EXPECT_EQ(Counts(), CountTable{});
}

TEST_F(Resources, AFailingCompletionIsLoggedAndTheQueueGoesOn)
{
    BootWithReceiver();
    Manager().LoadAsset<Runtime::TextAsset>("c", {"readme"}, [](const auto&) { throw std::runtime_error("handler"); });
    Manager().LoadBundleAsync("after", "c", receiver);
    Frames(8);
    ASSERT_EQ(receiver->events.size(), 1u);
    EXPECT_EQ(receiver->events[0].first, "after");
    EXPECT_FALSE(log.Of(Runtime::LogType::Error).empty());
}

TEST_F(Resources, WithoutAManifestEveryOperationOnBundlesRaisesAndChangesNothing)
{
    std::filesystem::remove(Data() + "/StreamingAssets");
    BootWithReceiver();
    EXPECT_THROW(Manager().LoadBundleAsync("a", "a", receiver), Base::InvalidStateError);
    EXPECT_THROW(Manager().UnloadAssetBundle("a", false), Base::InvalidStateError);
    EXPECT_EQ(Manager().ReferenceCount("a"), 0);
    Frames(3);
    EXPECT_TRUE(receiver->events.empty());
    EXPECT_THROW(Manager().LoadBundleAsync("a", "a", nullptr), Base::Error) << "a receiver is required";
}

TEST_F(Resources, BundleNamesBecomeLowerCaseFileNames)
{
    EXPECT_EQ(ResourceManager::GetRealAssetPath("UI_Main"), "ui_main.assetpack");
    EXPECT_EQ(ResourceManager::GetRealAssetPath("ui_main.assetpack"), "ui_main.assetpack");
    EXPECT_EQ(ResourceManager::GetRealAssetPath("StreamingAssets"), "StreamingAssets");
    Bundle("UI_Main.assetpack", {{"x.txt", "x"}});
    BootWithReceiver();
    EXPECT_TRUE(Manager().LoadBundleFromFile("UI_Main")) << "the file name keeps its case";
    EXPECT_FALSE(Manager().LoadBundleFromFile("ui_other"));
}

TEST_F(Resources, TheDevelopmentModeReadsTheBuiltInResources)
{
    folder.Write("package/resources/ui/icons/sword.template", R"({"name":"sword"})");
    BootWithReceiver();
    Environment::DEBUG_MODE = true;
    Manager().LoadAssetsAsync("icon", "ui_icons", "sword", receiver, true);
    Manager().LoadAssetsAsync("none", "ui_icons", "shield", receiver, true);
    Environment::DEBUG_MODE = false;
    Frames(2);
    ASSERT_EQ(receiver->events.size(), 1u);
    EXPECT_EQ(receiver->events[0].second.AsObject<Runtime::TemplateAsset>()->Template().Name(), "sword");
    EXPECT_EQ(log.Of(Runtime::LogType::Warning).back(), "找不到本地资源 none  资源名字shield");
    EXPECT_EQ(Manager().ReferenceCount("ui_icons"), 0);
}

TEST_F(Resources, TheWholeBundleLoadsAtOnceAndInTheDevelopmentModeTheWholeFolder)
{
    folder.Write("package/resources/ui/icons/sword.txt", "sword");
    folder.Write("package/resources/ui/icons/big/shield.txt", "shield");
    folder.Write("package/resources/ui/iconsets.txt", "not inside the folder");
    BootWithReceiver();
    const auto names = [](const std::optional<ResourceManager::Assets>& assets) {
        std::vector<std::string> found;
        for (const auto& asset : assets.value_or(ResourceManager::Assets{}))
            found.push_back(asset ? asset->Name() : "none");
        return found;
    };

    EXPECT_EQ(names(Manager().LoadBundleAssets("c")), (std::vector<std::string>{"readme", "other"}));
    EXPECT_FALSE(Manager().LoadBundleAssets("missing"));
    EXPECT_EQ(Runtime::AssetBundle::AllLoaded().size(), 0u) << "the bundle goes, its assets stay";

    Environment::DEBUG_MODE = true;
    const auto icons = Manager().LoadBundleAssets("ui_icons");
    const auto one = Manager().LoadBundleAssets("ui_iconsets");
    const auto none = Manager().LoadBundleAssets("ui_weapons");
    Environment::DEBUG_MODE = false;
    EXPECT_EQ(names(icons), (std::vector<std::string>{"shield", "sword"}));
    EXPECT_EQ(names(one), std::vector<std::string>{"iconsets"});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}
