#pragma once

// The two halves of the "rapidjson" module, shared by its functions.

#include <lua.hpp>

#include <string>
#include <string_view>

namespace Script::Detail
{

/// Deeper text is refused rather than followed, in both directions; a table inside itself ends here too.
constexpr int jsonDepth = 1000;

/// JSON null, `rapidjson.null`.
inline void PushJsonNull(lua_State* L)
{
    lua_pushlightuserdata(L, nullptr);
}

inline bool IsJsonNull(lua_State* L, int index)
{
    return lua_type(L, index) == LUA_TLIGHTUSERDATA && lua_touserdata(L, index) == nullptr;
}

/// Pushes the value of `text`, or nil and a message, and answers how many values it pushed. Decoded objects and
/// arrays get the metatables at `objectMarker` and `arrayMarker`.
int DecodeJson(lua_State* L, std::string_view text, int objectMarker, int arrayMarker);

struct JsonOptions
{
    bool pretty = false;
    bool sortKeys = false;
};

/// The text of the value at `index`; what JSON cannot hold raises a Lua error.
std::string EncodeJson(lua_State* L, int index, const JsonOptions& options);

} // namespace Script::Detail
