/*
 * Exercises materials, shaders, textures, meshes and cameras through their public calls, then
 * scene JSON that joins several of them. Materials and textures are handed around as shared
 * pointers, so much of the checking is about who sees a change: a renderer's own copy, the
 * material it came from, or a texture reached through a material. Shader lookup and global colours
 * are static and shared by the tests, while objects and components live in a World that the test
 * makes for itself.
 */
#include "runtime/Application.h"
#include "runtime/graphics/Camera.h"
#include "runtime/graphics/Material.h"
#include "runtime/graphics/Mesh.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/graphics/Shader.h"
#include "runtime/graphics/Texture.h"
#include "runtime/scene/SceneData.h"
#include "runtime/scene/World.h"
#include "runtime/types/RuntimeTypes.h"
#include "support/Paths.h"

#include <boost/json/parse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <string>

namespace
{

// A 2 by 1 image: an opaque red pixel, then a half-transparent blue one.
const std::string
    TwoPixels("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00"
              "\x01\x08\x06\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8"
              "\xcf\xc0\x00\x42\x0d\x00\x0f\x7a\x03\x7e\x77\xe9\x7f\x97\x00\x00\x00\x00\x49\x45\x4e\x44"
              "\xae\x42\x60\x82",
              71);

// Compares by component, so a failure names the axis that is off. The tolerance of 0.001 absorbs
// the float rounding left by rotations and normalising.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

} // namespace

// SharedMaterial returns what is assigned, while Materials and GetMaterial swap in copies owned by
// the renderer, which SharedMaterial returns from then on.
TEST(Graphics, GivesEachRendererItsOwnMaterialCopiesOnFirstAccessAndLeavesTheSharedOnes)
{
    Runtime::World world;
    auto shared = std::make_shared<Runtime::Material>(Runtime::Shader::Find("Standard"), "skin");
    shared->SetFloat("_Arc", 0.5f);
    auto first = world.CreateObject("first")->AddComponent<Runtime::MeshRenderer>();
    auto second = world.CreateObject("second")->AddComponent<Runtime::MeshRenderer>();
    // The null checks that copying keeps empty slots in place: two slots in, two out, the second
    // still null.
    first->SetSharedMaterials({shared, nullptr});
    second->SetSharedMaterial(shared);

    const auto copies = first->Materials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], shared);
    EXPECT_EQ(copies[0]->Name(), "skin (Instance)");
    EXPECT_EQ(copies[0]->GetFloat("_Arc"), 0.5f);
    EXPECT_EQ(copies[1], nullptr);
    // A second call must return the same copy, or values set through the first result would be
    // lost on the next access.
    EXPECT_EQ(first->Materials()[0], copies[0]);
    EXPECT_EQ(first->SharedMaterial(), copies[0]);

    copies[0]->SetFloat("_Arc", 1.0f);
    EXPECT_EQ(shared->GetFloat("_Arc"), 0.5f);
    EXPECT_EQ(second->SharedMaterial(), shared);

    // A copy handed to another renderer is that renderer's shared material, which it copies in turn.
    second->SetSharedMaterial(copies[0]);
    EXPECT_NE(second->GetMaterial(), copies[0]);
}

TEST(Graphics, KeepsAPropertyBlockApartFromTheMaterials)
{
    Runtime::World world;
    auto renderer = world.CreateObject("unit")->AddComponent<Runtime::SpriteRenderer>();
    Runtime::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    block.SetFloat("_FlashAmount", 0.25f);
    block.SetColor("_FlashColor", {1, 0, 0, 1});
    renderer->SetPropertyBlock(block);
    // Clearing the caller's block before reading it back shows that the renderer keeps its own
    // values; a shared block would come back empty.
    block.Clear();
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetFloat("_FlashAmount"), 0.25f);
    EXPECT_EQ(block.GetColor("_FlashColor"), Runtime::Color(1, 0, 0, 1));
    EXPECT_TRUE(renderer->SharedMaterials().empty());
}

