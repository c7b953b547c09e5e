#include "script/HeldValue.h"
#include "script/Stack.h"

#include <boost/json.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Script::Detail
{

namespace
{

// JSON trees and tables nest; deeper ones, and tables inside themselves, are refused.
constexpr int maximumDepth = 1000;

void Deeper(lua_State* L, int depth)
{
    if (depth > maximumDepth)
        throw Base::FormatError(fmt::format("nesting deeper than {} levels (is a table inside itself?)", maximumDepth));
    if (!lua_checkstack(L, 4))
        throw Base::FormatError("out of Lua stack space");
}

void PushJson(lua_State* L, const boost::json::value& json, int depth)
{
    switch (json.kind())
    {
    case boost::json::kind::null:
        lua_pushnil(L);
        return;
    case boost::json::kind::bool_:
        lua_pushboolean(L, json.get_bool());
        return;
    case boost::json::kind::int64:
        PushSigned(L, json.get_int64());
        return;
    case boost::json::kind::uint64:
        PushUnsigned(L, json.get_uint64());
        return;
    case boost::json::kind::double_:
        lua_pushnumber(L, json.get_double());
        return;
    case boost::json::kind::string:
        lua_pushlstring(L, json.get_string().data(), json.get_string().size());
        return;
    case boost::json::kind::array:
    {
        Deeper(L, depth + 1);
        const auto& array = json.get_array();
        lua_createtable(L, static_cast<int>(array.size()), 1);
        int at = 0;
        for (const auto& element : array)
        {
            PushJson(L, element, depth + 1);
            lua_rawseti(L, -2, ++at);
        }
        lua_pushnumber(L, at);
        lua_setfield(L, -2, "n");
        return;
    }
    case boost::json::kind::object:
        Deeper(L, depth + 1);
        lua_createtable(L, 0, static_cast<int>(json.get_object().size()));
        for (const auto& member : json.get_object())
        {
            lua_pushlstring(L, member.key().data(), member.key().size());
            PushJson(L, member.value(), depth + 1);
            lua_rawset(L, -3);
        }
        return;
    }
}

// The length of a table read as a list: keys exactly 1..n, or integers up to a numeric `n`. -1 otherwise.
int ListLength(lua_State* L, int index)
{
    lua_getfield(L, index, "n");
    const bool counted = lua_type(L, -1) == LUA_TNUMBER;
    const lua_Number declared = lua_tonumber(L, -1);
    lua_pop(L, 1);
    int count = 0;
    lua_Number largest = 0;
    lua_pushnil(L);
    while (lua_next(L, index))
    {
        lua_pop(L, 1);
        if (counted && lua_type(L, -1) == LUA_TSTRING && std::string_view(lua_tostring(L, -1)) == "n")
            continue;
        const lua_Number key = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : 0;
        if (key < 1 || key != std::floor(key) || key > INT32_MAX)
        {
            lua_pop(L, 1);
            return -1;
        }
        largest = std::max(largest, key);
        ++count;
    }
    if (counted)
        return declared >= largest && declared <= INT32_MAX && declared == std::floor(declared)
                   ? static_cast<int>(declared)
                   : -1;
    return largest == count ? count : -1;
}

std::string MemberName(lua_State* L, int index)
{
    if (auto key = KeyText(L, index))
        return std::move(*key);
    throw ArgumentMismatch(index, fmt::format("a {} cannot be a key of a JSON object", luaL_typename(L, index)));
}

boost::json::value ToJson(lua_State* L, int index, int depth);

// The members of a table in the order of their keys, so that the same table always makes the same tree.
boost::json::object ToJsonObject(lua_State* L, int index, int depth)
{
    std::vector<std::pair<std::string, int>> keys;
    lua_newtable(L);
    const int held = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, index))
    {
        lua_pop(L, 1);
        keys.emplace_back(MemberName(L, lua_gettop(L)), static_cast<int>(keys.size()) + 1);
        lua_pushvalue(L, -1);
        lua_rawseti(L, held, keys.back().second);
    }
    std::sort(keys.begin(), keys.end());
    boost::json::object object;
    for (const auto& [key, at] : keys)
    {
        lua_rawgeti(L, held, at);
        lua_rawget(L, index);
        object[key] = ToJson(L, lua_gettop(L), depth);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return object;
}

boost::json::value ToJson(lua_State* L, int index, int depth)
{
    switch (lua_type(L, index))
    {
    case LUA_TNIL:
        return nullptr;
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) != 0;
    case LUA_TNUMBER:
    {
        const double number = lua_tonumber(L, index);
        if (number == std::floor(number) && std::fabs(number) < 0x1p63)
            return static_cast<std::int64_t>(number);
        return number;
    }
    case LUA_TSTRING:
        return boost::json::string(CheckString(L, index));
    case LUA_TTABLE:
    {
        Deeper(L, depth + 1);
        const int length = ListLength(L, index);
        if (length < 0)
            return ToJsonObject(L, index, depth + 1);
        boost::json::array array;
        for (int at = 1; at <= length; ++at)
        {
            lua_rawgeti(L, index, at);
            array.push_back(ToJson(L, lua_gettop(L), depth + 1));
            lua_pop(L, 1);
        }
        return array;
    }
    case cdataType:
        switch (KindOf(L, index))
        {
        case CdataKind::int64:
            return CheckSigned(L, index, INT64_MIN, INT64_MAX, "int64");
        case CdataKind::uint64:
            return CheckUnsigned(L, index, UINT64_MAX, "uint64");
        case CdataKind::other:
            break;
        }
        break;
    }
    throw ArgumentMismatch(index, fmt::format("a {} cannot be held in JSON", TypeName(L, index)));
}

