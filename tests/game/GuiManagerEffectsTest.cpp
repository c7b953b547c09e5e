// The game's GUI manager placing effects above the UI.

#include "GuiFixture.h"
#include "corvane/core/Environment.h"
#include "runtime/animation/Animation.h"
#include "runtime/graphics/Mesh.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

using Game::GameGuiManager;
using Testing::Gui;

namespace
{
struct Effects : Gui
{
    // The base fixture's manager has already had its first frame, so a new one is registered once
    // the design size is set. The size is half of the 1080 by 1920 canvas, which makes the scale 2
    // on both axes.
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
    // The root stands since the first frame with order 30000. Asking again returns it with layer 5
    // and leaves that order alone.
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
    // With the old root gone the call makes another, whose canvas has order 0 and not the 30000
    // given on the first frame.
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
    // Stands for the inactive branch: its renderer must keep order 0 while its siblings are
    // raised.
    const auto off = World().CreateObject("off", effect.get());
    const auto offRenderer = off->AddComponent<Runtime::MeshRenderer>();
    off->SetActive(false);

    EXPECT_EQ(gui->SetEeffectParent(effect, {10, 20, 0}, {0, 90, 0}, {1, 1, 1}), effect);
    EXPECT_EQ(effect->Parent()->Name(), "CANVAS_EFFECT_ROOT");
    // Position and scale are multiplied by the 2 pixels per unit, so (10, 20, 0) becomes (20, 40,
    // 0) and a scale of 1 becomes 2. The rotation is taken as given, in degrees.
    EXPECT_EQ(effect->GetTransform().localPosition, glm::vec3(20, 40, 0));
    EXPECT_EQ(effect->GetTransform().localScale, glm::vec3(2, 2, 2));
    EXPECT_NEAR(glm::degrees(glm::angle(effect->GetTransform().localRotation)), 90, 1e-3);
    // The canvas's order is added to the renderer's own, 30000 + 3, so that the parts of an effect
    // keep their order among themselves.
    EXPECT_EQ(sparkRenderer->sortingOrder, 30003);
    EXPECT_EQ(mesh->sortingOrder, 30000);
    EXPECT_EQ(offRenderer->sortingOrder, 0);

    gui->DestroyCanvasEffectRoot();
    // Without an effect root the object comes back unchanged: the scale of 3 asked for is not
    // applied.
    const auto loose = World().CreateObject("loose");
    EXPECT_EQ(gui->SetEeffectParent(loose, {1, 1, 1}, {0, 0, 0}, {3, 3, 3}), loose);
    EXPECT_EQ(loose->GetTransform().localScale, glm::vec3(1, 1, 1));
}
