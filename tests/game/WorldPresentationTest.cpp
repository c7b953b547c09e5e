// The game's object manager and its presentation components on a booted facade.

#include "corvane/EngineFixture.h"
#include "game/managers/GameManagers.h"
#include "game/presentation/HurtEffect.h"
#include "game/presentation/SkillRangeIndicator.h"
#include "game/presentation/UVmove_tile.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/graphics/Camera.h"
#include "runtime/graphics/Renderer.h"

#include <glm/gtc/quaternion.hpp>

namespace
{

// A 2 by 1 image.
const std::string image("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00"
                        "\x01\x08\x06\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8"
                        "\xcf\xc0\x00\x42\x0d\x00\x0f\x7a\x03\x7e\x77\xe9\x7f\x97\x00\x00\x00\x00\x49\x45\x4e\x44"
                        "\xae\x42\x60\x82",
                        71);

// Restarts the base fixture's application with a chosen screen size and puts the game's object
// manager on the booted facade. The size has to be known before the start, because the manager
// picks the camera's field of view from it.
struct GameWorld : Testing::Engine
{
    std::shared_ptr<Game::GameObjectManager> objects;

    explicit GameWorld(int screenWidth = 1080, int screenHeight = 1920)
    {
        // A device of the screen wanted, in place of the fixture's.
        application.reset();
        Runtime::ApplicationSettings settings{folder / "package", folder / "home"};
        settings.device.screenWidth = screenWidth;
        settings.device.screenHeight = screenHeight;
        application = std::make_unique<Runtime::Application>(std::move(settings));
        // The earlier root belonged to the world of the application just dropped, so a new one is
        // made before booting.
        root = World().CreateObject(CorvaneEngine::Constant::FACADE_GONAME);
        Boot();
        // The name is freed first, so that the game's own class can be registered under it.
        facade->RemoveManager(CorvaneEngine::Constant::OBJECT_MANAGER);
        objects = facade->RegisterManager<Game::GameObjectManager>(CorvaneEngine::Constant::OBJECT_MANAGER);
    }

    std::shared_ptr<Runtime::Camera> Camera() const { return objects->MainCameraComponent(); }
};

// Width over height is 1000 / 2400, about 0.417, which is below the 0.45 of EdgeScreen and gets
// the smaller field of view.
struct NarrowScreen : GameWorld
{
    NarrowScreen() : GameWorld(1000, 2400) {}
};

// 1080 / 2400 is exactly 0.45, the border itself. It still gets 40, so the comparison for narrow
// screens has to be strict.
struct EdgeScreen : GameWorld
{
    EdgeScreen() : GameWorld(1080, 2400) {}
};

// Compares with a tolerance, since scales and angles come out of float arithmetic and, for
// rotations, a trip through quaternions.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The flash property in the shader's first place, or behind another.
std::shared_ptr<Runtime::Shader> FlashShader(const std::string& property, bool first)
{
    // The shader name contains both the property and its position, so the four combinations create
    // four separate shaders instead of sharing one.
    return first ? Runtime::Shader::Create("Unit/FlashFirst" + property, {property, "_MainTex"})
                 : Runtime::Shader::Create("Unit/Flash" + property, {"_MainTex", property});
}

} // namespace

TEST_F(GameWorld, SetsTheWorldCameraUp)
{
    const auto camera = Camera();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->farClipPlane, 150);
    EXPECT_EQ(camera->fieldOfView, 40);
    EXPECT_EQ(camera->backgroundColor, Runtime::Color(0, 0, 0, 1));
    // Checks all 32 layers, so a layer seen by mistake fails as well as one that is missing: 5, 11
    // and 12, for example, must stay hidden.
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ(camera->SeesLayer(layer), (layer <= 4 || (layer >= 6 && layer <= 10) || layer == 13 || layer == 21 ||
                                             layer == 23 || layer == 24))
            << layer;

    objects->SetCameraFieldView(55);
    // The arguments are size, far plane and near plane, in that order; swapping the last two would
    // put the near plane behind the far one.
    objects->SetCameraSize(7.5f, 90, 1);
    EXPECT_EQ(camera->fieldOfView, 55);
    EXPECT_EQ(camera->orthographicSize, 7.5f);
    EXPECT_EQ(camera->farClipPlane, 90);
    EXPECT_EQ(camera->nearClipPlane, 1);

    // The setters must cope with a camera that is gone. Nothing is asserted after them; returning
    // normally is the whole check.
    objects->DestroyMainCamera();
    objects->SetCameraFieldView(20);
    objects->SetCameraSize(1, 2, 3);
}

