// The game's GUI manager on a booted facade: package counts, textures from bundles, the device's address, and the
// icon table with its shared bundle records, answered as frames pass.

#include "base/Zip.h"
#include "corvane/EngineFixture.h"
#include "corvane/core/Environment.h"
#include "game/managers/GameGuiManager.h"
#include "game/ui/ExGLoader.h"
#include "runtime/animation/Animation.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/graphics/Material.h"
#include "runtime/graphics/Mesh.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/graphics/Shader.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/types/RuntimeTypes.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "uikit/GRoot.h"
#include "uikit/NTexture.h"
#include "uikit/UIPackage.h"

#include <glm/gtc/quaternion.hpp>

using Game::GameGuiManager;

namespace
{

// One pixel.
const std::string png("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
                      "\x01\x08\x04\x00\x00\x00\xb5\x1c\x0c\x02\x00\x00\x00\x0b\x49\x44\x41\x54\x78\xda\x63\x64\x60"
                      "\x00\x00\x00\x06\x00\x02\x30\x81\xd0\x2f\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                      67);

struct Gui : Testing::Engine
{
    std::shared_ptr<GameGuiManager> gui;
    std::vector<std::string> heard;

    Gui()
    {
        // Once a process: CTest runs each test in a process of its own, the test program all of them.
        if (!Runtime::TypeRegistry::Instance().Find<Runtime::Component>())
            Runtime::RegisterTypes();
        Bundle("StreamingAssets",
               {{"AssetBundleManifest.json", R"({"icons.assetpack":[],"bag.assetpack":[],"shaders.assetpack":[]})"}});
        // Not a shader first, then two of the same name: the first of them is the one.
        Bundle("shaders.assetpack", {{"a.txt", "not a shader"},
                                     {"b.shader", R"({"name":"Custom/Rim","properties":["_RimColor"]})"},
                                     {"c.shader", R"({"name":"Standard","properties":["_Own"]})"},
                                     {"d.shader", R"({"name":"Standard","properties":[]})"}});
        Bundle("icons.assetpack", {{"x.png", png}, {"y.png", png}, {"z.png", png}, {"note.txt", "not an image"}});
        Bundle("bag.assetpack", {{"package.json", R"({"name":"bag","components":{"Main":{"height":300,
                                 "children":[{"name":"icon","type":"loader"}]}}})"}});
        Boot();
        facade->RemoveManager(CorvaneEngine::Constant::GUI_MANAGER);
        gui = facade->RegisterManager<GameGuiManager>(CorvaneEngine::Constant::GUI_MANAGER);
        Frame();
    }
    ~Gui() override
    {
        UiKit::UIPackage::RemovePackage("bag");
        UiKit::GRoot::Reset();
    }

    void Bundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) const
    {
        Base::ZipWriter zip;
        for (const auto& [entry, content] : entries)
            zip.Add(entry, content);
        folder.Write("home/files/zentha/" + name, zip.Finish());
    }

    void Icon(const std::string& url)
    {
        gui->LoadIcon(
            url,
            [this](const std::shared_ptr<UiKit::NTexture>& texture, const std::string& at) {
                heard.push_back("ok " + at + " " + std::to_string(reinterpret_cast<std::uintptr_t>(texture.get())));
            },
            [this](const std::string& at) { heard.push_back("fail " + at); });
    }

    std::string Id(const std::string& url) const
    {
        return std::to_string(reinterpret_cast<std::uintptr_t>(gui->IconTable().at(url).get()));
    }

    void Frames(int count, double seconds = 1.0 / 60)
    {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }
};

} // namespace

TEST_F(Gui, CountsEachPackageAndDropsItWhenTheCountReachesZero)
{
    gui->AddPackage("bag");
    gui->AddPackage("bag");
    gui->RemovePackage("bag");
    EXPECT_TRUE(UiKit::UIPackage::GetByName("bag"));
    EXPECT_EQ(gui->PackageCounts().at("bag"), 1);
    gui->RemovePackage("bag");
    EXPECT_FALSE(UiKit::UIPackage::GetByName("bag"));
    EXPECT_FALSE(gui->PackageCounts().contains("bag"));
    gui->RemovePackage("bag");

    // A missing bundle is counted all the same, and nothing is asked of the kit on its removal.
    gui->AddPackage("missing");
    EXPECT_EQ(gui->PackageCounts().at("missing"), 1);
    EXPECT_FALSE(gui->CreateObject("missing", "Main"));
    EXPECT_EQ(gui->PackageCounts().at("missing"), 2);
    gui->RemovePackage("missing");
    gui->RemovePackage("missing");
    EXPECT_TRUE(gui->PackageCounts().empty());

    EXPECT_TRUE(gui->CreateObject("bag", "Main"));
    gui->AddPackage("other");
    gui->RemoveAllPackage();
    EXPECT_TRUE(gui->PackageCounts().empty());
    EXPECT_FALSE(UiKit::UIPackage::GetByName("bag"));
}

