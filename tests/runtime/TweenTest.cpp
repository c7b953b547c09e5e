/*
 * Plays tweens and sequences in a world and checks the values they write, frame by frame. A tween
 * reads its start through a getter when it begins and writes through a setter as the frames pass,
 * while the world's player advances what is playing. The tests also follow the actions attached to
 * a tween: when they run, when they are released, and what happens if one throws or kills its own
 * tween. Expected values are worked out from the frame lengths, which the tests choose themselves.
 */
#include "runtime/io/Log.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/World.h"
#include "runtime/tween/Sequence.h"
#include "runtime/tween/TweenPlayer.h"

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

struct Tweens : testing::Test
{
    Runtime::World world;
    // The player belongs to the world, so it is declared after it.
    Runtime::TweenPlayer& player = Runtime::TweenPlayer::Of(world);

    // A frame of `seconds` of game time; the player's own first frame only starts it.
    void Frame(double seconds)
    {
        world.BeginFrame(seconds);
        world.Update();
        world.LateUpdate();
    }

    // The empty frame starts the player, so that the first frame of a test already counts with its
    // full length.
    Tweens() { Frame(0); }
};

// The value is held by reference in both functions, so it has to live as long as the tween may
// still run.
std::shared_ptr<Runtime::ValueTween<float>> Number(float& value, float end, double duration)
{
    return Runtime::TweenTo<float>([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration);
}

} // namespace

TEST(Easing, FollowsItsCurveAndStaysWithinTheEnds)
{
    struct Case
    {
        Runtime::Ease ease;
        float t, expected;
    };
    // InOutQuad is 2t² in the first half, 2 * 0.0625 = 0.125 at 0.25, and 1 - 2(1 - t)² in the
    // second, 1 - 0.125 = 0.875 at 0.75. Times outside 0 to 1 are held at the nearer end.
    for (const auto& [ease, t, expected] : std::vector<Case>{{Runtime::Ease::Linear, 0.3f, 0.3f},
                                                             {Runtime::Ease::InOutQuad, 0.25f, 0.125f},
                                                             {Runtime::Ease::InOutQuad, 0.5f, 0.5f},
                                                             {Runtime::Ease::InOutQuad, 0.75f, 0.875f},
                                                             {Runtime::Ease::InOutQuad, 1.0f, 1.0f},
                                                             {Runtime::Ease::InOutQuad, -1.0f, 0.0f},
                                                             {Runtime::Ease::Linear, 2.0f, 1.0f}})
        EXPECT_FLOAT_EQ(Runtime::Evaluate(ease, t), expected) << static_cast<int>(ease) << " at " << t;
}

TEST_F(Tweens, MoveFromTheValueAtTheirFirstFrameAndCompleteOnceAtTheEnd)
{
    float value = 0;
    std::vector<float> seen;
    int completed = 0;
    auto tween = player.Play(Number(value, 10, 1));
    // The ease and the actions can be set after Play, since no frame has passed yet.
    tween->SetEase(Runtime::Ease::InOutQuad).OnUpdate([&] { seen.push_back(value); }).OnComplete([&] { ++completed; });
    value = 2; // the start is taken when the tween begins, not when it was made

    Frame(0.25);
    Frame(0.5);
    Frame(0.5);
    Frame(0.5);
    // The range runs from 2 to 10 and the times are 0.25, 0.75 and past the end, which gives 3, 9
    // and 10. The fourth frame adds no entry, because the tween has left the player.
    EXPECT_EQ(seen, (std::vector<float>{2 + 8 * 0.125f, 2 + 8 * 0.875f, 10}));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_EQ(player.PlayingCount(), 0u);
}

TEST_F(Tweens, HoldStillAtTimeScaleZeroAndJumpToTheEndWithoutDuration)
{
    float held = 0;
    float instant = 0;
    player.Play(Number(held, 1, 1));
    player.Play(Number(instant, 5, 0));
    // With the scale at 0 no game time passes in the next frame, yet the tween without duration
    // still has to finish in it.
    world.GetClock().SetTimeScale(0);
    Frame(0.5);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(instant, 5) << "a tween of no duration completes on its first frame";
    world.GetClock().SetTimeScale(1);
    Frame(0.5);
    EXPECT_FLOAT_EQ(held, 0.5f);
}

