// The game's GUI manager on a booted facade: package counts, textures from bundles, the device's address, and the
// icon table with its shared bundle records, answered as frames pass.

#include "GuiFixture.h"
#include "corvane/core/Environment.h"
#include "game/ui/ExGLoader.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/assets/MediaAssets.h"

using Game::GameGuiManager;
using Testing::Gui;
using Testing::png;

TEST_F(Gui, CountsEachPackageAndDropsItWhenTheCountReachesZero)
{
    gui->AddPackage("bag");
    gui->AddPackage("bag");
    // Two adds and one removal leave 2 - 1 = 1, so the kit keeps the package. The next removal
    // reaches 0 and drops the package and its entry together.
    gui->RemovePackage("bag");
    EXPECT_TRUE(UiKit::UIPackage::GetByName("bag"));
    EXPECT_EQ(gui->PackageCounts().at("bag"), 1);
    gui->RemovePackage("bag");
    EXPECT_FALSE(UiKit::UIPackage::GetByName("bag"));
    EXPECT_FALSE(gui->PackageCounts().contains("bag"));
    // The name has no entry any more, and a removal too many must pass without effect.
    gui->RemovePackage("bag");

    // A missing bundle is counted all the same, and nothing is asked of the kit on its removal.
    gui->AddPackage("missing");
    EXPECT_EQ(gui->PackageCounts().at("missing"), 1);
    EXPECT_FALSE(gui->CreateObject("missing", "Main"));
    // CreateObject adds to the count as AddPackage does, even when it returns nothing. The count
    // goes from 1 to 2, and two removals are needed to empty the table.
    EXPECT_EQ(gui->PackageCounts().at("missing"), 2);
    gui->RemovePackage("missing");
    gui->RemovePackage("missing");
    EXPECT_TRUE(gui->PackageCounts().empty());

    EXPECT_TRUE(gui->CreateObject("bag", "Main"));
    gui->AddPackage("other");
    // Clears the table whatever the counts are, including the entry for "other", which has no
    // bundle behind it.
    gui->RemoveAllPackage();
    EXPECT_TRUE(gui->PackageCounts().empty());
    EXPECT_FALSE(UiKit::UIPackage::GetByName("bag"));
}

TEST_F(Gui, LoadsTexturesFromABundleAndStopsAListAtTheFirstMissingOne)
{
    EXPECT_EQ(gui->LoadTexture2DSync("icons", "x")->Name(), "x");
    EXPECT_FALSE(gui->LoadTexture2DSync("icons", "none"));
    EXPECT_FALSE(gui->LoadTexture2DSync("missing", "x"));
    // The list ends at "none", so y is not reached and the size is 1, not 2.
    EXPECT_EQ(gui->LoadTexture2DsSync("icons", {"x", "none", "y"})->size(), 1u);
    // A missing bundle gives no list at all, while a missing texture gives a shorter one.
    EXPECT_FALSE(gui->LoadUiTexturesSync("missing", {"x"}));
    const auto textures = gui->LoadUiTexturesSync("icons", {"x", "y"});
    ASSERT_EQ(textures->size(), 2u);
    EXPECT_EQ((*textures)[1]->width(), 1);
    // The bundle was let go with its textures kept.
    EXPECT_TRUE(Runtime::AssetBundle::AllLoaded().empty());
    EXPECT_TRUE((*textures)[0]->nativeTexture()->IsAlive());
    // Textures loaded this way do not pass through the icon table, so its sweep does not reach
    // them.
    EXPECT_TRUE(gui->IconTable().empty());
}