Base::Value ToValue(lua_State* L, int index, int depth);

// A table's plain form: a list when its keys make one, else a JSON object.
Base::Value PlainTable(lua_State* L, int index, int depth)
{
    Deeper(L, depth + 1);
    const int length = ListLength(L, index);
    if (length < 0)
        return boost::json::value(ToJsonObject(L, index, depth + 1));
    Base::ValueList list;
    list.reserve(static_cast<std::size_t>(length));
    for (int at = 1; at <= length; ++at)
    {
        lua_rawgeti(L, index, at);
        list.push_back(ToValue(L, lua_gettop(L), depth + 1));
        lua_pop(L, 1);
    }
    return list;
}

// A script's own value, held as itself: the one that arrived goes back to Lua. Only the outermost value is held; what
// it holds is part of its plain form. A value that has no plain form (a function, a table that holds one, a table
// inside itself) is held without one.
Base::Value Own(lua_State* L, int index, int depth)
{
    if (depth > 0)
        Mismatch(L, index, "a value");
    Base::Value form;
    if (lua_istable(L, index))
    {
        const int top = lua_gettop(L);
        try
        {
            form = PlainTable(L, index, depth);
        }
        catch (const ArgumentMismatch&)
        {
            lua_settop(L, top);
        }
        catch (const Base::FormatError&)
        {
            lua_settop(L, top);
        }
    }
    return std::shared_ptr<const Base::ScriptValue>(std::make_shared<HeldValue>(L, index, std::move(form)));
}

Base::Value ToValue(lua_State* L, int index, int depth)
{
    switch (lua_type(L, index))
    {
    case LUA_TNONE:
    case LUA_TNIL:
        return {};
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) != 0;
    case LUA_TNUMBER:
        return lua_tonumber(L, index);
    case LUA_TSTRING:
        return std::string(CheckString(L, index));
    case LUA_TTABLE:
        return depth == 0 ? Own(L, index, depth) : PlainTable(L, index, depth);
    case LUA_TUSERDATA:
        if (const Handle* handle = ToHandle(L, index))
            return handle->object;
        break;
    case LUA_TLIGHTUSERDATA:
        if (!lua_touserdata(L, index)) // rapidjson.null
            return {};
        break;
    case cdataType:
        switch (KindOf(L, index))
        {
        case CdataKind::int64:
            return CheckSigned(L, index, INT64_MIN, INT64_MAX, "int64");
        case CdataKind::uint64:
            return CheckUnsigned(L, index, UINT64_MAX, "uint64");
        case CdataKind::other:
            break;
        }
        break;
    }
    return Own(L, index, depth);
}

} // namespace

void PushValue(lua_State* L, const Base::Value& value)
{
    // A script's own value goes back as itself; to another interpreter, or once its own has gone, as its plain form.
    if (value.IsScript())
        if (const auto* held = dynamic_cast<const HeldValue*>(value.Script().get()); held && held->Push(L))
            return;
    switch (value.Kind())
    {
    case Base::ValueKind::Script:
        lua_pushnil(L);
        return;
    case Base::ValueKind::None:
        lua_pushnil(L);
        return;
    case Base::ValueKind::Bool:
        lua_pushboolean(L, value.Get<bool>());
        return;
    case Base::ValueKind::Int32:
        lua_pushnumber(L, value.Get<std::int32_t>());
        return;
    case Base::ValueKind::Int64:
        PushSigned(L, value.Get<std::int64_t>());
        return;
    case Base::ValueKind::UInt64:
        PushUnsigned(L, value.Get<std::uint64_t>());
        return;
    case Base::ValueKind::Float:
        lua_pushnumber(L, value.Get<float>());
        return;
    case Base::ValueKind::Double:
        lua_pushnumber(L, value.Get<double>());
        return;
    case Base::ValueKind::Text:
        Stack<std::string>::Push(L, value.Get<std::string>());
        return;
    case Base::ValueKind::Date:
    case Base::ValueKind::Span:
        Stack<std::string>::Push(L, value.ToString());
        return;
    case Base::ValueKind::Enum:
        PushSigned(L, value.Get<Base::EnumValue>().value);
        return;
    case Base::ValueKind::Json:
        PushJson(L, value.Get<boost::json::value>(), 0);
        return;
    case Base::ValueKind::List:
        Stack<Base::ValueList>::Push(L, value.Get<Base::ValueList>());
        return;
    case Base::ValueKind::Object:
        PushObject(L, value.AsObject<Base::Object>());
        return;
    }
}

Base::Value CheckValue(lua_State* L, int index)
{
    return ToValue(L, Absolute(L, index), 0);
}

bool IsListTable(lua_State* L, int index)
{
    return lua_istable(L, index) && ListLength(L, Absolute(L, index)) >= 0;
}

std::optional<std::string> KeyText(lua_State* L, int index)
{
    if (lua_type(L, index) == LUA_TSTRING)
    {
        std::size_t size = 0;
        const char* text = lua_tolstring(L, index, &size);
        return std::string(text, size);
    }
    if (lua_type(L, index) == LUA_TNUMBER)
    {
        const double number = lua_tonumber(L, index);
        if (number == std::floor(number) && std::fabs(number) < 0x1p53)
            return fmt::format("{}", static_cast<std::int64_t>(number));
        return fmt::format("{}", number);
    }
    return std::nullopt;
}

} // namespace Script::Detail
