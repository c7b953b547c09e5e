// The "rapidjson" module: JSON text to Lua values and back.
//
// Tables decoded from objects and arrays carry a metatable whose `__jsontype` says which they were, as do those
// marked by `object()` and `array()`, so that an empty one keeps its kind. An unmarked table is an array when its
// keys are exactly 1..n, and an object otherwise (the empty table too). JSON null is `rapidjson.null`. Integers are
// exact: those beyond 2^53 arrive as int64_t or uint64_t cdata, and such cdata are written as integers.

#include "base/Files.h"
#include "script/Modules.h"
#include "script/RapidJsonCodec.h"

#include <string>

namespace Script
{

namespace
{

// The upvalues of every function of the module: the metatables that mark objects and arrays.
constexpr int objectMarker = 1;
constexpr int arrayMarker = 2;

Detail::JsonOptions ReadOptions(lua_State* L, int index)
{
    Detail::JsonOptions options;
    if (lua_isnoneornil(L, index))
        return options;
    luaL_checktype(L, index, LUA_TTABLE);
    lua_getfield(L, index, "pretty");
    options.pretty = lua_toboolean(L, -1);
    lua_getfield(L, index, "sort_keys");
    options.sortKeys = lua_toboolean(L, -1);
    lua_pop(L, 2);
    return options;
}

int EncodeValue(lua_State* L)
{
    luaL_checkany(L, 1);
    const std::string text = Detail::EncodeJson(L, 1, ReadOptions(L, 2));
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int DecodeText(lua_State* L)
{
    std::size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    return Detail::DecodeJson(L, {text, size}, lua_upvalueindex(objectMarker), lua_upvalueindex(arrayMarker));
}

// A file that cannot be read or written answers nil and a message, as bad text does.
int Failed(lua_State* L, const std::exception& error)
{
    lua_pushnil(L);
    lua_pushstring(L, error.what());
    return 2;
}

int LoadFile(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    std::string text;
    try
    {
        text = Base::ReadFile(path);
    }
    catch (const Base::FileError& error)
    {
        return Failed(L, error);
    }
    return Detail::DecodeJson(L, text, lua_upvalueindex(objectMarker), lua_upvalueindex(arrayMarker));
}

// Written beside the file and renamed over it, so that a crash leaves the old file or the new one.
int DumpFile(lua_State* L)
{
    luaL_checkany(L, 1);
    const char* path = luaL_checkstring(L, 2);
    const std::string text = Detail::EncodeJson(L, 1, ReadOptions(L, 3));
    try
    {
        Base::WriteFileAtomically(path, text);
    }
    catch (const Base::FileError& error)
    {
        return Failed(L, error);
    }
    lua_pushboolean(L, true);
    return 1;
}

// object(t) and array(t) mark `t`, or a new table, and answer it.
template <int Marker>
int Mark(lua_State* L)
{
    if (lua_isnoneornil(L, 1))
    {
        lua_settop(L, 0);
        lua_newtable(L);
    }
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 1);
    lua_pushvalue(L, lua_upvalueindex(Marker));
    lua_setmetatable(L, 1);
    return 1;
}

} // namespace

int OpenRapidJson(lua_State* L)
{
    const luaL_Reg functions[] = {
        {"encode", EncodeValue}, {"decode", DecodeText},         {"load", LoadFile},
        {"dump", DumpFile},      {"object", Mark<objectMarker>}, {"array", Mark<arrayMarker>},
    };
    for (const char* type : {"object", "array"})
    {
        lua_createtable(L, 0, 1);
        lua_pushstring(L, type);
        lua_setfield(L, -2, "__jsontype");
    }
    const int markers = lua_gettop(L) - 1;
    lua_createtable(L, 0, 8);
    for (const luaL_Reg& function : functions)
    {
        lua_pushvalue(L, markers);
        lua_pushvalue(L, markers + 1);
        lua_pushcclosure(L, function.func, 2);
        lua_setfield(L, -2, function.name);
    }
    Detail::PushJsonNull(L);
    lua_setfield(L, -2, "null");
    return 1;
}

} // namespace Script