TEST_F(Gui, JoinsTheHardwareAddressInPairs)
{
    // The device is handed out as const. The cast lets each case put in its own list of
    // interfaces.
    auto& interfaces = const_cast<Runtime::DeviceInfo&>(application->Device()).networkInterfaces;
    // An interface called lo is passed over, but en0 ends the search even when its address is
    // empty, so the eth0 behind it is not used. An odd number of digits leaves a single one at the
    // end: ABC gives AB:C.
    const std::vector<std::pair<std::vector<Runtime::NetworkInterface>, std::string>> cases{
        {{{"lo", ""}, {"eth0", "0A1B2C3D4E5F"}}, "0A:1B:2C:3D:4E:5F"},
        {{{"eth0", "ABC"}}, "AB:C"},
        {{{"en0", ""}, {"eth0", "0A1B2C3D4E5F"}}, ""},
        {{{"lo", ""}}, ""},
        {{}, ""},
    };
    for (const auto& [given, expected] : cases)
    {
        interfaces = given;
        EXPECT_EQ(gui->GetMac(), expected);
    }
}

TEST_F(Gui, ScalesTheUiForTheDesignResolutionOnItsFirstFrame)
{
    // The manager works out the scale on its first frame, so a fresh one is registered after these
    // are set. A screen 1080 wide over a design width of 540 gives 2.
    CorvaneEngine::Environment::DESIGN_RESOLUTION_WIDTH = 540;
    CorvaneEngine::Environment::DESIGN_RESOLUTION_HEIGHT = 960;
    facade->RemoveManager(CorvaneEngine::Constant::GUI_MANAGER);
    gui = facade->RegisterManager<GameGuiManager>(CorvaneEngine::Constant::GUI_MANAGER);
    Frame();
    EXPECT_FLOAT_EQ(UiKit::GRoot::contentScaleFactor(), 2);
    EXPECT_FLOAT_EQ(UiKit::GRoot::inst()->width(), 540);

    // The argument is the opacity of the black fill. The outline is opaque but has width 0, and
    // the mask has no parent until the caller adds it somewhere.
    const auto mask = gui->CreateMask(0.5f);
    EXPECT_FLOAT_EQ(mask->height(), 960);
    EXPECT_EQ(mask->fillColor(), glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(mask->lineColor(), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(mask->lineSize(), 0);
    EXPECT_FALSE(mask->parent());
}

TEST_F(Gui, AnswersAnIconFromTheTableAtOnceAndAMalformedUrlNever)
{
    // The three parts of the url are the request's id, the bundle's name and the asset's name.
    Icon("r1/icons/x");
    EXPECT_TRUE(heard.empty());
    Frames(3);
    ASSERT_EQ(heard, std::vector<std::string>{"ok r1/icons/x " + Id("r1/icons/x")});
    Icon("r1/icons/x");
    // The second answer comes within the call itself, before a frame has run, and carries the same
    // texture.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], heard[0]);

    heard.clear();
    // Two parts or four do not make a request: neither callback is called and nothing is left
    // pending.
    Icon("a/b");
    Icon("a/b/c/d");
    Frames(4);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(gui->PendingIcons().empty());
}

TEST_F(Gui, OpensABundleOnceForOverlappingRequestsAndClosesItAfterTheLast)
{
    Icon("r1/icons/x");
    Icon("r2/icons/y");
    Icon("r1/icons/x"); // the same url, answered from the table once the first has arrived
    ASSERT_EQ(gui->TextureBundles().size(), 1u);
    // All three requests count on the one record, the repeated url too. The record goes when the
    // last of them has been answered.
    EXPECT_EQ(gui->TextureBundles().begin()->second->mRefCount, 3);
    Frames(4);
    // Three answers arrive in the order of asking, but the table ends with two entries because the
    // repeated url shares one.
    EXPECT_EQ(heard, (std::vector<std::string>{"ok r1/icons/x " + Id("r1/icons/x"), "ok r2/icons/y " + Id("r2/icons/y"),
                                               "ok r1/icons/x " + Id("r1/icons/x")}));
    EXPECT_EQ(gui->IconTable().size(), 2u);
    EXPECT_TRUE(gui->TextureBundles().empty());
    EXPECT_TRUE(Runtime::AssetBundle::AllLoaded().empty());
    // Closing the bundle must spare its textures, since the table goes on handing them out.
    EXPECT_TRUE(gui->IconTable().at("r1/icons/x")->nativeTexture()->IsAlive());
}

TEST_F(Gui, ADeliveryAnswersTheOldestRequestOfItsId)
{
    // Both requests carry the id "r", which is all that a delivery names, so age decides who gets
    // it.
    Icon("r/icons/x");
    Icon("r/icons/y");
    // A delivery of y's texture under "r" reaches the older request, x's.
    const auto y = std::make_shared<Runtime::Texture>("y", png);
    gui->OnEventNotify("r", Base::ValueList{Base::Value(y)});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "ok r/icons/x " + Id("r/icons/x"));
    // The texture is stored under the url of the request it answered, even though its own name is
    // y.
    EXPECT_EQ(gui->IconTable().at("r/icons/x")->nativeTexture(), y);

    // Data of another kind leaves the request waiting; an empty list fails it.
    gui->OnEventNotify("r", std::string("not a list"));
    gui->OnEventNotify("r", Base::ValueList{Base::Value(std::string("no texture"))});
    EXPECT_EQ(heard.size(), 1u);
    // The first request was answered above, so y's is now the oldest one and takes the failure.
    gui->OnEventNotify("r", Base::ValueList{});
    EXPECT_EQ(heard.back(), "fail r/icons/y");
    // The loads under way find nobody waiting.
    Frames(4);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Gui, FailsARequestWhoseBundleOrAssetIsMissing)
{
    // Three causes share one way out: no bundle file, a bundle without the asset, and an asset
    // that is not an image. Each calls the failure callback and leaves neither a pending request
    // nor a bundle record.
    Icon("r1/nothing/x");
    Icon("r2/icons/none");
    Icon("r3/icons/note");
    Frames(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"fail r1/nothing/x", "fail r2/icons/none", "fail r3/icons/note"}));
    EXPECT_TRUE(gui->PendingIcons().empty());
    EXPECT_TRUE(gui->TextureBundles().empty());
}

