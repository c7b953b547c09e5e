// The game's GUI manager finding shaders and changing the materials of renderers.

#include "GuiFixture.h"
#include "runtime/graphics/Material.h"
#include "runtime/graphics/Mesh.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/graphics/Shader.h"

using Game::GameGuiManager;
using Testing::Gui;

namespace
{
// A parent with one active and one inactive child, each with a renderer that starts without
// materials, shows how far down the tree a change reaches. The initialisers may call World()
// because the base class has booted the application by then.
struct Materials : Gui
{
    std::shared_ptr<Runtime::SceneObject> hero = World().CreateObject("hero");
    std::shared_ptr<Runtime::MeshRenderer> own = hero->AddComponent<Runtime::MeshRenderer>();
    std::shared_ptr<Runtime::SceneObject> arm = World().CreateObject("arm", hero.get());
    std::shared_ptr<Runtime::MeshRenderer> armRenderer = arm->AddComponent<Runtime::MeshRenderer>();
    std::shared_ptr<Runtime::SceneObject> hidden = World().CreateObject("hidden", hero.get());
    std::shared_ptr<Runtime::MeshRenderer> hiddenRenderer = hidden->AddComponent<Runtime::MeshRenderer>();

    Materials() { hidden->SetActive(false); }

    // The bundle arrives over several frames, so the check waits for them. A failed ASSERT leaves
    // this helper and not the test that called it.
    void LoadShaders()
    {
        gui->LoadBundleShader("shaders", "shaders");
        Frames(4);
        ASSERT_TRUE(GameGuiManager::ShaderBundle());
    }

    // Lists the material names in slot order, with "-" for an empty slot. Two materials give
    // "rim_mat,rim_mat", and a renderer without materials gives an empty string.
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
    // With no bundle loaded the engine's shader answers, and a name that just the bundle knows
    // gives null.
    EXPECT_EQ(GameGuiManager::GetShader("Standard"), builtIn);
    EXPECT_FALSE(GameGuiManager::GetShader("Custom/Rim"));

    LoadShaders();
    const auto own = GameGuiManager::GetShader("Standard");
    ASSERT_TRUE(own);
    EXPECT_NE(own, builtIn);
    // The bundle holds two shaders called Standard. The property _Own belongs to the first, so it
    // tells which of them was found.
    EXPECT_TRUE(own->HasProperty("_Own"));
    EXPECT_TRUE(GameGuiManager::GetShader("Custom/Rim"));
    EXPECT_EQ(GameGuiManager::GetShader("Sprites/Default"), Runtime::Shader::Find("Sprites/Default"));

    // A material that came with the engine's shader is rebound to the bundle's; other kinds of object are ignored.
    const auto material = std::make_shared<Runtime::Material>(builtIn, "skin");
    // The empty second slot makes ResetShader step over a missing material on its way through the
    // list.
    armRenderer->SetSharedMaterials({material, nullptr});
    gui->ResetShader(hero);
    EXPECT_TRUE(material->GetShader()->HasProperty("_Own"));
    gui->ResetShader(std::make_shared<Runtime::Mesh>());

    // Once the bundle is unloaded, the same name finds the engine's shader again.
    gui->UnloadAssetBundleShader("shaders");
    EXPECT_EQ(GameGuiManager::GetShader("Standard"), builtIn);
}

TEST_F(Materials, AppendsAndRemovesOnlyOnEnabledRenderersAndOnlyTheLastMaterial)
{
    LoadShaders();
    // Of the three renderers one is now disabled and one sits on an inactive object, so the
    // parent's alone may change.
    armRenderer->SetEnabled(false);
    gui->AddMaterials(hero, "rim_mat", "Custom/Rim");
    // A repeated name is not merged: each call appends a material object of its own.
    gui->AddMaterials(hero, "rim_mat", "Custom/Rim");
    EXPECT_EQ(Names(*own), "rim_mat,rim_mat");
    EXPECT_EQ(Names(*armRenderer), "");
    EXPECT_EQ(Names(*hiddenRenderer), "");
    EXPECT_NE(own->SharedMaterials()[0], own->SharedMaterials()[1]);
    EXPECT_TRUE(own->SharedMaterials()[0]->HasProperty("_RimColor"));

    // The name is compared with the last material, and one call takes away at most one, so two
    // "rim_mat" need two calls and "other" removes nothing.
    gui->RemoveMaterials(hero, "other");
    EXPECT_EQ(Names(*own), "rim_mat,rim_mat");
    gui->RemoveMaterials(hero, "rim_mat");
    EXPECT_EQ(Names(*own), "rim_mat");
    armRenderer->SetEnabled(true);
    // Enabled but empty, this renderer has no last material to compare, and the removal must cope
    // with that.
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
    // The expected text ends in a space because the inactive child's renderer contributes an empty
    // name.
    EXPECT_EQ(Names(*own) + " " + Names(*armRenderer) + " " + Names(*hiddenRenderer), "gold gold ");
    // A null material is ignored and does not clear the slots.
    gui->SetMaterial(hero, nullptr);
    EXPECT_EQ(Names(*own), "gold");

    folder.Write("package/resources/materials/silver.mat", R"({"shader":"Standard"})");
    // A path that loads nothing leaves the present materials in place.
    GameGuiManager::ChangeMaterials(arm, "materials/none");
    EXPECT_EQ(Names(*armRenderer), "gold");
    GameGuiManager::ChangeMaterials(hero, "materials/silver");
    EXPECT_EQ(Names(*own) + " " + Names(*armRenderer), "silver silver");
    // Each renderer holds its own copy, so changing one's material does not show on the other.
    EXPECT_NE(own->SharedMaterial(), armRenderer->SharedMaterial());

    const auto panel = gui->CreatePanel("ignored", "quad", "Standard");
    // The object is named "panel" whatever the first argument says, and the second argument names
    // the material.
    EXPECT_EQ(panel->Name(), "panel");
    const auto mesh = panel->GetComponent<Runtime::MeshFilter>()->SharedMesh();
    EXPECT_EQ(mesh->Name(), "ScriptedMesh");
    EXPECT_EQ(mesh->Vertices().size(), 4u);
    // Both triangles use vertices 0 and 2, the diagonal of the quad, so four vertices are enough
    // for two triangles.
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh->Normals().size(), 4u);
    EXPECT_FLOAT_EQ(mesh->Normals()[0].z, -1);
    EXPECT_FLOAT_EQ(mesh->GetBounds().size.x, 1);
    EXPECT_EQ(panel->GetComponent<Runtime::MeshRenderer>()->SharedMaterial()->Name(), "quad");
}