TEST(Graphics, FindsLiveShadersByNameAndKeepsGlobalColours)
{
    Runtime::Shader::RegisterBuiltIns();
    EXPECT_NE(Runtime::Shader::Find("Standard"), nullptr);
    EXPECT_EQ(Runtime::Shader::Find("MatCap/Textured"), nullptr);
    {
        // The inner block limits the lifetime of both the shader and the material that uses it, so
        // that the lookup after the closing brace can come back null.
        auto shader =
            Runtime::Shader::FromJson(R"({"name":"MatCap/Textured","properties":["_MainTex","_FlashAmount"]})");
        EXPECT_EQ(Runtime::Shader::Find("MatCap/Textured"), shader);
        // Indices follow the order of the properties array: _MainTex is 0, _FlashAmount is 1, and
        // an undeclared name gives -1.
        EXPECT_EQ(shader->FindPropertyIndex("_FlashAmount"), 1);
        EXPECT_EQ(shader->FindPropertyIndex("_FillPhase"), -1);

        auto material = Runtime::Material::FromJson("hit", R"({"shader":"MatCap/Textured","floats":{"_Arc":0.75},
                                                               "colors":{"_Color":[1,0.5,0,1]}})");
        EXPECT_EQ(material->GetShader(), shader);
        // The shader declares no _Arc, yet the material keeps the value from its JSON.
        EXPECT_EQ(material->GetFloat("_Arc"), 0.75f);
        EXPECT_EQ(material->GetMainColor(), Runtime::Color(1, 0.5f, 0, 1));
        // True through the shader's declaration, as the material's JSON gives no value for it.
        EXPECT_TRUE(material->HasProperty("_FlashAmount"));
    }
    // Nobody holds it any more, so the engine no longer knows it.
    EXPECT_EQ(Runtime::Shader::Find("MatCap/Textured"), nullptr);
    EXPECT_THROW(Runtime::Shader::FromJson(R"({"properties":[]})"), Base::FormatError);
    EXPECT_THROW(Runtime::Material::FromJson("bad", R"({"floats":{"_Arc":"high"}})"), Base::FormatError);

    EXPECT_EQ(Runtime::Shader::PropertyToID("_Tint"), Runtime::Shader::PropertyToID("_Tint"));
    EXPECT_GT(Runtime::Shader::PropertyToID("_Other"), 0);
    // A global colour that was not set reads as zeros, alpha included. This read has to come
    // before SetGlobalColor, because the value is static and stays.
    EXPECT_EQ(Runtime::Shader::GetGlobalColor("_GlobalDayNightTint"), Runtime::Color(0, 0, 0, 0));
    Runtime::Shader::SetGlobalColor("_GlobalDayNightTint", {1, 0.7f, 0.3f, 1});
    EXPECT_EQ(Runtime::Shader::GetGlobalColor("_GlobalDayNightTint"), Runtime::Color(1, 0.7f, 0.3f, 1));
}

TEST(Graphics, DecodesAPngIntoRgbaRowsAndReadsAnUnloadedTextureAsNone)
{
    auto texture = std::make_shared<Runtime::Texture>("two", TwoPixels);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 1);
    // Four bytes per pixel make 8 for this image, and the 128 is the half-transparent alpha.
    EXPECT_EQ(texture->Pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_THROW(Runtime::Texture("broken", "not an image"), Base::FormatError);
    // A header that reads and a body that does not.
    EXPECT_THROW(Runtime::Texture("cut", TwoPixels.substr(0, 40)).Pixels(), Base::FormatError);

    Runtime::Material material(nullptr);
    material.SetMainTexture(texture);
    material.SetMainTextureOffset({0.5f, 0.25f});
    // The wrap mode belongs to the texture, so a change made after the assignment shows through
    // the material.
    texture->SetWrapMode(Runtime::TextureWrapMode::Clamp);
    EXPECT_EQ(material.MainTexture()->WrapMode(), Runtime::TextureWrapMode::Clamp);
    // The test still holds the texture, so the null below comes from unloading it and not from its
    // destruction.
    texture->Unload();
    EXPECT_EQ(material.MainTexture(), nullptr);
}

TEST(Graphics, RecalculatesNormalsAndBoundsAndRefusesBrokenTriangles)
{
    auto mesh = std::make_shared<Runtime::Mesh>("ScriptedMesh");
    // The corners of a unit square, plus a fifth point that no triangle uses.
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {3, 3, 3}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    // For the triangle 0, 1, 2 the edges from vertex 0 are (0, 1, 0) and (1, 1, 0), and their
    // cross product is (0, 0, -1).
    ExpectNear(mesh->Normals()[0], {0, 0, -1});
    // The unused vertex has no face to take a normal from. It stays zero, where normalising a zero
    // sum would give NaN.
    ExpectNear(mesh->Normals()[4], {0, 0, 0});
    ExpectNear(mesh->GetBounds().Min(), {-0.5f, -0.5f, 0});
    // Bounds cover the vertices and not just the triangles, so the unused point counts.
    ExpectNear(mesh->GetBounds().Max(), {3, 3, 3});

    // Two indices are no whole triangle, and 5 is one past the last vertex. A refused call must
    // leave the six earlier indices in place.
    EXPECT_THROW(mesh->SetTriangles({0, 1}), Base::ArgumentError);
    EXPECT_THROW(mesh->SetTriangles({0, 1, 5}), Base::ArgumentError);
    EXPECT_EQ(mesh->Triangles().size(), 6u);
    // Fewer vertices than the triangles name would leave them pointing past the end.
    EXPECT_THROW(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}}), Base::ArgumentError);
    EXPECT_EQ(mesh->Vertices().size(), 5u);
    // Clear has to drop the triangles too, or a single vertex would be refused like the two above.
    mesh->Clear();
    mesh->SetVertices({{0, 0, 0}});

    auto cube = Runtime::Mesh::Create(Runtime::Mesh::Primitive::Cube);
    auto normals = cube->Normals();
    // Getting the shape's own normals back shows that the winding of its triangles agrees with
    // them.
    cube->RecalculateNormals();
    for (std::size_t i = 0; i < normals.size(); ++i)
        ExpectNear(cube->Normals()[i], normals[i]);
    ExpectNear(cube->GetBounds().size, {1, 1, 1});
}