TEST_F(Gui, ABundleThatDoesNotOpenFailsEveryWaitingRequestAndBlocksNothing)
{
    folder.Write("home/files/zentha/broken.assetpack", "not a zip");
    // Both requests wait on the same record. The failed open has to answer the two of them and
    // drop the record, so that the later request below starts a fresh open.
    Icon("r1/broken/x");
    Icon("r2/broken/y");
    Frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"fail r1/broken/x", "fail r2/broken/y"}));
    EXPECT_TRUE(gui->TextureBundles().empty());

    // Once the file is whole, it opens.
    heard.clear();
    Bundle("broken.assetpack", {{"x.png", png}});
    Icon("r3/broken/x");
    Frames(3);
    EXPECT_EQ(heard, std::vector<std::string>{"ok r3/broken/x " + Id("r3/broken/x")});
}

TEST_F(Gui, ReleasesTheRecordWhenASuccessCallbackRaises)
{
    // The success callback throws and there is no failure callback to turn to. The count on the
    // bundle must still fall, or the bundle would stay open.
    gui->LoadIcon(
        "r1/icons/x", [](const auto&, const auto&) { throw Base::InvalidStateError("the callback fails"); }, nullptr);
    Frames(4);
    EXPECT_TRUE(gui->TextureBundles().empty());
    EXPECT_TRUE(gui->PendingIcons().empty());
    EXPECT_TRUE(Runtime::AssetBundle::AllLoaded().empty());
}

