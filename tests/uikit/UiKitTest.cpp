// The kit's elements invoke every kind of callback that it keeps, from the places a finger, the clock or a package
// would: lists and trees as they fill, transitions and tweens as frames pass, listeners as clicks arrive.

#include "base/Zip.h"
#include "runtime/Application.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/io/Input.h"
#include "runtime/io/Log.h"
#include "support/Paths.h"
#include "uikit/GList.h"
#include "uikit/GRoot.h"
#include "uikit/GTween.h"
#include "uikit/NTexture.h"
#include "uikit/UIPackage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace UiKit;

namespace
{

// The package the tests share. "Item" holds the button and the loader that the click and loader
// tests look up by name, "Special" differs in name so that a test can tell which component was
// made, and the transition's label lies halfway through its 0.5 s.
constexpr const char* packageJson = R"({"name":"bag",
 "components":{
  "Item":{"width":100,"height":20,"children":[{"name":"buy","type":"button"},{"name":"icon","type":"loader"}]},
  "Special":{"width":100,"height":40},
  "Main":{"width":400,"height":300,
          "children":[{"name":"list","type":"list","defaultItem":"ui://bag/Item"},
                      {"name":"tree","type":"tree","defaultItem":"ui://bag/Item"}],
          "transitions":[{"name":"open","duration":0.5,"labels":{"half":0.25}}]}}})";

// Starts an application with a world and a UI root for each test, with the "Main" component of the
// package on show. Callbacks append to `heard`, so one comparison checks which of them ran, how
// often and in what order.
struct Kit : testing::Test
{
    // Declared first and so destroyed last, after the application and the components that were
    // loaded from its files.
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<GComponent> main;
    std::vector<std::string> heard;

    Kit()
    {
        Runtime::Log::SetEcho(false);
        Runtime::RegisterMediaAssetKinds();
        folder.Write("package/app.json", "{}");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        Base::ZipWriter zip;
        zip.Add("package.json", packageJson);
        // The package goes through a real archive on disk, so the fixture also exercises loading a
        // bundle; it has to be added before "Main" can be created by name.
        folder.Write("bag.assetpack", zip.Finish());
        EXPECT_TRUE(UIPackage::AddPackage(Runtime::AssetBundle::LoadFromFile(folder / "bag.assetpack")));
        main = UIPackage::CreateObject("bag", "Main");
        GRoot::inst()->AddChild(main);
    }
    // Runs before the members are destroyed, so the root is reset while the application still
    // exists.
    ~Kit() override { GRoot::Reset(); }

    // Advances the world by whole frames without waiting for real time: 5 frames at the default
    // step make 0.5 s.
    void Frames(int count, double seconds = 0.1)
    {
        for (int i = 0; i < count; ++i)
        {
            application->GetWorld().BeginFrame(seconds);
            application->GetWorld().Update();
            application->GetWorld().LateUpdate();
        }
    }

    std::shared_ptr<GList> List() const { return main->GetChild<GList>("list"); }
    std::shared_ptr<GTree> Tree() const { return main->GetChild<GTree>("tree"); }
};

} // namespace

TEST_F(Kit, ListMakesItemsFromTheProviderOrItsDefaultAndRendersEachInOrder)
{
    const auto list = List();
    // An empty answer falls back to the list's default item, so index 1 becomes a "Special" and
    // its neighbours an "Item".
    list->SetItemProvider(std::make_shared<ListItemProvider>(
        [](int index) { return index == 1 ? std::string("ui://bag/Special") : std::string(); }));
    list->SetItemRenderer(std::make_shared<ListItemRenderer>([&](int index, const std::shared_ptr<GObject>& item) {
        heard.push_back(std::to_string(index) + ":" + item->name());
    }));
    list->SetNumItems(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"0:Item", "1:Special", "2:Item"}));

    heard.clear();
    // Shrinking renders the remaining item again, hence "0:Item" once more after the clear.
    list->SetNumItems(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"0:Item"}));
    EXPECT_EQ(list->numItems(), 1);

    // The list holds one item here, so asking for two makes it need a new one, whose URL names
    // nothing in the package.
    list->SetItemProvider(std::make_shared<ListItemProvider>([](int) { return std::string("ui://bag/None"); }));
    EXPECT_THROW(list->SetNumItems(2), Base::InvalidStateError);
    EXPECT_THROW(list->SetNumItems(-1), Base::ArgumentError);
}