TEST(Graphics, ProjectsScreenPointsIntoTheWorldAndBack)
{
    // The default device is 1080 by 1920 pixels.
    Runtime::World world;
    auto object = world.CreateObject("MainCamera");
    object->SetTag("MainCamera");
    object->SetPosition({0, 10, 0});
    // Turning 90 degrees about x takes forward to -y and up to +z, which is why the top of the
    // screen lies toward +z below.
    object->GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(90, 0, 0))); // looking down
    auto camera = object->AddComponent<Runtime::Camera>([](Runtime::Camera& c) { c.fieldOfView = 90; });
    EXPECT_EQ(Runtime::Camera::Main(world), camera);

    // The centre of the screen, 10 ahead, is the ground below; the top edge is tan(45°) * 10 further along +z.
    ExpectNear(camera->ScreenToWorldPoint({540, 960, 10}), {0, 0, 0});
    ExpectNear(camera->ScreenToWorldPoint({540, 1920, 10}), {0, 0, 10});
    // The field of view is vertical and the width follows from the aspect ratio: 10 * 1080 / 1920
    // = 5.625.
    ExpectNear(camera->ScreenToWorldPoint({1080, 960, 10}), {10 * 1080.0f / 1920.0f, 0, 0});
    const glm::vec3 screen = camera->WorldToScreenPoint({2, 0, -3});
    ExpectNear(camera->ScreenToWorldPoint(screen), {2, 0, -3});

    const Runtime::Ray ray = camera->ScreenPointToRay({540, 1920, 0});
    // The ray starts on the near plane, 0.3 ahead of the camera, where the 45 degree half angle
    // puts the top edge 0.3 off the axis.
    ExpectNear(ray.origin, {0, 10 - 0.3f, 0.3f});
    ExpectNear(ray.direction, glm::normalize(glm::vec3(0, -1, 1)));

    camera->orthographic = true;
    camera->orthographicSize = 11;
    // The orthographic size is half the view's height, so the top edge is 11 from the centre at
    // this depth too; 4 below a height of 10 gives y = 6.
    ExpectNear(camera->ScreenToWorldPoint({540, 1920, 4}), {0, 6, 11});
    ExpectNear(camera->ScreenPointToRay({0, 0, 0}).direction, {0, -1, 0});

    // One bit stands for one layer. Layer 40 lies beyond the bits of a 32-bit mask and has to read
    // as not seen.
    camera->cullingMask = 1 << 3 | 1 << 24;
    EXPECT_TRUE(camera->SeesLayer(24));
    EXPECT_FALSE(camera->SeesLayer(2));
    EXPECT_FALSE(camera->SeesLayer(40));

    camera->SetEnabled(false);
    EXPECT_EQ(Runtime::Camera::Main(world), nullptr);
}

TEST(Graphics, SceneDataNamesBuiltInMaterialsAndShapes)
{
    Testing::TemporaryFolder folder;
    folder.Write("package/app.json", "{}");
    folder.Write("package/resources/materials/skin.mat", R"({"shader":"Standard","floats":{"_Glow":2}})");
    Runtime::Application application({folder / "package", folder / "home"});
    // The JSON names components by class, so the types are registered before it is instantiated.
    Runtime::RegisterTypes();
    const auto roots = Runtime::SceneData::Instantiate(application.GetWorld(),
                                                       boost::json::parse(R"({"objects":[{"name":"crate","components":[
            {"class":"MeshFilter","primitive":"Cube"},
            {"class":"MeshRenderer","materialPaths":["materials/skin","materials/none"]}]}]})"),
                                                       "scenes/MAIN.json");
    const auto renderer = roots.at(0)->GetComponent<Runtime::MeshRenderer>();
    ASSERT_EQ(renderer->SharedMaterials().size(), 2u);
    ASSERT_TRUE(renderer->SharedMaterials()[0]);
    EXPECT_EQ(renderer->SharedMaterials()[0]->GetShader()->Name(), "Standard");
    EXPECT_EQ(renderer->SharedMaterials()[0]->GetFloat("_Glow"), 2.0f);
    // A path that finds nothing keeps its slot as null, so the slots still match the list of
    // paths.
    EXPECT_EQ(renderer->SharedMaterials()[1], nullptr);
    // Six faces of two triangles with three indices each make 36.
    EXPECT_EQ(roots.at(0)->GetComponent<Runtime::MeshFilter>()->SharedMesh()->Triangles().size(), 36u);
}
