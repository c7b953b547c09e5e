/*
 * Exercises the static helpers that find, switch and recolour scene objects, along with the SDK
 * receiver, the device number, the hexadecimal and code point encoder, and the pointer-to-world
 * mapping. Most tests share a fixture that starts an application on a temporary package and builds
 * a small object tree with an inactive branch. They call a helper and then read the components
 * back, since the helpers mostly report nothing themselves. The encoder test needs no application,
 * and one device test starts its own with other settings.
 */
#include "game/core/GameController.h"
#include "game/helpers/Encoder.h"
#include "game/helpers/ExpressionHelper.h"
#include "game/sdk/SdkManager.h"
#include "runtime/Application.h"
#include "runtime/animation/Animation.h"
#include "runtime/graphics/Camera.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/io/Log.h"
#include "services/PublisherSdk.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>

using Game::ExpressionHelper;

namespace
{

// Builds the chain unit, weapon, trail. Only the weapon is switched off directly, so a helper that
// stops at inactive objects misses both the weapon and everything under it.
struct WorldHelpers : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<Runtime::SceneObject> unit;
    std::shared_ptr<Runtime::SceneObject> weapon; // inactive, under the unit
    std::shared_ptr<Runtime::SceneObject> trail;  // under the weapon

    WorldHelpers()
    {
        Runtime::Log::SetEcho(false);
        folder.Write("package/app.json", "{}");
        Runtime::ApplicationSettings settings{folder / "package", folder / "home"};
        application = std::make_unique<Runtime::Application>(std::move(settings));
        auto& world = application->GetWorld();
        unit = world.CreateObject("unit");
        weapon = world.CreateObject("weapon_sword", unit.get());
        trail = world.CreateObject("weapon_trail", weapon.get());
        weapon->SetActive(false);
    }
    // The echo is set through a static call and so outlives the fixture; without this line the
    // tests that run later would stay silent too.
    ~WorldHelpers() override { Runtime::Log::SetEcho(true); }

    template <class T>
    std::shared_ptr<T> On(Runtime::SceneObject& object)
    {
        return object.AddComponent<T>();
    }
};

} // namespace

TEST_F(WorldHelpers, SwitchesAnimatorsParticlesAndSkeletonsIncludingInactiveOnes)
{
    // Only the outer animator sits on an active object. The other three components are in the
    // inactive branch and prove that the walk goes into it.
    const auto outer = On<Runtime::Animator>(*unit);
    const auto inner = On<Runtime::Animator>(*trail);
    const auto sparks = On<Runtime::ParticleSystem>(*trail);
    const auto skeleton = weapon->AddComponent<Runtime::SkeletonAnimation>([](auto& s) { s.AnimationName = "idle"; });

    ExpressionHelper::SetSkillAnimatorAndPs(unit.get(), false);
    EXPECT_FALSE(outer->Enabled());
    EXPECT_FALSE(inner->Enabled());
    EXPECT_TRUE(sparks->IsStopped());
    // Switching off empties the skeleton's tracks, so switching on has to start the animation
    // named in AnimationName on track 0 again.
    EXPECT_EQ(skeleton->AnimationState().TrackCount(), 0u);
    EXPECT_EQ(outer->PlayCount(), 0) << "switching off plays nothing";

    ExpressionHelper::SetSkillAnimatorAndPs(unit.get(), true);
    EXPECT_TRUE(inner->Enabled());
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_EQ(skeleton->AnimationState().GetCurrent(0)->animation, "idle");
    EXPECT_EQ(outer->PlayCount(), 1);
    EXPECT_EQ(outer->CurrentStateHash(), 0);
    EXPECT_EQ(inner->PlayCount(), 0) << "only the active objects' animators play";

    // Pausing works through speed and time scale: both drop to 0, and resuming sets the animator's
    // speed to 1.
    ExpressionHelper::PauseSkillAnimatorAndPs(unit.get(), true);
    EXPECT_EQ(inner->speed, 0);
    EXPECT_TRUE(sparks->IsPaused());
    EXPECT_EQ(skeleton->AnimationState().TimeScale(), 0);
    ExpressionHelper::PauseSkillAnimatorAndPs(unit.get(), false);
    EXPECT_EQ(inner->speed, 1);
    EXPECT_TRUE(sparks->IsPlaying());

    // Nothing for no object.
    ExpressionHelper::SetSkillAnimatorAndPs(nullptr, true);
    ExpressionHelper::PauseSkillAnimatorAndPs(nullptr, true);

    // The call is given a number and no object, yet it reaches the cloth on the unit, so it looks
    // through the world by itself.
    const auto cloth = On<Runtime::Cloth>(*unit);
    ExpressionHelper::CloseMainCameraEffect(7);
    EXPECT_FALSE(cloth->Enabled());
}