TEST_F(NarrowScreen, NarrowsTheFieldOfView)
{
    EXPECT_EQ(Camera()->fieldOfView, 35);
}

TEST_F(EdgeScreen, KeepsTheWideFieldOfViewAtExactlyTheEdge)
{
    EXPECT_EQ(Camera()->fieldOfView, 40);
}

TEST_F(GameWorld, SmoothsTheCameraTowardItsTargetWithoutPassingIt)
{
    // The damping takes no time step as an argument, so one frame is run first to give the clock a
    // step. The loop runs no further frames.
    Frame(0.1);
    glm::vec3 position(0.0f);
    const glm::vec3 target(10, 0, 0);
    float previous = 0;
    for (int step = 0; step < 60; ++step)
    {
        position = objects->CameraPositionSmoothDamp(position, target, 0.3f);
        EXPECT_GE(position.x, previous);
        EXPECT_LE(position.x, 10.0f);
        previous = position.x;
    }
    EXPECT_NEAR(position.x, 10, 0.01f);
    // Starting on the target must stay there, even though the sixty steps before it were in
    // motion.
    ExpectNear(objects->CameraPositionSmoothDamp(target, target, 0.3f), target);
}

TEST_F(GameWorld, MovesRenderersToALayerAndResizesSprites)
{
    auto unit = World().CreateObject("unit");
    auto body = World().CreateObject("body", unit.get());
    auto hidden = World().CreateObject("hidden", unit.get());
    body->AddComponent<Runtime::MeshRenderer>();
    hidden->AddComponent<Runtime::MeshRenderer>();
    hidden->SetActive(false);
    // Only objects with a renderer on an active object change layer: the inactive one and the
    // parent without a renderer both keep 0.
    objects->ChangeAllLayer(unit.get(), 9);
    EXPECT_EQ(body->Layer(), 9);
    EXPECT_EQ(hidden->Layer(), 0);
    EXPECT_EQ(unit->Layer(), 0) << "no renderer of its own";
    objects->ChangeAllLayer(nullptr, 9);

    const auto sprite = unit->AddComponent<Runtime::SpriteRenderer>();
    objects->ChangeSpriteSize(unit.get(), 2, 3);
    EXPECT_EQ(sprite->size, glm::vec2(2, 3));
    // The body has a mesh renderer and no sprite renderer, so this call, like the one with null,
    // has nothing to resize.
    objects->ChangeSpriteSize(body.get(), 4, 4);
    objects->ChangeSpriteSize(nullptr, 4, 4);
}