TEST_F(Gui, LoadsTexturesFromABundleAndStopsAListAtTheFirstMissingOne)
{
    EXPECT_EQ(gui->LoadTexture2DSync("icons", "x")->Name(), "x");
    EXPECT_FALSE(gui->LoadTexture2DSync("icons", "none"));
    EXPECT_FALSE(gui->LoadTexture2DSync("missing", "x"));
    EXPECT_EQ(gui->LoadTexture2DsSync("icons", {"x", "none", "y"})->size(), 1u);
    EXPECT_FALSE(gui->LoadUiTexturesSync("missing", {"x"}));
    const auto textures = gui->LoadUiTexturesSync("icons", {"x", "y"});
    ASSERT_EQ(textures->size(), 2u);
    EXPECT_EQ((*textures)[1]->width(), 1);
    // The bundle was let go with its textures kept.
    EXPECT_TRUE(Runtime::AssetBundle::AllLoaded().empty());
    EXPECT_TRUE((*textures)[0]->nativeTexture()->IsAlive());
    EXPECT_TRUE(gui->IconTable().empty());
}

TEST_F(Gui, JoinsTheHardwareAddressInPairs)
{
    auto& interfaces = const_cast<Runtime::DeviceInfo&>(application->Device()).networkInterfaces;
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
    CorvaneEngine::Environment::DESIGN_RESOLUTION_WIDTH = 540;
    CorvaneEngine::Environment::DESIGN_RESOLUTION_HEIGHT = 960;
    facade->RemoveManager(CorvaneEngine::Constant::GUI_MANAGER);
    gui = facade->RegisterManager<GameGuiManager>(CorvaneEngine::Constant::GUI_MANAGER);
    Frame();
    EXPECT_FLOAT_EQ(UiKit::GRoot::contentScaleFactor(), 2);
    EXPECT_FLOAT_EQ(UiKit::GRoot::inst()->width(), 540);

    const auto mask = gui->CreateMask(0.5f);
    EXPECT_FLOAT_EQ(mask->height(), 960);
    EXPECT_EQ(mask->fillColor(), glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(mask->lineColor(), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(mask->lineSize(), 0);
    EXPECT_FALSE(mask->parent());
}

TEST_F(Gui, AnswersAnIconFromTheTableAtOnceAndAMalformedUrlNever)
{
    Icon("r1/icons/x");
    EXPECT_TRUE(heard.empty());
    Frames(3);
    ASSERT_EQ(heard, std::vector<std::string>{"ok r1/icons/x " + Id("r1/icons/x")});
    Icon("r1/icons/x");
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], heard[0]);

    heard.clear();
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
    EXPECT_EQ(gui->TextureBundles().begin()->second->mRefCount, 3);
    Frames(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"ok r1/icons/x " + Id("r1/icons/x"), "ok r2/icons/y " + Id("r2/icons/y"),
                                               "ok r1/icons/x " + Id("r1/icons/x")}));
    EXPECT_EQ(gui->IconTable().size(), 2u);
    EXPECT_TRUE(gui->TextureBundles().empty());
    EXPECT_TRUE(Runtime::AssetBundle::AllLoaded().empty());
    EXPECT_TRUE(gui->IconTable().at("r1/icons/x")->nativeTexture()->IsAlive());
}

