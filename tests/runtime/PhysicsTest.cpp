/*
 * Casts rays into a world of box, sphere and plane colliders and checks what they hit, where, and
 * at what distance. The first test stacks three shapes under one downward ray and takes them away
 * from the top, so that each cast has to fall through to the next. The second turns and scales the
 * objects after their colliders were added, so the casts have to follow the transforms as they
 * stand at the time.
 */
#include "runtime/physics/Physics.h"

#include "runtime/physics/Collider.h"
#include "runtime/scene/World.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace
{

// Starting at y = 100 and pointing straight down, this ray hits a surface of height h at distance
// 100 - h.
const Runtime::Ray Down{{0, 100, 0}, {0, -1, 0}};

struct Physics : testing::Test
{
    Runtime::World world;

    template <class T, class Configure>
    std::shared_ptr<T> Place(const char* name, glm::vec3 position, Configure configure)
    {
        auto object = world.CreateObject(name);
        object->SetPosition(position);
        return object->AddComponent<T>(configure);
    }
};

} // namespace

TEST_F(Physics, HitsTheNearestOfBoxesSpheresAndPlanes)
{
    Place<Runtime::PlaneCollider>("ground", {0, 5, 0}, [](auto&) {});
    auto box = Place<Runtime::BoxCollider>("crate", {0, 20, 0}, [](auto& b) { b.size = {2, 4, 2}; });
    // The centre lies 0.5 beside the ray, which meets the sphere of radius 1 at sqrt(1 - 0.25)
    // above it, about y = 40.866, and not at the top.
    auto ball = Place<Runtime::SphereCollider>("ball", {0.5f, 40, 0}, [](auto& s) { s.radius = 1; });

    auto hit = Runtime::Physics::Raycast(world, Down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ball);
    EXPECT_NEAR(hit->point.y, 40 + std::sqrt(0.75f), 1e-4f);

    // The ball goes by disabling its component, the box below by deactivating its whole object;
    // either has to take the collider out of the cast.
    ball->SetEnabled(false);
    hit = Runtime::Physics::Raycast(world, Down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    // The box is 4 high around y = 20, so its top is at 22 and 100 - 22 = 78.
    EXPECT_NEAR(hit->distance, 78, 1e-4f);

    box->Owner().SetActive(false);
    hit = Runtime::Physics::Raycast(world, Down, 200);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().Name(), "ground");
    EXPECT_NEAR(hit->point.y, 5, 1e-4f);

    // Out of reach, below the ray's start, from behind, beside it, or on a layer the mask leaves out.
    EXPECT_FALSE(Runtime::Physics::Raycast(world, Down, 90));
    EXPECT_FALSE(Runtime::Physics::Raycast(world, {{0, 1, 0}, {0, -1, 0}}));
    EXPECT_FALSE(Runtime::Physics::Raycast(world, {{0, 1, 0}, {0, 1, 0}}));
    // The unscaled plane reaches 5 to each side of its centre, so x = 6 passes beside it.
    EXPECT_FALSE(Runtime::Physics::Raycast(world, {{6, 100, 0}, {0, -1, 0}}));
    hit->collider->Owner().SetLayer(2);
    EXPECT_FALSE(Runtime::Physics::Raycast(world, Down));
    // The default mask leaves out layer 2, while the mask 1 << 2 selects just that layer.
    EXPECT_TRUE(Runtime::Physics::Raycast(world, Down, 200, 1 << 2));
}

TEST_F(Physics, TurnsAndScalesTheShapesWithTheirObjects)
{
    // A box turned 45° about y and doubled: its corner points up the x axis, at 2 * sqrt(0.5) from the centre.
    auto box = Place<Runtime::BoxCollider>("crate", {0, 0, 0}, [](auto&) {});
    box->Owner().GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(0, 45, 0)));
    box->Owner().GetTransform().localScale = glm::vec3(2);
    auto hit = Runtime::Physics::Raycast(world, {{10, 0, 0}, {-1, 0, 0}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 2 * std::sqrt(0.5f), 1e-4f);

    // A ray that starts inside hits nothing there.
    EXPECT_FALSE(Runtime::Physics::Raycast(world, {{0, 0, 0}, {1, 0, 0}}));

    // A plane scaled by 0.1 is a 1 by 1 square.
    Place<Runtime::PlaneCollider>("tile", {20, 0, 0}, [](auto&) {})->Owner().GetTransform().localScale = {0.1f, 1,
                                                                                                          0.1f};
    // The tile is centred at x = 20 and reaches 0.5 to each side, so its edge is at 20.5: 20.4
    // hits and 20.6 misses.
    EXPECT_TRUE(Runtime::Physics::Raycast(world, {{20.4f, 10, 0}, {0, -1, 0}}));
    EXPECT_FALSE(Runtime::Physics::Raycast(world, {{20.6f, 10, 0}, {0, -1, 0}}));

    // A ray without a direction hits nothing, even though it starts above the box.
    EXPECT_FALSE(Runtime::Physics::Raycast(world, {{0, 10, 0}, {0, 0, 0}}));
}
