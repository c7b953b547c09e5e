#pragma once

#include "runtime/assets/Asset.h"
#include "runtime/graphics/MaterialProperties.h"
#include "runtime/graphics/Shader.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Runtime
{

/// A shader with the values of its properties. A property that was never set reads as 0, black or no texture.
///
/// A ".mat" file is `{"shader":"Standard","floats":{"_Arc":1},"colors":{"_Color":[1,0,0,1]}}`; its shader is looked up
/// by name (`Shader::Find`) when the file is read, and stays none when the engine knows no such shader.
class Material : public Asset
{
public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = "New Material");
    /// A copy with the same shader and values, named as the source.
    Material(const Material& source) = default;

    /// Raises `FormatError` for text of another form.
    static std::shared_ptr<Material> FromJson(std::string name, std::string_view json);

    const std::shared_ptr<Shader>& GetShader() const { return m_shader; }
    void SetShader(std::shared_ptr<Shader> shader) { m_shader = std::move(shader); }
    /// Whether the shader has the property.
    bool HasProperty(std::string_view name) const { return m_shader && m_shader->HasProperty(name); }

    void SetFloat(std::string_view name, float value) { m_properties.SetFloat(name, value); }
    float GetFloat(std::string_view name) const { return m_properties.FindFloat(name).value_or(0.0f); }
    void SetColor(std::string_view name, const Color& value) { m_properties.SetColor(name, value); }
    Color GetColor(std::string_view name) const { return m_properties.FindColor(name).value_or(Color(0, 0, 0, 0)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    /// "_Color"
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& color) { SetColor("_Color", color); }
    /// "_MainTex" and where it is placed on the surface.
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    glm::vec2 MainTextureOffset() const { return m_mainTextureOffset; }
    void SetMainTextureOffset(const glm::vec2& offset) { m_mainTextureOffset = offset; }
    glm::vec2 MainTextureScale() const { return m_mainTextureScale; }
    void SetMainTextureScale(const glm::vec2& scale) { m_mainTextureScale = scale; }

private:
    std::shared_ptr<Shader> m_shader;
    MaterialProperties m_properties;
    glm::vec2 m_mainTextureOffset{0.0f};
    glm::vec2 m_mainTextureScale{1.0f};
};

/// Values that one renderer draws with in place of its materials' own, without copying the materials.
class MaterialPropertyBlock : public Base::Object
{
public:
    void SetFloat(std::string_view name, float value) { m_properties.SetFloat(name, value); }
    float GetFloat(std::string_view name) const { return m_properties.FindFloat(name).value_or(0.0f); }
    void SetColor(std::string_view name, const Color& value) { m_properties.SetColor(name, value); }
    Color GetColor(std::string_view name) const { return m_properties.FindColor(name).value_or(Color(0, 0, 0, 0)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
    {
        m_properties.SetTexture(name, std::move(texture));
    }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool IsEmpty() const { return m_properties.IsEmpty(); }
    void Clear() { m_properties.Clear(); }

    const MaterialProperties& Properties() const { return m_properties; }
    void SetProperties(const MaterialProperties& properties) { m_properties = properties; }

private:
    MaterialProperties m_properties;
};

} // namespace Runtime