TEST_F(Kit, AClickInsideAnItemReachesTheItemAndTheList)
{
    const auto list = List();
    list->SetNumItems(2);
    list->onClickItem().Add(std::make_shared<EventCallback1>([&](EventContext& context) {
        // The event carries the clicked item itself, not its index, so the listener finds the
        // position by comparing it with the list's children.
        const auto item = context.data().As<std::shared_ptr<Base::Object>>();
        const auto index = item == list->children()[1] ? "1" : "?";
        heard.push_back(context.type() + " " + index);
    }));
    const auto button = std::dynamic_pointer_cast<GComponent>(list->children()[1])->GetChild<GButton>("buy");
    // Kept in a variable because a listener is recognised by its pointer, both when it is added a
    // second time and when it is removed.
    const auto clicked = std::make_shared<EventCallback0>([&] { heard.push_back("buy"); });
    button->onClick().Add(clicked);
    button->onClick().Add(clicked); // once is enough
    button->PerformClick();
    // The button's own listener runs first, then the click reaches the list as a click on the item
    // around the button.
    EXPECT_EQ(heard, (std::vector<std::string>{"buy", "onClickItem 1"}));

    heard.clear();
    button->onClick().Remove(clicked);
    list->ClickItem(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"onClickItem 1"}));
}

TEST_F(Kit, TreeMakesCellsAsFoldersOpenAndAsksBeforeItOpensOrCloses)
{
    const auto tree = Tree();
    // Returning null for a leaf leaves the choice to the tree, which then uses its default item;
    // that is why the leaf is rendered as "Item" and the folder as "Special".
    tree->treeNodeCreateCell = std::make_shared<TreeNodeCreateCellDelegate>(
        [&](const std::shared_ptr<GTreeNode>& node) -> std::shared_ptr<GComponent> {
            heard.push_back("cell " + node->data().ToString());
            return node->isFolder() ? UIPackage::CreateObject("bag", "Special") : nullptr;
        });
    tree->treeNodeRender = std::make_shared<TreeNodeRenderDelegate>([&](const std::shared_ptr<GTreeNode>& node) {
        heard.push_back("render " + node->data().ToString() + " " + node->cell()->name());
    });
    // Records the row count at the time of the call to show that the tree asks before it changes
    // anything: 1 when opening, with the leaf's row still to come, and 2 when closing, with that
    // row still there.
    tree->treeNodeWillExpand =
        std::make_shared<TreeNodeWillExpandDelegate>([&](const std::shared_ptr<GTreeNode>& node, bool expand) {
            heard.push_back(std::string(expand ? "open " : "close ") + node->data().ToString() + " " +
                            std::to_string(tree->numItems()));
        });
    const auto folder = std::make_shared<GTreeNode>(true);
    folder->SetData(std::string("f"));
    const auto leaf = std::make_shared<GTreeNode>();
    leaf->SetData(std::string("l"));
    folder->AddChild(leaf);
    tree->rootNode()->AddChild(folder);
    // The leaf is already a child of the folder but gets no cell yet, since cells are made when a
    // node comes into view.
    EXPECT_EQ(heard, (std::vector<std::string>{"cell f", "render f Special"}));

    heard.clear();
    folder->SetExpanded(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"open f 1", "cell l", "render l Item"}));
    EXPECT_EQ(tree->numItems(), 2);
    EXPECT_EQ(leaf->level(), 1);

    heard.clear();
    folder->SetExpanded(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"close f 2"}));
    EXPECT_EQ(tree->numItems(), 1);
    // Closing takes the cell away from the hidden leaf, while the node itself stays in the folder.
    EXPECT_FALSE(leaf->cell());
    // The leaf is no folder, and it already lies under the node that it is asked to take in.
    EXPECT_THROW(leaf->AddChild(folder), Base::ArgumentError);
}

TEST_F(Kit, TransitionCallsItsHookAtTheLabelAndItsCompletionAtTheEnd)
{
    const auto open = main->GetTransition("open");
    ASSERT_TRUE(open);
    open->SetHook("half", std::make_shared<TransitionHook>([&] { heard.push_back("half"); }));
    EXPECT_THROW(open->SetHook("none", nullptr), Base::ArgumentError);
    open->Play(std::make_shared<PlayCompleteCallback>([&] { heard.push_back("done"); }));
    // Two frames reach 0.2 s, short of the label at 0.25; the third, at 0.3, passes it, and the
    // fifth reaches the end at 0.5.
    Frames(2);
    EXPECT_TRUE(heard.empty());
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"half"}));
    Frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"half", "done"}));
    EXPECT_FALSE(open->playing());

    // Stopped without its completion; twice around with a completion that plays it again.
    heard.clear();
    open->Play(std::make_shared<PlayCompleteCallback>([&] { heard.push_back("lost"); }));
    open->Stop();
    Frames(6);
    EXPECT_TRUE(heard.empty());
    // Two rounds of 0.5 s give "half" twice and then the completion. `heard` has 3 entries at that
    // point, under the limit of 6, so it plays once more; that play has no completion of its own,
    // so just one "half" follows. The limit keeps a completion that was wrongly kept from
    // replaying without end. The hook set above lasts through all these plays.
    open->Play(2, 0, std::make_shared<PlayCompleteCallback>([&] {
                   heard.push_back("twice");
                   if (heard.size() < 6)
                       open->Play();
               }));
    // 2 s in all, enough for the two rounds and the replay, with time left in which a stray
    // callback would show.
    Frames(20);
    EXPECT_EQ(heard, (std::vector<std::string>{"half", "half", "twice", "half"}));
}