TEST_F(WorldHelpers, FindsObjectsByNameAndSwitchesAllThatMatchBeforeAnyChanges)
{
    // The two lookups differ on inactive objects: the plain one skips them, while the child lookup
    // reaches them below a named root. The child lookup also counts the root as a match for its
    // own name, and gives null when the root is not found.
    EXPECT_EQ(ExpressionHelper::GetObjByName("unit"), unit.get());
    EXPECT_EQ(ExpressionHelper::GetObjByName("weapon_sword"), nullptr) << "inactive";
    EXPECT_EQ(ExpressionHelper::GetChildObjByName("unit", "unit"), unit.get());
    EXPECT_EQ(ExpressionHelper::GetChildObjByName("unit", "weapon_trail"), trail.get());
    EXPECT_EQ(ExpressionHelper::GetChildObjByName("nobody", "unit"), nullptr);
    // There is no scene root until a name has been set; after that the object of this name is
    // returned.
    EXPECT_EQ(ExpressionHelper::GetSceneRootObj(), nullptr);
    ExpressionHelper::SetSceneRootObjName("unit");
    EXPECT_EQ(ExpressionHelper::GetSceneRootObj(), unit.get());

    ExpressionHelper::SetObjsActiveByBeginName("unit", "weapon", true);
    EXPECT_TRUE(weapon->ActiveSelf());
    // Switching the parent off first does not hide its child from the walk.
    ExpressionHelper::SetObjsActiveByContainName(unit.get(), "_", false);
    // Both names contain the underscore and "unit" does not, so exactly these two objects are
    // switched.
    EXPECT_FALSE(weapon->ActiveSelf());
    EXPECT_FALSE(trail->ActiveSelf());
    // The full name matches the trail alone. Its own flag turns on while the parent stays off,
    // which is why the checks read ActiveSelf and not the effective state.
    ExpressionHelper::SetObjsActiveByFullName("unit", "weapon_trail", true);
    EXPECT_TRUE(trail->ActiveSelf());
    EXPECT_FALSE(weapon->ActiveSelf());
    // A null root name has to be accepted; the test passes if the call simply returns.
    ExpressionHelper::SetObjsActiveByBeginName(nullptr, "weapon", true);
}

TEST_F(WorldHelpers, MakesTheSdkReceiverOnceWhichInitialisesTheSdkAndLogsInAgain)
{
    // The services are registered first because making the receiver already leads to the SDK calls
    // compared at the end.
    Services::RegisterAndroidStandIns();
    ExpressionHelper::AddSdkTargetObj();
    auto* receiver = application->GetWorld().Find("SdkManager");
    ASSERT_NE(receiver, nullptr);
    EXPECT_TRUE(receiver->GetComponent<Game::SdkManager>());
    EXPECT_EQ(Game::SdkManager::Instance.Get(), receiver->GetComponent<Game::SdkManager>().get());
    // The second call must find the receiver that exists. A duplicate would raise the count of
    // roots with this name to 2 and could add lines to the call log.
    ExpressionHelper::AddSdkTargetObj();
    const auto& roots = application->GetWorld().Roots();
    EXPECT_EQ(std::count_if(roots.begin(), roots.end(), [](const auto& root) { return root->Name() == "SdkManager"; }),
              1);
    // The publisher's SDK heard the new manager once: initialised, then a login.
    EXPECT_EQ(folder.Read("home/outside-calls.jsonl"),
              "{\"sdk\":\"publisher\",\"method\":\"adInit\",\"arguments\":[\"MAIN_SETTING\",\"SdkCallBack\"]}\n"
              "{\"sdk\":\"publisher\",\"method\":\"gameLogin\",\"arguments\":[\"login\"]}\n");
}

TEST_F(WorldHelpers, NumbersTheDeviceByItsFirstHardwareAddress)
{
    // The expected number is the hash of the address written without separators, with a negative
    // hash negated: a hash of -5 would give 5.
    const std::int32_t hash = Runtime::Animator::StringToHash("020000000000");
    EXPECT_EQ(ExpressionHelper::GetUniID(), hash < 0 ? -hash : hash);
    EXPECT_GE(ExpressionHelper::GetUniID(), 0);
}