TEST_F(GameWorld, AHitSquashesByItsCurvesAndFlashesThroughTheShadersProperty)
{
    // Runs both property names, each in the first and the second place of the shader, because the
    // search must not depend on the position.
    for (const auto& [property, first] : {std::pair{"_FlashAmount", false}, std::pair{"_FillPhase", false},
                                          std::pair{"_FlashAmount", true}, std::pair{"_FillPhase", true}})
    {
        SCOPED_TRACE(std::string(property) + (first ? " first" : " second"));
        auto unit = World().CreateObject("unit");
        auto body = World().CreateObject("body", unit.get());
        body->AddComponent<Runtime::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<Runtime::Material>(FlashShader(property, first)));
        const auto effect = unit->AddComponent<Game::HurtEffect>([](Game::HurtEffect& e) {
            // Each key begins with its time and its value; here x grows from 1 to 2 over half a
            // second.
            e.curve_x.keys = {{0, 1, 0, 0}, {0.5f, 2, 0, 0}};
            e.curve_y.keys = {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}};
            e.curve_flash.keys = {{0, 3, 0, 0}, {0.5f, 3, 0, 0}};
            e.flash_color = {1, 0, 0, 1};
        });
        // The duration is the time of the last key. It is already set here because the callback
        // fills the curves while the component is being added.
        EXPECT_EQ(effect->duration, 0.5f);
        effect->InitEffect(2);
        // Copied into a std::string so that the comparison on the next line compares text and not
        // pointers.
        const std::string amount = property;
        const std::string color = amount == "_FlashAmount" ? "_FlashColor" : "_FillColor";
        Runtime::MaterialPropertyBlock block;
        effect->StartEffect();
        effect->Cleanup(); // before any frame: the flash goes to 0 and its colour is left alone
        body->GetComponent<Runtime::MeshRenderer>()->GetPropertyBlock(block);
        EXPECT_EQ(block.GetFloat(amount), 0.0f);
        EXPECT_EQ(block.GetColor(color), Runtime::Color(0, 0, 0, 0));

        effect->StartEffect();
        // Four frames of 0.25 make one second, twice the duration, so the effect has ended and the
        // last curve values remain.
        for (int i = 0; i < 4; ++i)
            Frame(0.25);
        // The curves multiply the base scale of 2 given to InitEffect: x is 2 * 2 = 4, y is 0.5 *
        // 2 = 1, and z has no curve and stays 2.
        ExpectNear(unit->GetTransform().localScale, {4, 1, 2});
        EXPECT_FALSE(effect->isDo);
        body->GetComponent<Runtime::MeshRenderer>()->GetPropertyBlock(block);
        EXPECT_EQ(effect->flash_att, amount);
        // The flash curve holds 3 throughout, but the amount written to the renderer is limited to
        // 1.
        EXPECT_EQ(block.GetFloat(amount), 1.0f) << "clamped";
        EXPECT_EQ(block.GetColor(color), Runtime::Color(1, 0, 0, 1));

        // Cleaning up brings back the base scale of 2 and takes the flash amount back to 0.
        effect->Cleanup();
        ExpectNear(unit->GetTransform().localScale, {2, 2, 2});
        body->GetComponent<Runtime::MeshRenderer>()->GetPropertyBlock(block);
        EXPECT_EQ(block.GetFloat(amount), 0.0f);
        World().Destroy(*unit);
    }
}

TEST_F(GameWorld, AHitWithoutAFlashPropertyOrMaterialStillSquashes)
{
    auto unit = World().CreateObject("unit");
    unit->AddComponent<Runtime::SpriteRenderer>()->SetSharedMaterial(
        std::make_shared<Runtime::Material>(Runtime::Shader::Create("Unit/Plain", {"_MainTex"})));
    const auto effect = unit->AddComponent<Game::HurtEffect>([](Game::HurtEffect& e) {
        e.curve_x.keys = {{0, 1, 0, 0}, {1, 3, 0, 0}};
    });
    // InitEffect was not called, so the curve values apply to a base scale of 1.
    effect->StartEffect();
    Frame(2);
    ExpectNear(unit->GetTransform().localScale, {3, 0, 1}); // a curve without keys reads 0
    EXPECT_TRUE(effect->flash_att.empty());
    Runtime::MaterialPropertyBlock block;
    unit->GetComponent<Runtime::SpriteRenderer>()->GetPropertyBlock(block);
    // With no flash property in the shader nothing at all may be written, not even a colour.
    EXPECT_TRUE(block.IsEmpty());

    // No material at all, and curves without keys: nothing to flash, and the effect ends at once.
    auto bare = World().CreateObject("bare");
    bare->AddComponent<Runtime::SpriteRenderer>();
    const auto empty = bare->AddComponent<Game::HurtEffect>();
    empty->StartEffect();
    Frame();
    Frame();
    EXPECT_FALSE(empty->isDo);

    // Without a renderer it does not start.
    auto ghost = World().CreateObject("ghost");
    const auto none = ghost->AddComponent<Game::HurtEffect>();
    none->StartEffect();
    EXPECT_FALSE(none->isDo);
    none->Cleanup();
}

