/*
 * Turns material text into a Material and guards texture reads. FromJson parses the text, finds
 * the shader by name and passes each float and colour through the material's setters into its
 * property store. The texture getters check on each read that the stored texture is still alive,
 * so unloading one needs no update of the materials that hold it.
 */
#include "runtime/graphics/Material.h"

#include "base/Errors.h"
#include "base/Json.h"
#include "runtime/types/JsonFields.h"

namespace Runtime
{

namespace
{

// A texture that has been unloaded reads as none, as every unloaded asset does.
std::shared_ptr<Texture> Living(std::shared_ptr<Texture> texture)
{
    return texture && texture->IsAlive() ? std::move(texture) : nullptr;
}

const boost::json::object* MemberObject(const boost::json::object& object, std::string_view name)
{
    // A missing member gives null, which the caller skips, but a member that is a JSON null or a
    // list is an error. The returned pointer lies inside the parsed document, which must outlive
    // it.
    const auto* member = object.if_contains(name);
    if (!member)
        return nullptr;
    if (!member->is_object())
        throw Base::FormatError("The \"" + std::string(name) + "\" of a material is an object");
    return &member->get_object();
}

} // namespace

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : Asset(std::move(name)), m_shader(std::move(shader))
{}

std::shared_ptr<Material> Material::FromJson(std::string name, std::string_view json)
{
    const auto parsed = Base::ParseJson(json);
    const auto* object = parsed.if_object();
    if (!object)
        throw Base::FormatError("A material is an object");
    std::shared_ptr<Shader> shader;
    if (const auto* shaderName = object->if_contains("shader"))
    {
        if (!shaderName->is_string())
            throw Base::FormatError("The shader of a material is named by a text");
        shader = Shader::Find(shaderName->get_string());
    }
    auto material = std::make_shared<Material>(std::move(shader), std::move(name));
    // Errors in the values get the material's name added; those raised above, before the material
    // exists, do not.
    try
    {
        // A member of another name is ignored, so a file cannot set textures.
        if (const auto* floats = MemberObject(*object, "floats"))
            for (const auto& [key, value] : *floats)
                material->SetFloat(key, Runtime::FromJson<float>(value));
        if (const auto* colors = MemberObject(*object, "colors"))
            for (const auto& [key, value] : *colors)
                material->SetColor(key, Runtime::FromJson<Color>(value));
    }
    catch (const Base::FormatError& error)
    {
        throw Base::FormatError("The material " + material->Name() + " cannot be read: " + error.what());
    }
    return material;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
{
    m_properties.SetTexture(name, std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const
{
    return Living(m_properties.FindTexture(name));
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const
{
    return Living(m_properties.FindTexture(name));
}

} // namespace Runtime