// Uses no fixture, because WorldHelpers would already have started an application with the default
// device.
TEST(DeviceNumberWithoutInterfaces, IsZero)
{
    Testing::TemporaryFolder folder;
    folder.Write("package/app.json", "{}");
    Runtime::ApplicationSettings settings{folder / "package", folder / "home"};
    // The interface list has to be in place before the settings are moved into the application.
    settings.device.networkInterfaces = {{"lo", ""}};
    Runtime::Application application(std::move(settings));
    EXPECT_EQ(ExpressionHelper::GetUniID(), 0);
}

TEST(Encoder, ReadsHexadecimalAndWritesCodePoints)
{
    const Game::Encoder encoder;
    // Eight digits fill all 32 bits and are read as two's complement, so FFFFFFFF is -1 and
    // 80000000 is the smallest value. That value is written as a subtraction because 2147483648
    // does not fit in an int.
    for (const auto& [text, number] : std::vector<std::pair<std::string, std::int32_t>>{
             {"1A", 26}, {"ff", 255}, {"FFFFFFFF", -1}, {"7FFFFFFF", 2147483647}, {"80000000", -2147483647 - 1}})
        EXPECT_EQ(encoder.ConvertToInt32(text), number) << text;
    // Parsing is strict: a sign, a 0x prefix, a trailing space, a letter beyond F or a ninth digit
    // each make the whole text invalid.
    for (const char* bad : {"", "G1", "-1", "0x1A", "123456789", "1A "})
        EXPECT_THROW(encoder.ConvertToInt32(bad), Base::FormatError) << bad;

    // The result is UTF-8, so its length grows with the code point: 65 takes one byte, 0x4E2D
    // three and 128512 (0x1F600) four.
    EXPECT_EQ(encoder.ConvertFromUtf32(65), "A");
    EXPECT_EQ(encoder.ConvertFromUtf32(0x4E2D), "\xE4\xB8\xAD");
    EXPECT_EQ(encoder.ConvertFromUtf32(128512), "\xF0\x9F\x98\x80");
    // The bad values sit on the borders: just below zero, both ends of the surrogate range, and
    // one past the last code point, 0x10FFFF.
    for (const std::int32_t bad : {-1, 0xD800, 0xDFFF, 0x110000})
        EXPECT_THROW(encoder.ConvertFromUtf32(bad), Base::ArgumentError) << bad;
}

TEST_F(WorldHelpers, AddsAndRemovesRimMaterialsOnTheEnabledRenderersOnly)
{
    const auto skin = std::make_shared<Runtime::Material>(nullptr, "skin");
    const auto body = unit->AddComponent<Runtime::MeshRenderer>();
    body->SetSharedMaterial(skin);
    const auto off = application->GetWorld().CreateObject("off", unit.get())->AddComponent<Runtime::MeshRenderer>();
    off->SetEnabled(false);
    // This renderer starts without materials, so its first rim material lands at index 0, while
    // the one on the body lands at index 1 behind the skin.
    const auto bare = application->GetWorld().CreateObject("bare", unit.get())->AddComponent<Runtime::MeshRenderer>();

    ExpressionHelper::AddRimMaterials(unit.get());
    EXPECT_EQ(body->SharedMaterials().size(), 1u) << "no rim shader is known yet";

    // Creating the shader makes it known by name, which is what the helper needs; the call before
    // this line therefore added nothing.
    const auto rim = Runtime::Shader::Create(ExpressionHelper::RIM_SHADER_NAME, {"_RimColor"});
    ExpressionHelper::AddRimMaterials(unit.get());
    // Adding does not look for a rim material that is already there: two calls turn the body's one
    // material into three.
    ExpressionHelper::AddRimMaterials(unit.get());
    ASSERT_EQ(body->SharedMaterials().size(), 3u);
    EXPECT_EQ(body->SharedMaterials()[1]->Name(), "rim_mat");
    EXPECT_EQ(body->SharedMaterials()[1]->GetShader(), rim);
    EXPECT_NE(body->SharedMaterials()[1], bare->SharedMaterials()[0]) << "each renderer gets its own";
    EXPECT_TRUE(off->SharedMaterials().empty());

    ExpressionHelper::RemoveRimMaterials(unit.get());
    EXPECT_EQ(body->SharedMaterials().size(), 2u) << "only the last";
    ExpressionHelper::RemoveRimMaterials(unit.get());
    // One removal takes one rim material, so the body goes from 3 to 2 to 1. The third call finds
    // only the skin and must leave it, so removal is not a blind pop of the last entry.
    ExpressionHelper::RemoveRimMaterials(unit.get());
    EXPECT_EQ(body->SharedMaterials(), std::vector<std::shared_ptr<Runtime::Material>>{skin});
    EXPECT_TRUE(bare->SharedMaterials().empty());
    ExpressionHelper::RemoveRimMaterials(nullptr);
}

