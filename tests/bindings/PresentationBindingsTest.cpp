// Scripts drive the game's presentation components on objects of the scene: the hit effect, the skill range ring,
// the scrolling texture and the day-night tint.

#include "bindings/Bindings.h"
#include "bindings/Modules.h"
#include "game/presentation/DayNightController.h"
#include "game/presentation/HurtEffect.h"
#include "game/presentation/SkillRangeIndicator.h"
#include "game/presentation/UVmove_tile.h"
#include "runtime/Application.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/graphics/Shader.h"
#include "runtime/io/Log.h"
#include "script/State.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

namespace
{

// Builds a small scene in C++, lets a Lua chunk find the components by object and class name and
// drive them, and then runs frames to see their effect. Values are read back through Lua, and the
// last one from the C++ transform, so both sides must agree on the same objects. The log's echo is
// a global switch, turned off for the test and on again afterwards.
struct PresentationScript : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    Script::State lua;

    PresentationScript()
    {
        Runtime::Log::SetEcho(false);
        folder.Write("package/app.json", "{}");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        Bindings::RegisterModules();
        Bindings::BindAll(lua);
    }
    ~PresentationScript() override { Runtime::Log::SetEcho(true); }

    std::string Run(const std::string& chunk) { return lua.Run<std::string>(chunk, "test"); }

    // Makes a material whose shader has _MainTex and the one property given, so each object
    // carries just the property its test object needs.
    static std::shared_ptr<Runtime::Material> Material(const char* property)
    {
        return std::make_shared<Runtime::Material>(Runtime::Shader::Create("Unit/Test", {"_MainTex", property}));
    }
};

} // namespace

TEST_F(PresentationScript, TheComponentsAnswerTheirScripts)
{
    auto& world = application->GetWorld();
    auto unit = world.CreateObject("unit");
    world.CreateObject("body", unit.get())
        ->AddComponent<Runtime::MeshRenderer>()
        ->SetSharedMaterial(Material("_FlashAmount"));
    // The function fills in the component's fields from C++. Both curves end at 0.5 seconds, which
    // is the duration the script reads; x grows to 2 while y stays at 1.
    unit->AddComponent<Game::HurtEffect>([](Game::HurtEffect& e) {
        e.curve_x.keys = {{0, 1, 0, 0}, {0.5f, 2, 0, 0}};
        e.curve_y.keys = {{0, 1, 0, 0}, {0.5f, 1, 0, 0}};
    });
    auto ring = world.CreateObject("ring");
    world.CreateObject("left", ring.get());
    world.CreateObject("right", ring.get());
    ring->AddComponent<Runtime::MeshRenderer>()->SetSharedMaterial(Material("_Arc"));
    // The pivots are given by name and match the two children created above. The script later
    // reads them as objects.
    ring->AddComponent<Game::SkillRangeIndicator>([](Game::SkillRangeIndicator& r) {
        r.leftPivot = "left";
        r.rightPivot = "right";
        r.arc = 360;
        r.radius = 2;
    });
    auto pond = world.CreateObject("pond");
    pond->AddComponent<Runtime::MeshRenderer>()->SetSharedMaterial(Material("_Color"));
    pond->AddComponent<Game::UVmove_tile>();
    world.CreateObject("sky")->AddComponent<Game::DayNightController>();
    // A frame of no length runs the new components once without moving any time on.
    application->RunFrame(0);

    // ShowTest uses the fields set above: radius 2 gives a scale of 2, and an arc of 360 hides the
    // left pivot. These are put in full before Show(90, 3) changes the ring. For 90 degrees _Arc
    // is 1 - 90 / 360 = 0.75, and the right pivot turns by half the angle, to 360 - 45 = 315. The
    // angle is rounded because it is computed in floating point.
    EXPECT_EQ(Run("local S = Runtime.SceneObject\n"
                  "hit = S.Find('unit'):GetComponent('HurtEffect')\n"
                  "ring = S.Find('ring'):GetComponent('SkillRangeIndicator')\n"
                  "scroll = S.Find('pond'):GetComponent('UVmove_tile')\n"
                  "sky = S.Find('sky'):GetComponent('DayNightController')\n"
                  "hit:InitEffect(2)\n"
                  "hit:StartEffect()\n"
                  "ring:ShowTest()\n"
                  "local full = string.format('%g %s', ring.rootObj.transform.localScale.x,\n"
                  "    tostring(ring.leftPivot.activeSelf))\n"
                  "ring:Show(90, 3)\n"
                  "scroll.m_SpeedU = 0.5\n"
                  "sky:ChangeDayNight()\n"
                  "return full .. ' ' .. tostring(hit.isDo) .. ' ' .. hit.duration .. ' ' ..\n"
                  "    ring.gameObject:GetComponent('Renderer').material:GetFloat('_Arc') .. ' ' ..\n"
                  "    math.floor(ring.rightPivot.transform.localEulerAngles.z + 0.5)"),
              "2 false true 0.5 0.75 315");

    // Three frames of 0.25 make 0.75 seconds, past the 0.5 of the hit effect. It has stopped at
    // the base scale 2 times the curve's last value 2, which is 4. The texture has moved by 0.5 *
    // 0.75 = 0.375.
    for (int frame = 0; frame < 3; ++frame)
        application->RunFrame(0.25);
    EXPECT_EQ(Run("return string.format('%s %g %g %s %s', tostring(hit.isDo), hit.gameObject.transform.localScale.x,\n"
                  "    scroll._Material.mainTextureOffset.x, tostring(scroll._Material ==\n"
                  "    scroll.gameObject:GetComponent('Renderer').material), tostring(sky.isDay))"),
              "false 4 0.375 true false");
    // Cleanup brings the scale back from 4 to the 2 given to InitEffect, on all three axes.
    Run("hit:Cleanup() return ''");
    EXPECT_EQ(unit->GetTransform().localScale, glm::vec3(2));
}