TEST_F(Gui, ADeliveryAnswersTheOldestRequestOfItsId)
{
    Icon("r/icons/x");
    Icon("r/icons/y");
    // A delivery of y's texture under "r" reaches the older request, x's.
    const auto y = std::make_shared<Runtime::Texture>("y", png);
    gui->OnEventNotify("r", Base::ValueList{Base::Value(y)});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "ok r/icons/x " + Id("r/icons/x"));
    EXPECT_EQ(gui->IconTable().at("r/icons/x")->nativeTexture(), y);

    // Data of another kind leaves the request waiting; an empty list fails it.
    gui->OnEventNotify("r", std::string("not a list"));
    gui->OnEventNotify("r", Base::ValueList{Base::Value(std::string("no texture"))});
    EXPECT_EQ(heard.size(), 1u);
    gui->OnEventNotify("r", Base::ValueList{});
    EXPECT_EQ(heard.back(), "fail r/icons/y");
    // The loads under way find nobody waiting.
    Frames(4);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Gui, FailsARequestWhoseBundleOrAssetIsMissing)
{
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
    gui->LoadIcon(
        "r1/icons/x", [](const auto&, const auto&) { throw Base::InvalidStateError("the callback fails"); }, nullptr);
    Frames(4);
    EXPECT_TRUE(gui->TextureBundles().empty());
    EXPECT_TRUE(gui->PendingIcons().empty());
    EXPECT_TRUE(Runtime::AssetBundle::AllLoaded().empty());
}

TEST_F(Gui, SweepsIdleIconsOnlyFromATableOfMoreThanTen)
{
    for (int i = 0; i < 10; ++i)
        Icon("r" + std::to_string(i) + "/icons/x");
    Frames(4);
    ASSERT_EQ(gui->IconTable().size(), 10u);
    Frames(1, 31);
    EXPECT_EQ(gui->IconTable().size(), 10u);

    Icon("r10/icons/y");
    Frames(4);
    ASSERT_EQ(gui->IconTable().size(), 11u);
    const std::vector<std::string> shown{"r0/icons/x", "r1/icons/x", "r2/icons/x", "r3/icons/x",
                                         "r4/icons/x", "r5/icons/x", "r6/icons/x", "r10/icons/y"};
    for (const auto& url : shown)
        gui->IconTable().at(url)->AddRef();
    const auto idle = gui->IconTable().at("r9/icons/x");
    Frames(1, 31);
    EXPECT_EQ(gui->IconTable().size(), 8u);
    EXPECT_FALSE(idle->IsAlive());
    EXPECT_FALSE(idle->nativeTexture()->IsAlive());

    const auto onScreen = gui->IconTable().at("r0/icons/x");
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
    loader->SetUrl("b/icons/y");
    Frames(4);
    ASSERT_TRUE(loader->texture());
    EXPECT_EQ(loader->texture(), gui->IconTable().at("b/icons/y"));
    EXPECT_EQ(loader->texture()->refCount(), 1);
    EXPECT_EQ(gui->IconTable().at("a/icons/x")->refCount(), 0);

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

    gui->LoadBundleShader("sh", "icons");
    gui->LoadBundleMaterial("mat", "bag");
    Frames(4);
    ASSERT_TRUE(GameGuiManager::ShaderBundle());
    ASSERT_TRUE(GameGuiManager::MaterialBundle());
    const auto shaders = GameGuiManager::ShaderBundle();
    gui->OnEventNotify("sh", std::string("not a bundle"));
    gui->OnEventNotify("sh", {});
    EXPECT_EQ(GameGuiManager::ShaderBundle(), shaders);

    gui->UnloadAssetBundleShader("icons");
    EXPECT_FALSE(GameGuiManager::ShaderBundle());
    EXPECT_FALSE(gui->ShaderResourceId());
    EXPECT_FALSE(shaders->IsAlive());
    gui->UnloadAssetBundleMaterial("bag");
    EXPECT_FALSE(GameGuiManager::MaterialBundle());
    EXPECT_FALSE(gui->MaterialResourceId());
}

namespace
{
struct Materials : Gui
{
    std::shared_ptr<Runtime::SceneObject> hero = World().CreateObject("hero");
    std::shared_ptr<Runtime::MeshRenderer> own = hero->AddComponent<Runtime::MeshRenderer>();
    std::shared_ptr<Runtime::SceneObject> arm = World().CreateObject("arm", hero.get());
    std::shared_ptr<Runtime::MeshRenderer> armRenderer = arm->AddComponent<Runtime::MeshRenderer>();
    std::shared_ptr<Runtime::SceneObject> hidden = World().CreateObject("hidden", hero.get());
    std::shared_ptr<Runtime::MeshRenderer> hiddenRenderer = hidden->AddComponent<Runtime::MeshRenderer>();