TEST_F(Tweens, AKilledTweenStopsWhereItStandsAndLetsGoOfItsActions)
{
    float value = 0;
    auto held = std::make_shared<int>(0); // stands for what an action keeps, such as a Lua function
    bool completed = false;
    auto tween = player.Play(Number(value, 1, 1));
    tween->OnUpdate([held] {}).OnComplete([&completed, held] { completed = true; });
    Frame(0.5);
    // The test's own pointer and the copies in the two actions make three.
    EXPECT_EQ(held.use_count(), 3);

    tween->Kill();
    Frame(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween->IsPlaying());
    // A killed tween is neither playing nor complete, so IsPlaying() alone does not tell that the
    // end was reached.
    EXPECT_FALSE(tween->IsComplete());
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(Tweens, MayBeKilledFromTheirOwnUpdate)
{
    float value = 0;
    auto held = std::make_shared<int>(0);
    int updates = 0;
    auto tween = player.Play(Number(value, 1, 1));
    // The tween is captured by reference, so its own action does not keep it alive. Kill() runs
    // while this action is still being executed, so the action and what it holds have to last
    // until it returns.
    tween->OnUpdate([&updates, held, &tween] {
        ++updates;
        tween->Kill();
    });
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(held.use_count(), 1) << "released once the action returned";
}

TEST_F(Tweens, ASequenceRunsItsStepsFromWhereThePreviousEndedCarryingLeftOverTime)
{
    glm::vec4 colour(1.0f);
    auto get = [&] { return colour; };
    auto set = [&](const glm::vec4& c) { colour = c; };
    auto sequence = std::make_shared<Runtime::Sequence>();
    // Both steps are made while the colour is still white. The second must read its start only
    // when its turn comes: starting from white, its blue would stay at 1 throughout.
    sequence->Append(Runtime::TweenTo<glm::vec4>(get, set, glm::vec4(0, 0, 0, 1), 0.2))
        .Append(Runtime::TweenTo<glm::vec4>(get, set, glm::vec4(0, 0, 1, 1), 0.4));
    bool completed = false;
    sequence->OnComplete([&] { completed = true; });
    EXPECT_DOUBLE_EQ(sequence->Duration(), 0.6);
    player.Play(sequence);

    Frame(0.1);
    // After 0.1 of 0.2 seconds, red is halfway from 1 to 0.
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    Frame(0.2); // 0.1 ends the first step, 0.1 goes to the second, which starts from black
    EXPECT_FLOAT_EQ(colour.r, 0.0f);
    // The carried 0.1 is a quarter of the second step's 0.4, so blue is a quarter of the way from
    // 0 to 1.
    EXPECT_FLOAT_EQ(colour.b, 0.25f);
    Frame(0.3);
    EXPECT_EQ(colour, glm::vec4(0, 0, 1, 1));
    EXPECT_TRUE(completed);
}

TEST_F(Tweens, AKilledSequenceKillsItsStepsAndDoesNotComplete)
{
    float value = 0;
    auto sequence = std::make_shared<Runtime::Sequence>();
    auto first = Number(value, 1, 1);
    auto second = Number(value, 2, 1);
    sequence->Append(first).Append(second);
    bool completed = false;
    sequence->OnComplete([&] { completed = true; });
    player.Play(sequence);
    Frame(0.5);
    sequence->Kill();
    // Five seconds are longer than both steps together, so a sequence that still ran would have
    // finished here.
    Frame(5);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(first->IsPlaying());
    // The second step never had its turn, and it has to count as ended all the same.
    EXPECT_FALSE(second->IsPlaying());
}

TEST_F(Tweens, AnActionThatFailsIsLoggedAndTheOthersGoOn)
{
    float failing = 0;
    float other = 0;
    player.Play(Number(failing, 1, 1))->OnUpdate([] { throw std::runtime_error("broken"); });
    player.Play(Number(other, 1, 1));
    std::string logged;
    const auto connection =
        Runtime::Log::ConnectMessageLogged([&](Runtime::LogType, std::string_view text) { logged += text; });
    // The error is expected, so it is kept off the output while the frame runs; the connected
    // function still receives it.
    Runtime::Log::SetEcho(false);
    Frame(0.5);
    Runtime::Log::SetEcho(true);
    EXPECT_NE(logged.find("broken"), std::string::npos);
    EXPECT_FLOAT_EQ(other, 0.5f);
    // The failing tween stays in the player too: an error in an action does not end its tween.
    EXPECT_EQ(player.PlayingCount(), 2u);
}

TEST(TweenPlayer, IsOneAWorldAndOutlivesSceneLoads)
{
    Runtime::World world;
    auto& player = Runtime::TweenPlayer::Of(world);
    // The addresses are compared, so the second call has to return the very same player and not an
    // equal one.
    EXPECT_EQ(&Runtime::TweenPlayer::Of(world), &player);
    EXPECT_TRUE(Runtime::SceneLoading::IsKept(player.Owner()));
}