TEST_F(WorldHelpers, SwapsTheMatCapShadersOnTheRenderersOwnCopies)
{
    const auto matcap = Runtime::Shader::Create(ExpressionHelper::MAT_CAP_SHADER_NAME, {});
    const auto xray = Runtime::Shader::Create(ExpressionHelper::MAT_CAP_XRAYEFFECT_SHADER_NAME, {});
    const auto shared = std::make_shared<Runtime::Material>(matcap, "hero");
    const auto cloth = Runtime::Shader::Create("Cloth/Plain", {});
    const auto other = std::make_shared<Runtime::Material>(cloth, "cape");
    const auto body = unit->AddComponent<Runtime::MeshRenderer>();
    // The three slots cover a shader to swap, a shader to leave alone and an empty slot that the
    // helper has to step over.
    body->SetSharedMaterials({shared, other, nullptr});

    // The swap happens on copies that belong to the renderer. Changing the shared material instead
    // would alter each object that uses it.
    ExpressionHelper::ReplaceMatCapXRayEffectShader(unit.get());
    EXPECT_EQ(body->SharedMaterials()[0]->GetShader(), xray);
    EXPECT_EQ(shared->GetShader(), matcap) << "the shared material is left as it was";
    EXPECT_EQ(body->SharedMaterials()[1]->GetShader(), cloth);
    ExpressionHelper::RestoreMatCapShader(unit.get());
    EXPECT_EQ(body->SharedMaterials()[0]->GetShader(), matcap);

    // New names are used from then on; a shader that cannot be found changes nothing.
    ExpressionHelper::SetPlayerXRayShaderName(ExpressionHelper::MAT_CAP_SHADER_NAME, "MatCap/Missing");
    // The second name has no shader yet, so the lookup fails and the slot keeps its current shader
    // instead of losing it.
    ExpressionHelper::ReplaceMatCapXRayEffectShader(unit.get());
    EXPECT_EQ(body->SharedMaterials()[0]->GetShader(), matcap);
    const auto ghost = Runtime::Shader::Create("MatCap/Ghost", {});
    ExpressionHelper::SetPlayerXRayShaderName(ExpressionHelper::MAT_CAP_SHADER_NAME, "MatCap/Ghost");
    ExpressionHelper::ReplaceMatCapXRayEffectShader(unit.get());
    EXPECT_EQ(body->SharedMaterials()[0]->GetShader(), ghost);
}

TEST_F(WorldHelpers, APointerMeetsTheWorldThroughTheMainCamera)
{
    auto& world = application->GetWorld();
    const auto engine = world.CreateObject("MAIN_CONTROLLER")->AddComponent<Game::Engine>();
    // Starts with a value other than zero to show that a failed call still overwrites the output
    // with zeros.
    glm::vec3 point{1, 2, 3};
    EXPECT_FALSE(engine->MouseTouchedToWorld({540, 960}, point)) << "no main camera yet";
    EXPECT_EQ(point, glm::vec3(0));

    auto eye = world.CreateObject("MainCamera");
    eye->SetTag("MainCamera");
    eye->SetPosition({0, 10, 0});
    eye->AddComponent<Runtime::Camera>([](Runtime::Camera& camera) {
        camera.orthographic = true;
        camera.orthographicSize = 5;
    });
    // An orthographic camera at (0, 10, 0) looking along +z: the screen's top edge is 5 above its centre.
    ASSERT_TRUE(engine->MouseTouchedToWorld({540, 1920}, point));
    EXPECT_NEAR(point.x, 0, 1e-4);
    EXPECT_NEAR(point.y, 15, 1e-4);
    EXPECT_NEAR(point.z, 0, 1e-4);
}
