/*
 * Drives a day and night controller in a bare world, with no application, by stepping frames of
 * chosen lengths and reading the tint back from the global shader colour. Each half of the cycle
 * passes through a colour in between, dusk or dawn, and isDay turns only when the half is
 * complete. The tests also cover a second request in mid-cycle, the controller's destruction and
 * an empty property name, where the gathered log shows the complaint.
 */
#include "game/presentation/DayNightController.h"

#include "runtime/graphics/Shader.h"
#include "runtime/io/Log.h"
#include "runtime/scene/World.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <string>

namespace
{

struct DayNight : testing::Test
{
    Runtime::World world;
    std::string log;
    // Declared after the string it appends to, so it is destroyed first.
    Base::Connection listening = Runtime::Log::ConnectMessageLogged(
        [this](Runtime::LogType, std::string_view text) { log += std::string(text) + "\n"; });

    DayNight() { Runtime::Log::SetEcho(false); }
    ~DayNight() override { Runtime::Log::SetEcho(true); }

    std::shared_ptr<Game::DayNightController> Controller(std::string name = "_GlobalDayNightTint")
    {
        // Durations that binary fractions sum to exactly, so that each step ends on a frame.
        auto controller =
            world.CreateObject("sky")->AddComponent<Game::DayNightController>([&](Game::DayNightController& c) {
                c.shaderGlobalColorPropertyName = name;
                // With these values each half of the cycle lasts 0.25 + 0.5 = 0.75 seconds.
                c.dayToDuskDuration = c.nightToDawnDuration = 0.25f;
                c.duskToNightDuration = c.dawnToDayDuration = 0.5f;
            });
        Frame(0); // its first frame, and the tween player's
        return controller;
    }

    // One whole frame, with the phases in the order the world expects. The destruction test calls
    // them one by one to act between them.
    void Frame(double seconds)
    {
        world.BeginFrame(seconds);
        world.Update();
        world.LateUpdate();
    }

    static Runtime::Color Tint() { return Runtime::Shader::GetGlobalColor("_GlobalDayNightTint"); }
};

testing::AssertionResult Near(const Runtime::Color& actual, const Runtime::Color& expected)
{
    // Compares channel by channel, alpha included, since the tweened colours carry rounding
    // errors.
    if (glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.r << " " << actual.g << " " << actual.b << " " << actual.a;
}

} // namespace

TEST_F(DayNight, StartsAtDayAndRunsEachHalfOfTheCycle)
{
    // The global colour outlasts each test, so it is cleared first; the day colour read below can
    // then come only from this controller.
    Runtime::Shader::SetGlobalColor("_GlobalDayNightTint", {0, 0, 0, 0});
    auto controller = Controller();
    EXPECT_TRUE(Near(Tint(), controller->dayColor));
    EXPECT_NE(log.find("DayNightController initialized. Global shader property '_GlobalDayNightTint' set to day "
                       "color."),
              std::string::npos);

    controller->ChangeDayNight();
    Frame(0.125);
    // Half of the 0.25 seconds has passed, so the colour is the plain average of the two.
    EXPECT_TRUE(Near(Tint(), (controller->dayColor + controller->duskColor) * 0.5f)) << "linear";
    Frame(0.125);
    EXPECT_TRUE(Near(Tint(), controller->duskColor));
    EXPECT_TRUE(controller->isDay) << "turns only at the end";
    Frame(0.5);
    EXPECT_TRUE(Near(Tint(), controller->nightColor));
    EXPECT_FALSE(controller->isDay);

    controller->ChangeDayNight();
    Frame(0.25);
    EXPECT_TRUE(Near(Tint(), controller->dawnColor));
    Frame(0.5);
    EXPECT_TRUE(Near(Tint(), controller->dayColor));
    EXPECT_TRUE(controller->isDay);
}

TEST_F(DayNight, AskedAgainItRestartsFromWhereTheColourStands)
{
    auto controller = Controller();
    controller->ChangeDayNight();
    Frame(0.125);
    const Runtime::Color halfway = Tint();
    controller->ChangeDayNight();
    Frame(0.125);
    // The new run takes its full 0.25 seconds from the present colour, so after 0.125 it is midway
    // between that colour and dusk.
    EXPECT_TRUE(Near(Tint(), (halfway + controller->duskColor) * 0.5f)) << "toward dusk again, from halfway";
    // With the 0.125 before it, this makes the 0.75 seconds of a complete half, counted from the
    // second request.
    Frame(0.625);
    EXPECT_TRUE(Near(Tint(), controller->nightColor));
    // Had both requests completed, isDay would have turned twice and be true again.
    EXPECT_FALSE(controller->isDay) << "the stopped half never completed, so it turned once";
}

TEST_F(DayNight, ItsDestructionStopsTheCycleWhereItStands)
{
    auto controller = Controller();
    controller->ChangeDayNight();
    // The frame is split so that the tint is read after the tween has moved it and before the
    // destruction takes effect.
    world.BeginFrame(0.125);
    world.Update();
    const Runtime::Color halfway = Tint();
    world.Destroy(controller->Owner()); // its destruction hook runs at the end of this frame
    world.LateUpdate();
    // Another 0.5 seconds would have carried a living cycle past dusk, so an unchanged tint shows
    // that it stopped.
    Frame(0.5);
    EXPECT_TRUE(Near(Tint(), halfway));
}

TEST_F(DayNight, WithoutAPropertyNameItComplainsAndSwitchesOff)
{
    auto controller = Controller("");
    EXPECT_NE(log.find("DayNightController: Shader Global Color Property Name 未指定!"), std::string::npos);
    EXPECT_FALSE(controller->Enabled());
    // The call still works on the disabled controller: it logs its own complaint, different from
    // the one at the start.
    controller->ChangeDayNight();
    EXPECT_NE(log.find("DayNightController:无法切换日夜，因为 Shader Global Color Property Name 未指定!"),
              std::string::npos);
}
