/*
 * Keeps a separate map for each type of value, which Material and MaterialPropertyBlock reach
 * through typed setters and finders. One name may therefore hold a float, a colour and a texture
 * at once, and setting one leaves the others alone.
 */
#pragma once

#include "runtime/graphics/Geometry.h"
#include "runtime/graphics/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Runtime
{

/// Named float, colour and texture values, as materials and property blocks hold them.
class MaterialProperties
{
public:
    void SetFloat(std::string_view name, float value) { Put(m_floats, name, value); }
    std::optional<float> FindFloat(std::string_view name) const { return Get(m_floats, name); }
    void SetColor(std::string_view name, const Color& value) { Put(m_colors, name, value); }
    std::optional<Color> FindColor(std::string_view name) const { return Get(m_colors, name); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) { Put(m_textures, name, std::move(value)); }
    std::shared_ptr<Texture> FindTexture(std::string_view name) const
    {
        // A name never set and a name set to null both read as null, though the second still makes
        // IsEmpty false.
        return Get(m_textures, name).value_or(nullptr);
    }

    bool IsEmpty() const { return m_floats.empty() && m_colors.empty() && m_textures.empty(); }
    void Clear()
    {
        m_floats.clear();
        m_colors.clear();
        m_textures.clear();
    }

private:
    template <class Map, class Value>
    static void Put(Map& map, std::string_view name, Value value)
    {
        // A string key is built only for a new name; replacing a value needs none.
        if (const auto found = map.find(name); found != map.end())
            found->second = std::move(value);
        else
            map.emplace(std::string(name), std::move(value));
    }
    template <class Map>
    static std::optional<typename Map::mapped_type> Get(const Map& map, std::string_view name)
    {
        const auto found = map.find(name);
        if (found == map.end())
            return std::nullopt;
        return found->second;
    }

    // std::less<> lets find compare a string_view with the keys directly; with the default
    // comparator those calls would not compile.
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
};

} // namespace Runtime
