/*
 * Checks how the object manager builds the main camera, places new objects in scenes and measures
 * the ground, using an engine booted on a temporary folder. Creating an object can change which
 * scene is active, so the tests look at the object's scene and at the scene manager's choice
 * together.
 */
#include "corvane/EngineFixture.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/graphics/Camera.h"
#include "runtime/physics/Collider.h"

using namespace CorvaneEngine;
using Testing::Engine;

namespace
{

struct Objects : Engine
{
    Objects()
    {
        Runtime::RegisterMediaAssetKinds();
        Boot();
    }

    ObjectManager& Manager() { return *facade->ObjectManager(); }

    // Adds a plane at the given height; the tag decides whether a hit on it counts as ground.
    void Ground(const char* name, float height, const char* tag = "Ground")
    {
        auto object = World().CreateObject(name);
        object->SetTag(tag);
        object->SetPosition({0, height, 0});
        object->AddComponent<Runtime::PlaneCollider>();
    }
};

} // namespace

TEST_F(Objects, MakesAnOrthographicMainCameraInTheWorldScene)
{
    const auto camera = Manager().MainCamera();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->Name(), "MainCamera");
    EXPECT_EQ(camera->Tag(), "MainCamera");
    EXPECT_EQ(camera->Layer(), 1);
    EXPECT_EQ(camera->Scene(), "WORLD");
    EXPECT_EQ(camera->Parent(), Manager().MainCameraParent().get());
    const auto component = Manager().MainCameraComponent();
    ASSERT_TRUE(component);
    EXPECT_TRUE(component->orthographic);
    EXPECT_EQ(component->orthographicSize, 11);
    EXPECT_EQ(component->farClipPlane, 10);
    EXPECT_EQ(component->clearFlags, Runtime::CameraClearFlags::SolidColor);
    EXPECT_EQ(Runtime::Camera::Main(World()), component);

    // A second creation returns the existing camera and logs a warning instead of making another.
    EXPECT_EQ(Manager().CreateMainCamera(), camera);
    EXPECT_EQ(log.Of(Runtime::LogType::Warning).size(), 1u);

    Manager().DestroyMainCamera();
    EXPECT_FALSE(Manager().MainCamera());
    EXPECT_FALSE(Manager().MainCameraComponent());
    EXPECT_TRUE(Manager().MainCameraParent());
}

TEST_F(Objects, CreatesWorldObjectsAndChoosesTheActivatedSceneAgainUnlessFirst)
{
    facade->SceneManager()->SetActiveScene("MAIN");
    const auto kept = Manager().CreateWorldSceneObject("a", true);
    EXPECT_EQ(kept->Scene(), "WORLD");
    EXPECT_EQ(facade->SceneManager()->GetActiveScene(), "WORLD");
    // WORLD was already active before this call, so false does not restore the former scene: the
    // manager chooses anew and ends at MAIN.
    const auto reset = Manager().CreateWorldSceneObject("b", false);
    EXPECT_EQ(reset->Scene(), "WORLD");
    EXPECT_EQ(facade->SceneManager()->GetActiveScene(), "MAIN");

    const auto view = Manager().CreateViewSceneObject("c");
    EXPECT_EQ(view->Scene(), "MAIN");
    EXPECT_EQ(log.Of(Runtime::LogType::Warning).size(), 1u) << "VIEW is never made";

    EXPECT_THROW(Manager().CreateWorldSceneObject_Monster("m", false), Base::FileError);
    folder.Write("package/resources/RootObject/root_monster.template", R"({"name":"root_monster"})");
    // The name argument has no effect here; the object is named after the template with "(Clone)"
    // added.
    const auto monster = Manager().CreateWorldSceneObject_Monster("ignored", false);
    EXPECT_EQ(monster->Name(), "root_monster(Clone)");
    EXPECT_EQ(monster->Scene(), "WORLD");
    EXPECT_EQ(facade->SceneManager()->GetActiveScene(), "MAIN");
}

TEST_F(Objects, ReadsTheHeightOfTheGroundBelowFromAHundredUp)
{
    EXPECT_EQ(Manager().GetGroundHeightOnTargetPosition({1, 50, 2}), 0);
    Ground("floor", 5);
    // The ray starts at height 100 whatever height is passed in, so a floor at 5 is found even
    // from -30.
    EXPECT_FLOAT_EQ(Manager().GetGroundHeightOnTargetPosition({1, -30, 2}), 5);
    Ground("cloud", 150);
    EXPECT_FLOAT_EQ(Manager().GetGroundHeightOnTargetPosition({1, 0, 2}), 5) << "above the ray's start";
    // The roof at 20 is hit before the floor at 5. Its tag is wrong, and the search does not go on
    // to the floor behind it, so the answer is 0.
    Ground("roof", 20, "Untagged");
    EXPECT_EQ(Manager().GetGroundHeightOnTargetPosition({1, 0, 2}), 0) << "the nearest hit is no ground";
}