TEST_F(GameWorld, ShowsASkillsRangeOnItsOwnMaterialCopies)
{
    auto ring = std::make_shared<Runtime::Material>(Runtime::Shader::Create("Unit/Ring", {"_MainTex", "_Arc"}));
    auto indicator = World().CreateObject("indicator");
    auto scaled = World().CreateObject("root", indicator.get());
    auto base = World().CreateObject("base", scaled.get());
    auto left = World().CreateObject("left", indicator.get());
    auto right = World().CreateObject("right", indicator.get());
    base->AddComponent<Runtime::MeshRenderer>()->SetSharedMaterial(ring);
    const auto range = indicator->AddComponent<Game::SkillRangeIndicator>([](Game::SkillRangeIndicator& r) {
        // The objects are named by paths relative to the indicator. The decals path leads nowhere
        // on purpose: a part that is not found must not stop the others.
        r.rootObj = "root";
        r.baseRenderer = "root/base";
        r.decalsRenderer = "missing";
        r.leftPivot = "left";
        r.rightPivot = "right";
        r.arc = 90;
        r.radius = 3;
    });
    // Takes arc and radius from the component's own fields, where Show gets them as arguments.
    range->ShowTest();
    ExpectNear(scaled->GetTransform().localScale, {3, 3, 3});
    // The shader receives the part of the circle that is left out: 1 - 90 / 360 = 0.75, and 0 for
    // a full circle.
    EXPECT_EQ(base->GetComponent<Runtime::MeshRenderer>()->GetMaterial()->GetFloat("_Arc"), 0.75f);
    EXPECT_EQ(ring->GetFloat("_Arc"), 0.0f) << "the shared material is left alone";
    // The arc is centred, so each side pivot turns by half of it, 45 degrees in opposite
    // directions.
    ExpectNear(glm::degrees(glm::eulerAngles(left->GetTransform().localRotation)), {0, 0, 45});
    ExpectNear(glm::degrees(glm::eulerAngles(right->GetTransform().localRotation)), {0, 0, -45});

    range->Show(360, 3);
    EXPECT_EQ(base->GetComponent<Runtime::MeshRenderer>()->GetMaterial()->GetFloat("_Arc"), 0.0f);
    // A full circle has no side edges, so both pivots are hidden; a smaller arc has to switch them
    // on again.
    EXPECT_FALSE(left->ActiveSelf());
    EXPECT_FALSE(right->ActiveSelf());
    range->Show(60, 1);
    EXPECT_TRUE(left->ActiveSelf());
}

TEST_F(GameWorld, ScrollsTheMainTextureWithTheGameTime)
{
    Runtime::RegisterMediaAssetKinds();
    auto texture = std::make_shared<Runtime::Texture>("water", image);
    auto water = std::make_shared<Runtime::Material>(Runtime::Shader::Find("Standard"), "water");
    water->SetMainTexture(texture);
    auto pond = World().CreateObject("pond");
    pond->AddComponent<Runtime::MeshRenderer>()->SetSharedMaterial(water);
    const auto scroll = pond->AddComponent<Game::UVmove_tile>([](Game::UVmove_tile& u) {
        u.m_SpeedU = 0.5f;
        u.m_SpeedV = -1;
        u.Tile = false;
    });
    Frame(1);
    Frame(1);
    ASSERT_TRUE(scroll->material);
    EXPECT_NE(scroll->material, water) << "the renderer's own copy";
    // The offset is speed times elapsed time: after two seconds 0.5 * 2 = 1 and -1 * 2 = -2. It is
    // not wrapped into the range from 0 to 1.
    EXPECT_EQ(scroll->material->MainTextureOffset(), glm::vec2(1, -2));
    EXPECT_EQ(texture->WrapMode(), Runtime::TextureWrapMode::Clamp);
    // The flag is read again while running, so a change after the start reaches the texture on the
    // next frame.
    scroll->Tile = true;
    Frame(1);
    EXPECT_EQ(texture->WrapMode(), Runtime::TextureWrapMode::Repeat);

    // A material without a texture still scrolls; without a renderer nothing runs.
    scroll->material->SetMainTexture(nullptr);
    Frame(1);
    EXPECT_EQ(scroll->material->MainTextureOffset(), glm::vec2(2, -4));
    // The component still holds the material after the renderer is gone, so the offset can be
    // read, but it must no longer move.
    World().Destroy(*pond->GetComponent<Runtime::MeshRenderer>());
    Frame(1);
    EXPECT_EQ(scroll->material->MainTextureOffset(), glm::vec2(2, -4));
}
