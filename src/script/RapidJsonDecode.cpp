// Reading JSON text into Lua values, with RapidJSON's iterative reader so that deep text cannot exhaust the C stack.
// Numbers are read as text and converted exactly.

#include "script/RapidJsonCodec.h"
#include "script/Stack.h"

#include <fmt/format.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace Script::Detail
{

namespace
{

// Turns the reader's events into Lua values on the stack. Between events the stack holds, for each
// entry of m_levels, the open table and, inside an object, perhaps a key waiting for its value.
// For {"a":[1]} that is the outer table, "a" and the inner table; 1 goes into the inner one, and
// closing that one stores it under "a". A handler that returns false stops the parse.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder>
{
public:
    Builder(lua_State* L, int objectMarker, int arrayMarker)
        : m_L(L), m_objectMarker(objectMarker), m_arrayMarker(arrayMarker)
    {}

    bool Null()
    {
        PushJsonNull(m_L);
        return Add();
    }
    bool Bool(bool value)
    {
        lua_pushboolean(m_L, value);
        return Add();
    }
    // Numbers come here as raw text because DecodeJson sets kParseNumbersAsStringsFlag; the
    // reader's own conversion to double would lose digits beyond 2^53.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        if (!PushNumber(std::string_view(text, length)))
            return false;
        return Add();
    }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        lua_pushlstring(m_L, text, length);
        return Add();
    }
    bool StartObject() { return Open(false); }
    // Stays on the stack without Add(), since the rawset there takes key and value together. When
    // a key occurs twice, the later value replaces the earlier one.
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        lua_pushlstring(m_L, text, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(true); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    bool TooDeep() const { return m_tooDeep; }

private:
    struct Level
    {
        bool array;
        int count;
    };

    bool PushNumber(std::string_view text)
    {
        // Only plain digits try the integer types: 1e3 and 1.0 go straight to double.
        // 9223372036854775808 overflows the signed try and fits the unsigned one;
        // -9223372036854775809 fits neither and falls through to double.
        const bool integral = text.find_first_of(".eE") == std::string_view::npos;
        if (integral)
        {
            std::int64_t value = 0;
            if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc())
            {
                Detail::PushSigned(m_L, value);
                return true;
            }
            std::uint64_t unsignedValue = 0;
            if (std::from_chars(text.data(), text.data() + text.size(), unsignedValue).ec == std::errc())
            {
                Detail::PushUnsigned(m_L, unsignedValue);
                return true;
            }
        }
        // Beyond 64 bits, or a fraction: the nearest double, as any reader would take it. The reader has refused
        // numbers too big for a double already, so one out of range here is too small: zero.
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range)
            value = text.front() == '-' ? -0.0 : 0.0;
        else if (error != std::errc() || end != text.data() + text.size())
            return false;
        lua_pushnumber(m_L, value);
        return true;
    }

    bool Open(bool array)
    {
        // Tested before the push, so 1000 open containers pass and the next one is refused. The
        // flag is needed because the reader reports every refusal by a handler with the same error
        // code.
        if (m_levels.size() >= jsonDepth)
        {
            m_tooDeep = true;
            return false;
        }
        // Each open level can leave a table and a key on the stack, so deep text outgrows the room
        // Lua grants a C function by default.
        if (!lua_checkstack(m_L, 4))
            luaL_error(m_L, "rapidjson.decode: out of stack space");
        lua_newtable(m_L);
        lua_pushvalue(m_L, array ? m_arrayMarker : m_objectMarker);
        lua_setmetatable(m_L, -2);
        m_levels.push_back({array, 0});
        return true;
    }

    bool Close()
    {
        // The level goes first, so that Add() sees the parent and stores the finished table, now
        // on top, in it.
        m_levels.pop_back();
        return Add();
    }

    // Moves the value on top into the container below it; the outermost value stays.
    bool Add()
    {
        if (m_levels.empty())
            return true;
        // Elements are numbered from 1 by the count raised before the store. A null is a light
        // userdata, not nil, so it fills its place and leaves no hole.
        Level& level = m_levels.back();
        if (level.array)
            lua_rawseti(m_L, -2, ++level.count);
        else
            lua_rawset(m_L, -3);
        return true;
    }

    lua_State* m_L;
    int m_objectMarker;
    int m_arrayMarker;
    std::vector<Level> m_levels;
    bool m_tooDeep = false;
};

} // namespace

int DecodeJson(lua_State* L, std::string_view text, int objectMarker, int arrayMarker)
{
    const int top = lua_gettop(L);
    // The builder uses both indices after pushing values, when an index relative to the top would
    // point elsewhere.
    Builder builder(L, Absolute(L, objectMarker), Absolute(L, arrayMarker));
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
    // Stopping when done leaves the check for trailing text to the code below: for "1 2" the
    // reader stops at offset 1 and the message names offset 2.
    constexpr unsigned flags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag;
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, builder);
    std::string message;
    if (result)
    {
        // Only white space may follow the value.
        const std::size_t end = text.find_first_not_of(" \t\r\n", stream.Tell());
        if (end == std::string_view::npos)
            return 1;
        message = fmt::format("text after the value at offset {}", end);
    }
    else if (builder.TooDeep())
        message = fmt::format("nesting deeper than {} levels at offset {}", jsonDepth, result.Offset());
    else if (result.Code() == rapidjson::kParseErrorTermination)
        message = fmt::format("invalid number at offset {}", result.Offset());
    else
        message = fmt::format("{} at offset {}", rapidjson::GetParseError_En(result.Code()), result.Offset());
    // Drops half-built containers and waiting keys, or the finished value when text followed it,
    // so that just nil and the message are returned.
    lua_settop(L, top);
    lua_pushnil(L);
    lua_pushlstring(L, message.data(), message.size());
    return 2;
}

} // namespace Script::Detail
