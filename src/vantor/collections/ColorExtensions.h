/*
 * Makes changed copies of colours and vectors; the arguments are taken by value, so the caller's
 * own stays as it was. The general overloads fill each component left out from the input, and the
 * single-component helpers call them with empty optionals in the places before the one they set.
 */
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <optional>

namespace Vantor
{

/// Copies of colours (red, green, blue, alpha) and vectors with some components replaced.
namespace ColorExtensions
{

inline glm::vec4 Where(glm::vec4 color, std::optional<float> r = {}, std::optional<float> g = {},
                       std::optional<float> b = {}, std::optional<float> a = {})
{
    // Only an empty optional means keep, a zero is a real value: (0.2, 0.4, 0.6, 1) with g = 0
    // gives (0.2, 0, 0.6, 1). Nothing is clamped.
    return {r.value_or(color.r), g.value_or(color.g), b.value_or(color.b), a.value_or(color.a)};
}
inline glm::vec4 WhereR(glm::vec4 color, float r)
{
    return Where(color, r);
}
inline glm::vec4 WhereG(glm::vec4 color, float g)
{
    return Where(color, {}, g);
}
inline glm::vec4 WhereB(glm::vec4 color, float b)
{
    return Where(color, {}, {}, b);
}
inline glm::vec4 WhereA(glm::vec4 color, float a)
{
    return Where(color, {}, {}, {}, a);
}

} // namespace ColorExtensions

namespace TransformExtensions
{

inline glm::vec3 Where(glm::vec3 vector, std::optional<float> x = {}, std::optional<float> y = {},
                       std::optional<float> z = {})
{
    return {x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z)};
}
// Unlike in the three-component overload, x has no default: pass {} to keep it and change y alone.
inline glm::vec2 Where(glm::vec2 vector, std::optional<float> x, std::optional<float> y = {})
{
    return {x.value_or(vector.x), y.value_or(vector.y)};
}
inline glm::vec3 WhereX(glm::vec3 vector, float x)
{
    return Where(vector, x);
}
inline glm::vec3 WhereY(glm::vec3 vector, float y)
{
    return Where(vector, {}, y);
}
inline glm::vec3 WhereZ(glm::vec3 vector, float z)
{
    return Where(vector, {}, {}, z);
}
inline glm::vec2 WhereX(glm::vec2 vector, float x)
{
    return Where(vector, x);
}
inline glm::vec2 WhereY(glm::vec2 vector, float y)
{
    return Where(vector, {}, y);
}

} // namespace TransformExtensions

} // namespace Vantor
