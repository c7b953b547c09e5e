/*
 * Builds navigation meshes from the objects of a scene, once from render meshes, once from
 * colliders and once from scene JSON. The fixture sets up the objects first and adds the surface
 * afterwards, because the mesh is expected as soon as the surface component is there. The queries
 * then show which objects were taken in, using points whose answer changes if one is missed or
 * wrongly counted.
 */
#include "runtime/navigation/NavigationSurface.h"

#include "runtime/graphics/Renderer.h"
#include "runtime/navigation/PathAgent.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/SceneData.h"
#include "runtime/scene/World.h"
#include "runtime/types/RuntimeTypes.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

namespace
{

// A 10 by 10 ground around the origin with a 2 by 4 block standing on its middle, as meshes or as colliders; one
// more block that is switched off.
struct SurfaceScene : testing::Test
{
    // Has to stay above root, whose initialiser calls it: members are initialised in the order of
    // their declaration.
    Runtime::World world;
    std::shared_ptr<Runtime::SceneObject> root = world.CreateObject("ground");

    // A unit cube moved up by 1 and scaled by (2, 2, 4) spans x from -1 to 1, y from 0 to 2 and z
    // from -2 to 2, so it stands on the ground. The ground shape sits on root itself, so a surface
    // added there has to count its own object as well as its children.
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
        // Switched off once its shape is in place. If it were counted it would cover x from -3.5
        // to -2.5, where a point is later expected to be walkable.
        hidden->SetActive(false);
    }

    // Call after Build. It returns void because the ASSERT macros leave the function with a plain
    // return, which also means that a failure here does not stop the calling test.
    void ExpectAPathAroundTheBlock(bool colliders)
    {
        // The source is chosen in the callback because no separate build call follows: the active
        // mesh is asked for right away.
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

TEST(SurfaceSceneData, SceneDataSetsTheAgentThatTheMeshIsBuiltFor)
{
    // The scene names its components by class, so the types have to be registered before it is
    // read.
    Runtime::RegisterTypes();
    Runtime::World world;
    Runtime::SceneData::Instantiate(world, boost::json::parse(R"({"objects":[{
        "name": "field",
        "components": [{"class": "NavigationSurface", "fromColliders": true, "settings": {"agentRadius": 1}}],
        "children": [
            {"name": "ground", "components": [{"class": "PlaneCollider", "size": [12, 8]}]},
            {"name": "rock", "position": [0, 1, 0], "scale": [2, 2, 4], "components": [{"class": "BoxCollider"}]},
            {"name": "unit", "position": [-4, 0, 0],
             "components": [{"class": "PathAgent", "maxSpeed": 2, "destination": [4, 0, 0]}]}
        ]}]})"),
                                    "scenes/MAIN.json");
    const auto mesh = Runtime::NavigationSurface::ActiveMesh(world);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Settings().agentRadius, 1);
    // Settings given in part must change just the named ones and keep the defaults of the others.
    EXPECT_EQ(mesh->Settings().agentHeight, 2) << "the rest as it was";
    // The rock's face is at x = -1, so with a radius of 1 the surface starts at -2. From -1.7 that
    // is 0.3 away, beyond the reach of 0.1, while -2.2 is on it.
    EXPECT_FALSE(mesh->SamplePosition({-1.7f, 0, 0}, 0.1f, Runtime::AllAreas)) << "within the wider agent's radius";
    EXPECT_TRUE(mesh->SamplePosition({-2.2f, 0, 0}, 0.1f, Runtime::AllAreas));

    // Two metres wide, the agent no longer fits between the rock and the field's edge.
    Runtime::NavigationPath path;
    // The rock ends at z = 2 and the field at z = 4. Taking 1 m from both sides of that 2 m gap
    // leaves nothing to walk on.
    EXPECT_TRUE(mesh->CalculatePath({-4, 0, 0}, {4, 0, 0}, Runtime::AllAreas, path));
    EXPECT_EQ(path.status, Runtime::PathStatus::PathPartial);
    auto agent = world.Find("field/unit")->GetComponent<Runtime::PathAgent>();
    EXPECT_EQ(agent->maxSpeed, 2);
    // The destination comes from the JSON. A partial path still counts as having one, so the agent
    // goes as far as it can.
    agent->SearchPath();
    ASSERT_TRUE(agent->HasPath());
    EXPECT_LT(agent->Corners().back().x, -1) << "as near as it gets, before the rock";
}
