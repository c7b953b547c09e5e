/*
 * Checks the handle through which a scene object's transform is read and changed. The first test
 * turns angles into rotations and back, which fixes the order of the axes and the range of the
 * results. The second builds a parent and a child, follows a position through scale and rotation,
 * and checks that a handle is the same object each time it is asked for. At the end the child is
 * destroyed while its handle is still held, and using it has to raise an error.
 */
#include "runtime/scene/TransformHandle.h"

#include "runtime/scene/World.h"

#include <gtest/gtest.h>

namespace
{

// The tolerance leaves room for rounding in degrees after a round trip through a rotation.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

} // namespace

TEST(TransformHandle, TurnsByEulerAnglesAboutZThenXThenYAndReadsThemBack)
{
    // Angles are in degrees and read back from 0 up to 360, so 200 and 350 return as they are and
    // not as -160 and -10.
    for (const glm::vec3 angles : {glm::vec3(30, 45, 60), glm::vec3(10, 200, 350), glm::vec3(0, 90, 0)})
        ExpectNear(Runtime::TransformHandle::ToEuler(Runtime::TransformHandle::FromEuler(angles)), angles);
    // x first tips the forward axis down, then y turns it.
    ExpectNear(Runtime::TransformHandle::FromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // A quarter turn about y takes forward, z, to plus x, which fixes the sense of the rotation.
    ExpectNear(Runtime::TransformHandle::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Straight down, y and z turn about one axis and all of it is read as y.
    const glm::vec3 down = Runtime::TransformHandle::ToEuler(Runtime::TransformHandle::FromEuler({90, 30, 0}));
    ExpectNear(down, {90, 30, 0});
}

TEST(TransformHandle, IsOneObjectForItsSceneObjectAndRaisesOnceThatIsGone)
{
    Runtime::World world;
    auto parent = world.CreateObject("parent");
    auto child = world.CreateObject("child", parent.get());
    const auto transform = child->TransformObject();
    EXPECT_EQ(child->TransformObject(), transform);
    parent->TransformObject()->SetLocalScale({2, 2, 2});
    parent->TransformObject()->SetEulerAngles({0, 90, 0});
    transform->SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is doubled by the parent's scale to (0, 0, 2), and its quarter
    // turn about y takes that to (2, 0, 0).
    ExpectNear(transform->Position(), {2, 0, 0});
    transform->SetRotation(Runtime::TransformHandle::FromEuler({0, 90, 0}));
    // The world rotation just set equals the parent's, so nothing is left over for the local one.
    ExpectNear(transform->LocalEulerAngles(), {0, 0, 0});
    EXPECT_EQ(transform->Parent(), parent->TransformObject());
    EXPECT_EQ(parent->TransformObject()->Find("child"), transform);
    EXPECT_EQ(parent->TransformObject()->Find("none"), nullptr);
    // There is one child, at index 0, so 1 is the first index out of range.
    EXPECT_THROW(parent->TransformObject()->GetChild(1), Base::ArgumentError);

    transform->SetParent(nullptr);
    EXPECT_EQ(parent->TransformObject()->ChildCount(), 0);
    world.Destroy(*child);
    // The handle is still held here, so it outlives its object and has to report that with an
    // error.
    EXPECT_THROW(transform->Position(), Base::InvalidStateError);
}