TEST_F(Kit, TweenUpdatesWithItsTweenerCompletesAndLetsGoOfItsCallbacks)
{
    const auto tweener = GTween::To(0, 10, 0.4);
    // Stands in as a target: the tween is found and killed by this object, and its value is not
    // used.
    const auto owner = std::make_shared<TweenValue>();
    auto update = std::make_shared<GTweenCallback1>([&](const std::shared_ptr<GTweener>& running) {
        // lround takes halves away from zero, so 2.5 is heard as "3" and 7.5 as "8".
        heard.push_back(std::to_string(std::lround(running->value()->x)));
    });
    tweener->SetTarget(owner)
        .SetDelay(0.1)
        .OnStart(std::make_shared<GTweenCallback>([&] { heard.push_back("start"); }))
        .OnUpdate(update)
        .OnComplete(std::make_shared<GTweenCallback>([&] { heard.push_back("done"); }));
    EXPECT_TRUE(GTween::IsTweening(owner));
    Frames(6);
    // The first frame uses up the 0.1 s delay and reports the start value. The next four are
    // quarters of the 0.4 s: 2.5, 5, 7.5 and 10. The sixth frame adds nothing after "done".
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "0", "3", "5", "8", "10", "done"}));
    EXPECT_TRUE(tweener->completed());
    // The test still holds the tweener, yet its own pointer is the one reference left to the
    // callback: a finished tween drops what its callbacks capture.
    EXPECT_EQ(update.use_count(), 1);

    heard.clear();
    const auto killed = GTween::To(1, 2, 1);
    killed->SetTarget(owner).OnComplete(std::make_shared<GTweenCallback>([&] { heard.push_back("killed"); }));
    // With true the tween is completed rather than abandoned: its value jumps to the end, 2, and
    // its completion is called. The frames below show that it is not called a second time.
    GTween::Kill(owner, true);
    EXPECT_EQ(killed->value()->x, 2);
    Frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"killed"}));
    EXPECT_FALSE(GTween::IsTweening(owner));
}

namespace
{
// A loader that answers from a table, as a game's own loader class would.
class TableLoader : public GLoader
{
public:
    // Static, since the factory makes the loaders and a test has no other way to hand them their
    // textures; entries therefore outlast a single loader.
    static inline std::map<std::string, std::shared_ptr<NTexture>> table;
    static inline std::vector<std::string> freed;
    // Answers at once, from within the call, so a test can check the result right after SetUrl
    // without running frames.
    void LoadExternal() override
    {
        const auto found = table.find(url());
        if (found == table.end())
            OnExternalLoadFailed();
        else
            OnExternalLoadSuccess(found->second);
    }
    void FreeExternal(const std::shared_ptr<NTexture>& texture) override
    {
        // Noted by the engine texture's name, which lets the test see which texture was given back
        // and when.
        freed.push_back(texture->nativeTexture()->Name());
    }
};

std::shared_ptr<NTexture> Texture(const std::string& name)
{
    // The length is given because the bytes contain zeros, at which a string made from the bare
    // literal would end.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0\x1f\x15\xc4\x89", 33);
    return std::make_shared<NTexture>(std::make_shared<Runtime::Texture>(name, png));
}
} // namespace