    Materials() { hidden->SetActive(false); }

    void LoadShaders()
    {
        gui->LoadBundleShader("shaders", "shaders");
        Frames(4);
        ASSERT_TRUE(GameGuiManager::ShaderBundle());
    }

    static std::string Names(const Runtime::Renderer& renderer)
    {
        std::string names;
        for (const auto& material : renderer.SharedMaterials())
            names += (names.empty() ? "" : ",") + (material ? material->Name() : std::string("-"));
        return names;
    }
};
} // namespace

TEST_F(Materials, FindsShadersInTheShaderBundleBeforeTheEnginesOwn)
{
    const auto builtIn = Runtime::Shader::Find("Standard");
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(GameGuiManager::GetShader("Standard"), builtIn);
    EXPECT_FALSE(GameGuiManager::GetShader("Custom/Rim"));

    LoadShaders();
    const auto own = GameGuiManager::GetShader("Standard");
    ASSERT_TRUE(own);
    EXPECT_NE(own, builtIn);
    EXPECT_TRUE(own->HasProperty("_Own"));
    EXPECT_TRUE(GameGuiManager::GetShader("Custom/Rim"));
    EXPECT_EQ(GameGuiManager::GetShader("Sprites/Default"), Runtime::Shader::Find("Sprites/Default"));

    // A material that came with the engine's shader is rebound to the bundle's; other kinds of object are ignored.
    const auto material = std::make_shared<Runtime::Material>(builtIn, "skin");
    armRenderer->SetSharedMaterials({material, nullptr});
    gui->ResetShader(hero);
    EXPECT_TRUE(material->GetShader()->HasProperty("_Own"));
    gui->ResetShader(std::make_shared<Runtime::Mesh>());

    gui->UnloadAssetBundleShader("shaders");
    EXPECT_EQ(GameGuiManager::GetShader("Standard"), builtIn);
}

TEST_F(Materials, AppendsAndRemovesOnlyOnEnabledRenderersAndOnlyTheLastMaterial)
{
    LoadShaders();
    armRenderer->SetEnabled(false);
    gui->AddMaterials(hero, "rim_mat", "Custom/Rim");
    gui->AddMaterials(hero, "rim_mat", "Custom/Rim");
    EXPECT_EQ(Names(*own), "rim_mat,rim_mat");
    EXPECT_EQ(Names(*armRenderer), "");
    EXPECT_EQ(Names(*hiddenRenderer), "");
    EXPECT_NE(own->SharedMaterials()[0], own->SharedMaterials()[1]);
    EXPECT_TRUE(own->SharedMaterials()[0]->HasProperty("_RimColor"));

    gui->RemoveMaterials(hero, "other");
    EXPECT_EQ(Names(*own), "rim_mat,rim_mat");
    gui->RemoveMaterials(hero, "rim_mat");
    EXPECT_EQ(Names(*own), "rim_mat");
    armRenderer->SetEnabled(true);
    armRenderer->SetSharedMaterials({});
    gui->RemoveMaterials(hero, "rim_mat");
    EXPECT_EQ(Names(*own), "");
    EXPECT_EQ(Names(*armRenderer), "");

    // A shader that is found nowhere still makes a material, without a shader.
    gui->AddMaterials(arm, "plain", "No/Such");
    ASSERT_EQ(armRenderer->SharedMaterials().size(), 1u);
    EXPECT_FALSE(armRenderer->SharedMaterials()[0]->GetShader());
}

TEST_F(Materials, ReplacesEveryMaterialAndBuildsAQuad)
{
    const auto material = std::make_shared<Runtime::Material>(Runtime::Shader::Find("Standard"), "gold");
    gui->SetMaterial(hero, material);
    EXPECT_EQ(Names(*own) + " " + Names(*armRenderer) + " " + Names(*hiddenRenderer), "gold gold ");
    gui->SetMaterial(hero, nullptr);
    EXPECT_EQ(Names(*own), "gold");

    folder.Write("package/resources/materials/silver.mat", R"({"shader":"Standard"})");
    GameGuiManager::ChangeMaterials(arm, "materials/none");
    EXPECT_EQ(Names(*armRenderer), "gold");
    GameGuiManager::ChangeMaterials(hero, "materials/silver");
    EXPECT_EQ(Names(*own) + " " + Names(*armRenderer), "silver silver");
    EXPECT_NE(own->SharedMaterial(), armRenderer->SharedMaterial());

    const auto panel = gui->CreatePanel("ignored", "quad", "Standard");
    EXPECT_EQ(panel->Name(), "panel");
    const auto mesh = panel->GetComponent<Runtime::MeshFilter>()->SharedMesh();
    EXPECT_EQ(mesh->Name(), "ScriptedMesh");
    EXPECT_EQ(mesh->Vertices().size(), 4u);
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh->Normals().size(), 4u);
    EXPECT_FLOAT_EQ(mesh->Normals()[0].z, -1);
    EXPECT_FLOAT_EQ(mesh->GetBounds().size.x, 1);
    EXPECT_EQ(panel->GetComponent<Runtime::MeshRenderer>()->SharedMaterial()->Name(), "quad");
}