TEST_F(Gui, SweepsIdleIconsOnlyFromATableOfMoreThanTen)
{
    // Ten ids for the same asset are ten different urls, and so ten entries in the table.
    for (int i = 0; i < 10; ++i)
        Icon("r" + std::to_string(i) + "/icons/x");
    Frames(4);
    ASSERT_EQ(gui->IconTable().size(), 10u);
    // A single frame of 31 seconds is long enough for a sweep, as the table of eleven shows below.
    // Ten entries are still within the limit, so idle ones stay.
    Frames(1, 31);
    EXPECT_EQ(gui->IconTable().size(), 10u);

    Icon("r10/icons/y");
    Frames(4);
    ASSERT_EQ(gui->IconTable().size(), 11u);
    const std::vector<std::string> shown{"r0/icons/x", "r1/icons/x", "r2/icons/x", "r3/icons/x",
                                         "r4/icons/x", "r5/icons/x", "r6/icons/x", "r10/icons/y"};
    // Holding eight of the eleven icons leaves r7, r8 and r9 idle, and the sweep brings the table
    // from 11 to 8.
    for (const auto& url : shown)
        gui->IconTable().at(url)->AddRef();
    const auto idle = gui->IconTable().at("r9/icons/x");
    Frames(1, 31);
    EXPECT_EQ(gui->IconTable().size(), 8u);
    // The shared pointer keeps the swept object readable, so the test can see that the texture and
    // the native one under it were both destroyed.
    EXPECT_FALSE(idle->IsAlive());
    EXPECT_FALSE(idle->nativeTexture()->IsAlive());

    const auto onScreen = gui->IconTable().at("r0/icons/x");
    // Unlike the sweep, this ignores references: r0 is still held and is destroyed all the same.
    gui->cleanAllIcon();
    EXPECT_TRUE(gui->IconTable().empty());
    EXPECT_FALSE(onScreen->IsAlive());
}

TEST_F(Gui, PackageLoadersFetchIconsAndShowOnlyTheUrlTheyStillAskFor)
{
    const auto main = std::dynamic_pointer_cast<UiKit::GComponent>(gui->CreateObject("bag", "Main"));
    ASSERT_TRUE(main);
    const auto loader = std::dynamic_pointer_cast<Game::ExGLoader>(main->GetChild<UiKit::GLoader>("icon"));
    ASSERT_TRUE(loader);
    loader->SetUrl("a/icons/x");
    // The url changes before the first icon has arrived. Both icons reach the table, but the late
    // one for "a" must not be shown or counted, so it ends with 0 references and "b" with 1.
    loader->SetUrl("b/icons/y");
    Frames(4);
    ASSERT_TRUE(loader->texture());
    EXPECT_EQ(loader->texture(), gui->IconTable().at("b/icons/y"));
    EXPECT_EQ(loader->texture()->refCount(), 1);
    EXPECT_EQ(gui->IconTable().at("a/icons/x")->refCount(), 0);

    // Asking for another url gives up the icon shown before, even when the new one fails. The
    // count for "b" falls from 1 to 0, which leaves it to the sweep.
    loader->SetUrl("c/nothing/x");
    Frames(2);
    EXPECT_TRUE(loader->errorState());
    EXPECT_EQ(gui->IconTable().at("b/icons/y")->refCount(), 0);
}

TEST_F(Gui, KeepsTheShaderAndMaterialBundlesThatItsEventsDeliver)
{
    // Both ids are "" at first, so an event "" is the shader bundle's, and without data it changes nothing.
    gui->OnEventNotify("", {});
    EXPECT_FALSE(GameGuiManager::ShaderBundle());

    // An icon bundle and a package serve here because the manager keeps whatever bundle arrives
    // under its id, without looking at what it contains.
    gui->LoadBundleShader("sh", "icons");
    gui->LoadBundleMaterial("mat", "bag");
    Frames(4);
    ASSERT_TRUE(GameGuiManager::ShaderBundle());
    ASSERT_TRUE(GameGuiManager::MaterialBundle());
    const auto shaders = GameGuiManager::ShaderBundle();
    // Neither data of the wrong kind nor an event without data may replace a bundle that is
    // already held.
    gui->OnEventNotify("sh", std::string("not a bundle"));
    gui->OnEventNotify("sh", {});
    EXPECT_EQ(GameGuiManager::ShaderBundle(), shaders);

    // Unloading goes by the bundle's name and not by the id "sh". It clears the id and destroys
    // the bundle, which the local pointer still lets the test examine.
    gui->UnloadAssetBundleShader("icons");
    EXPECT_FALSE(GameGuiManager::ShaderBundle());
    EXPECT_FALSE(gui->ShaderResourceId());
    EXPECT_FALSE(shaders->IsAlive());
    gui->UnloadAssetBundleMaterial("bag");
    EXPECT_FALSE(GameGuiManager::MaterialBundle());
    EXPECT_FALSE(gui->MaterialResourceId());
}
