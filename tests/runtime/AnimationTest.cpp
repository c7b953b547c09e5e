/*
 * Checks curve evaluation against values worked out by hand, then drives an animator, two particle
 * systems and a skeleton animation inside one world. Time reaches the components through Frame,
 * which runs the world's three phases with a chosen length. The second test is one continuous
 * sequence, so its expected times depend on the frames and calls above them.
 */
#include "runtime/animation/Animation.h"

#include "runtime/animation/AnimationCurve.h"
#include "runtime/scene/World.h"
#include "runtime/types/JsonFields.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <limits>

namespace
{

// Keeps the phases in the order begin, update, late update, so the components have advanced by the
// given seconds when it returns.
void Frame(Runtime::World& world, double seconds)
{
    world.BeginFrame(seconds);
    world.Update();
    world.LateUpdate();
}

} // namespace

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsOutsideTheKeys)
{
    const auto curve = Runtime::FromJson<Runtime::AnimationCurve>(boost::json::parse(
        R"({"keys":[{"time":0,"value":1},{"time":0.5,"value":2,"inTangent":4,"outTangent":4},{"time":1,"value":1}]})"));
    EXPECT_FLOAT_EQ(curve.Duration(), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 1);
    // Halfway between the first two keys: the mean, plus the end tangent's pull of (t³ - t²) * span * 4.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 1.5f + (0.125f - 0.25f) * 0.5f * 4);

    // A key lists time, value, in tangent and out tangent. Both tangents equal the slope of 1
    // between the keys, so the Hermite segment becomes a straight line.
    const Runtime::AnimationCurve linear{{{0, 0, 1, 1}, {2, 2, 1, 1}}};
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 0.5f);
    const float inf = std::numeric_limits<float>::infinity();
    // Infinite tangents facing the segment turn it into a step: at 0.9 the value is still the
    // first key's 3, with no blend towards 7.
    const Runtime::AnimationCurve step{{{0, 3, 0, inf}, {1, 7, inf, 0}}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 3);

    EXPECT_FLOAT_EQ(Runtime::AnimationCurve{}.Evaluate(0.3f), 0);
    EXPECT_FLOAT_EQ(Runtime::AnimationCurve{}.Duration(), 0);
    EXPECT_THROW(Runtime::FromJson<Runtime::AnimationCurve>(boost::json::parse(R"({"keys":[{"when":1}]})")),
                 Base::FormatError);
}

TEST(Animation, RunsAnimatorsParticlesAndSkeletonsOnGameTime)
{
    Runtime::World world;
    auto root = world.CreateObject("unit");
    auto child = world.CreateObject("trail", root.get());
    child->SetActive(false);
    auto animator = root->AddComponent<Runtime::Animator>();
    auto own = root->AddComponent<Runtime::ParticleSystem>();
    auto trail = child->AddComponent<Runtime::ParticleSystem>([](auto& p) { p.playOnAwake = false; });
    auto skeleton = root->AddComponent<Runtime::SkeletonAnimation>([](auto& s) { s.AnimationName = "idle"; });

    animator->Play(Runtime::Animator::StringToHash("Attack"));
    Frame(world, 0.5);
    EXPECT_EQ(animator->CurrentStateHash(), Runtime::Animator::StringToHash("Attack"));
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.5f);
    // Speed 0 holds the state time at 0.5, while the particles and the skeleton still count the
    // second frame and so reach 1.0 below.
    animator->speed = 0;
    Frame(world, 0.5);
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.5f);
    EXPECT_NE(Runtime::Animator::StringToHash("Attack"), Runtime::Animator::StringToHash("attack"));
    EXPECT_EQ(Runtime::Animator::StringToHash(""), 0);

    // The children's systems are reached, inactive ones included.
    EXPECT_TRUE(own->IsPlaying());
    EXPECT_TRUE(trail->IsStopped());
    // The parent is already playing, so this starts the trail without setting the parent's time
    // back.
    own->Play();
    EXPECT_TRUE(trail->IsPlaying());
    own->Pause();
    EXPECT_TRUE(trail->IsPaused());
    // Passing false keeps the stop from the children, so the trail stays paused. Stopping leaves
    // the time at 1.0; Clear is what resets it.
    own->Stop(false);
    EXPECT_TRUE(own->IsStopped());
    EXPECT_TRUE(trail->IsPaused());
    EXPECT_FLOAT_EQ(own->Time(), 1.0f);
    own->Clear();
    EXPECT_FLOAT_EQ(own->Time(), 0.0f);

    ASSERT_NE(skeleton->AnimationState().GetCurrent(0), nullptr);
    EXPECT_EQ(skeleton->AnimationState().GetCurrent(0)->animation, "idle");
    EXPECT_FLOAT_EQ(skeleton->AnimationState().GetCurrent(0)->trackTime, 1.0f);
    skeleton->AnimationState().SetTimeScale(0);
    Frame(world, 0.5);
    EXPECT_FLOAT_EQ(skeleton->AnimationState().GetCurrent(0)->trackTime, 1.0f);
    skeleton->AnimationState().ClearTracks();
    EXPECT_EQ(skeleton->AnimationState().GetCurrent(0), nullptr);
    // Rebuilds the state: the time scale set to 0 above is 1 again, and track 0 holds an animation
    // at time 0 after having been cleared.
    skeleton->Initialize(true);
    EXPECT_EQ(skeleton->AnimationState().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(skeleton->AnimationState().GetCurrent(0)->trackTime, 0.0f);
}