namespace
{
struct Effects : Gui
{
    Effects()
    {
        CorvaneEngine::Environment::DESIGN_RESOLUTION_WIDTH = 540;
        CorvaneEngine::Environment::DESIGN_RESOLUTION_HEIGHT = 960;
        facade->RemoveManager(CorvaneEngine::Constant::GUI_MANAGER);
        gui = facade->RegisterManager<GameGuiManager>(CorvaneEngine::Constant::GUI_MANAGER);
        Frame();
    }
};
} // namespace

TEST_F(Effects, TheFirstFrameMakesTheEffectRootThatLaterCallsKeep)
{
    const auto root = gui->CreateCanvasEffectRoot(5);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "CANVAS_EFFECT_ROOT");
    EXPECT_EQ(root->GetComponent<Runtime::Canvas>()->sortingOrder, 30000);
    EXPECT_TRUE(Runtime::SceneLoading::IsKept(*root));
    EXPECT_EQ(root->Layer(), 5);
    // As a root canvas over the screen, the canvas drives its own rect from then on.
    EXPECT_EQ(root->GetComponent<Runtime::RectTransform>()->sizeDelta(), glm::vec2(1080, 1920));
    EXPECT_FLOAT_EQ(gui->ScreenPixelsPerUnitX(), 2);
    EXPECT_FLOAT_EQ(gui->ScreenPixelsPerUnitY(), 2);

    gui->DestroyCanvasEffectRoot();
    EXPECT_FALSE(root->IsAlive());
    EXPECT_EQ(gui->CreateCanvasEffectRoot()->GetComponent<Runtime::Canvas>()->sortingOrder, 0);
}

TEST_F(Effects, PlacesAnEffectInUiUnitsAboveTheUi)
{
    const auto effect = World().CreateObject("fx");
    const auto spark = World().CreateObject("spark", effect.get());
    spark->AddComponent<Runtime::ParticleSystem>();
    const auto sparkRenderer = spark->AddComponent<Runtime::Renderer>();
    sparkRenderer->sortingOrder = 3;
    const auto mesh = World().CreateObject("mesh", effect.get())->AddComponent<Runtime::MeshRenderer>();
    const auto off = World().CreateObject("off", effect.get());
    const auto offRenderer = off->AddComponent<Runtime::MeshRenderer>();
    off->SetActive(false);

    EXPECT_EQ(gui->SetEeffectParent(effect, {10, 20, 0}, {0, 90, 0}, {1, 1, 1}), effect);
    EXPECT_EQ(effect->Parent()->Name(), "CANVAS_EFFECT_ROOT");
    EXPECT_EQ(effect->GetTransform().localPosition, glm::vec3(20, 40, 0));
    EXPECT_EQ(effect->GetTransform().localScale, glm::vec3(2, 2, 2));
    EXPECT_NEAR(glm::degrees(glm::angle(effect->GetTransform().localRotation)), 90, 1e-3);
    EXPECT_EQ(sparkRenderer->sortingOrder, 30003);
    EXPECT_EQ(mesh->sortingOrder, 30000);
    EXPECT_EQ(offRenderer->sortingOrder, 0);

    gui->DestroyCanvasEffectRoot();
    const auto loose = World().CreateObject("loose");
    EXPECT_EQ(gui->SetEeffectParent(loose, {1, 1, 1}, {0, 0, 0}, {3, 3, 3}), loose);
    EXPECT_EQ(loose->GetTransform().localScale, glm::vec3(1, 1, 1));
}
