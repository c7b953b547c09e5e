#pragma once

#include "runtime/assets/Asset.h"
#include "runtime/graphics/Geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime
{

/// A shader, as far as a headless engine needs one: its name and the list of properties that its materials carry.
/// Nothing is compiled or drawn.
///
/// The engine knows every shader that is alive (a few built-in ones, and those that bundles or the built-in resources
/// gave and someone still holds), and `Find` looks them up by name. A ".shader" file is
/// `{"name":"MatCap/Textured","properties":["_MainTex","_FlashAmount"]}`; its name, not the file's, names the shader.
/// Main thread only.
class Shader : public Asset
{
public:
    Shader(std::string name, std::vector<std::string> properties);
    ~Shader() override;

    /// A shader that `Find` knows while it lives.
    static std::shared_ptr<Shader> Create(std::string name, std::vector<std::string> properties);
    /// The same from a ".shader" file. Raises `FormatError` for text of another form.
    static std::shared_ptr<Shader> FromJson(std::string_view json);

    const std::vector<std::string>& Properties() const { return m_properties; }
    /// The property's place in the shader's list, or -1 when the shader has no such property.
    int FindPropertyIndex(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return FindPropertyIndex(name) >= 0; }

    /// The first live shader of that name, built-in shaders first; none when the engine knows no such shader.
    static std::shared_ptr<Shader> Find(std::string_view name);
    /// The same number for the same name for the whole run; never 0 or negative.
    static int PropertyToID(std::string_view name);

    /// Colours that every shader may read, by property name; never set reads as (0, 0, 0, 0).
    static void SetGlobalColor(std::string_view name, const Color& color);
    static Color GetGlobalColor(std::string_view name);

    /// The shaders that every build includes: "Standard", "Unlit/Texture", "Sprites/Default".
    static void RegisterBuiltIns();

private:
    std::vector<std::string> m_properties;
};

} // namespace Runtime
