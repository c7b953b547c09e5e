#include "runtime/navigation/NavigationSurface.h"

#include "runtime/graphics/Renderer.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/World.h"

#include <gtest/gtest.h>

namespace
{

// A 10 by 10 ground around the origin with a 2 by 4 block standing on its middle, as meshes or as colliders; one
// more block that is switched off.
struct SurfaceScene : testing::Test
{
    Runtime::World world;
    std::shared_ptr<Runtime::SceneObject> root = world.CreateObject("ground");

    void Build(bool colliders)
    {
        auto block = world.CreateObject("block", root.get());
        block->GetTransform().localPosition = {0, 1, 0};
        block->GetTransform().localScale = {2, 2, 4};
        auto hidden = world.CreateObject("hidden", root.get());
        hidden->GetTransform().localPosition = {-3, 1, 0};
        hidden->GetTransform().localScale = {1, 2, 8};
        for (auto* object : {root.get(), block.get(), hidden.get()})
        {
            const bool isRoot = object == root.get();
            if (colliders && isRoot)
                object->AddComponent<Runtime::PlaneCollider>();
            else if (colliders)
                object->AddComponent<Runtime::BoxCollider>();
            else
                object->AddComponent<Runtime::MeshFilter>(
                    [&](Runtime::MeshFilter& filter) { filter.primitive = isRoot ? "Plane" : "Cube"; });
        }
        hidden->SetActive(false);
    }

    void ExpectAPathAroundTheBlock(bool colliders)
    {
        auto surface = root->AddComponent<Runtime::NavigationSurface>(
            [&](Runtime::NavigationSurface& s) { s.fromColliders = colliders; });
        const auto mesh = Runtime::NavigationSurface::ActiveMesh(world);
        ASSERT_EQ(mesh, surface->Mesh());
        Runtime::NavigationPath path;
        ASSERT_TRUE(mesh->CalculatePath({-2, 0, 0}, {3, 0, 0}, Runtime::AllAreas, path));
        EXPECT_EQ(path.status, Runtime::PathStatus::PathComplete);
        EXPECT_GE(path.corners.size(), 3u) << "around the block";
        EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 0.2f, Runtime::AllAreas)) << "under the block";
        EXPECT_TRUE(mesh->SamplePosition({-3, 0, 0}, 0.2f, Runtime::AllAreas)) << "the inactive block counts not";
        EXPECT_FALSE(mesh->SamplePosition({6, 0, 0}, 0.2f, Runtime::AllAreas)) << "beyond the ground";
    }
};

} // namespace

TEST_F(SurfaceScene, ASurfaceIsBuiltFromTheMeshesBelowIt)
{
    Build(false);
    ExpectAPathAroundTheBlock(false);
}

TEST_F(SurfaceScene, ASurfaceIsBuiltFromTheCollidersBelowIt)
{
    Build(true);
    ExpectAPathAroundTheBlock(true);
}

TEST_F(SurfaceScene, AWorldWithoutASurfaceHasNoMesh)
{
    EXPECT_EQ(Runtime::NavigationSurface::ActiveMesh(world), nullptr);
}
