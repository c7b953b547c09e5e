/*
 * Connects the graphics classes to the type registry and maps file extensions to the functions
 * that build assets from their bytes.
 */
#include "runtime/graphics/GraphicsTypes.h"

#include "runtime/graphics/Camera.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/types/TypeRegistry.h"

namespace Runtime
{

void RegisterGraphicsTypes()
{
    auto& registry = TypeRegistry::Instance();
    registry.Register<Renderer, Component>("Runtime");
    registry.Register<MeshRenderer, Renderer>("Runtime");
    registry.Register<SpriteRenderer, Renderer>("Runtime");
    registry.Register<MeshFilter, Component>("Runtime");
    registry.Register<Camera, Component>("Runtime");

    AssetKinds::Register(
        ".shader", [](std::string, std::string bytes) -> std::shared_ptr<Asset> { return Shader::FromJson(bytes); });
    // The file's name becomes the material's name; the shader loader above drops it, since a
    // shader is named by its own text.
    AssetKinds::Register(".mat", [](std::string name, std::string bytes) -> std::shared_ptr<Asset> {
        return Material::FromJson(std::move(name), bytes);
    });
    Shader::RegisterBuiltIns();
}

} // namespace Runtime