TEST_F(Kit, LoadersOfAPackageComeFromTheFactoryAndCountTheTexturesTheyShow)
{
    // Has to be set before the item is created, as its "icon" loader is made along with it.
    UIObjectFactory::SetLoaderExtension([] { return std::make_shared<TableLoader>(); });
    TableLoader::table = {{"a/b/c", Texture("c")}, {"a/b/d", Texture("d")}};
    const auto item = UIPackage::CreateObject("bag", "Item");
    const auto loader = std::dynamic_pointer_cast<TableLoader>(item->GetChild<GLoader>("icon"));
    ASSERT_TRUE(loader);

    loader->SetUrl("a/b/c");
    EXPECT_EQ(loader->texture(), TableLoader::table["a/b/c"]);
    // refCount tells how many loaders show the texture; the pointer that the table holds does not
    // add to it.
    EXPECT_EQ(TableLoader::table["a/b/c"]->refCount(), 1);
    loader->SetUrl("a/b/d");
    // Changing the URL releases the texture shown before: its count falls back to 0 and the loader
    // is told to free it.
    EXPECT_EQ(TableLoader::table["a/b/c"]->refCount(), 0);
    EXPECT_EQ(TableLoader::freed, std::vector<std::string>{"c"});
    // Not in the table, so the loader reports a failure, which sets the error state and leaves no
    // texture, not even the previous one.
    loader->SetUrl("a/b/none");
    EXPECT_TRUE(loader->errorState());
    EXPECT_FALSE(loader->texture());
    loader->SetUrl("a/b/d");
    // Disposing the parent component also releases the texture that the loader inside it shows.
    item->Dispose();
    EXPECT_EQ(TableLoader::table["a/b/d"]->refCount(), 0);

    // Disposing a texture of a bundle unloads the engine texture as well.
    const auto texture = TableLoader::table["a/b/d"];
    texture->SetDestroyMethod(DestroyMethod::Unload);
    texture->Dispose();
    EXPECT_FALSE(texture->nativeTexture()->IsAlive());
    // The extension is shared by all packages, so it is taken back for the tests that follow.
    UIObjectFactory::SetLoaderExtension(nullptr);
}

TEST_F(Kit, PackageFromABundleKeepsItUntilRemoved)
{
    const auto package = UIPackage::GetByName("bag");
    ASSERT_TRUE(package);
    EXPECT_EQ(UIPackage::GetItemURL("bag", "Special"), "ui://bag/Special");
    EXPECT_EQ(UIPackage::GetItemURL("bag", "none"), "");
    // Holds on to the bundle, so that it can still be asked whether it is alive after the package
    // is gone. The count of one relies on no other test having left a bundle loaded.
    const auto bundles = Runtime::AssetBundle::AllLoaded();
    ASSERT_EQ(bundles.size(), 1u);
    UIPackage::RemovePackage("bag");
    EXPECT_FALSE(UIPackage::GetByName("bag"));
    EXPECT_FALSE(bundles[0]->IsAlive());
    // A URL into a removed package gives null here, where a list that is given an unknown URL
    // throws.
    EXPECT_FALSE(UIPackage::CreateObjectFromURL("ui://bag/Item"));

    Base::ZipWriter zip;
    // A valid archive without a package.json is turned down by the result, not by an exception,
    // and so is a null bundle.
    zip.Add("readme.txt", "no package here");
    folder.Write("other.assetpack", zip.Finish());
    EXPECT_FALSE(UIPackage::AddPackage(Runtime::AssetBundle::LoadFromFile(folder / "other.assetpack")));
    EXPECT_FALSE(UIPackage::AddPackage(std::shared_ptr<Runtime::AssetBundle>()));
}

TEST_F(Kit, ContentScaleFollowsTheDesignResolution)
{
    struct Case
    {
        int designX, designY;
        ScreenMatchMode mode;
        // The expected root size is the screen divided by the factor: with 1.5, 1080 x 1920
        // becomes 720 x 1280.
        float factor, rootWidth, rootHeight;
    };
    // The screen is 1080 x 1920.
    for (const auto& each : {Case{540, 960, ScreenMatchMode::MatchWidthOrHeight, 2, 540, 960},
                             Case{960, 540, ScreenMatchMode::MatchWidthOrHeight, 2, 540, 960},
                             Case{720, 1280, ScreenMatchMode::MatchWidth, 1.5f, 720, 1280},
                             Case{1080, 960, ScreenMatchMode::MatchHeight, 1920.0f / 1080, 607.5f, 1080},
                             Case{1080, 960, ScreenMatchMode::MatchWidthOrHeight, 1.125f, 960, 1920 / 1.125f},
                             Case{0, 960, ScreenMatchMode::MatchWidthOrHeight, 1, 1080, 1920}})
    {
        // A design that is wider than high is turned to match the upright screen, so 960 x 540
        // counts as 540 x 960 and gives 2. Matching either side takes the smaller ratio: 1080 x
        // 960 becomes 960 x 1080, with ratios 1.125 and about 1.78, and gives 1.125, while
        // matching the height gives 1.78. A design side of 0 leaves the factor at 1 and the root
        // at the screen's size.
        GRoot::inst()->SetContentScaleFactor(each.designX, each.designY, each.mode);
        EXPECT_FLOAT_EQ(GRoot::contentScaleFactor(), each.factor) << each.designX << "x" << each.designY;
        EXPECT_FLOAT_EQ(GRoot::inst()->width(), each.rootWidth) << each.designX << "x" << each.designY;
        EXPECT_FLOAT_EQ(GRoot::inst()->height(), each.rootHeight) << each.designX << "x" << each.designY;
    }
}
