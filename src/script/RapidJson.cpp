// The "rapidjson" module: JSON text to Lua values and back.
//
// Tables decoded from objects and arrays carry a metatable whose `__jsontype` says which they were, as do those
// marked by `object()` and `array()`, so that an empty one keeps its kind. An unmarked table is an array when its
// keys are exactly 1..n, and an object otherwise (the empty table too). JSON null is `rapidjson.null`. Integers are
// exact: those beyond 2^53 arrive as int64_t or uint64_t cdata, and such cdata are written as integers.

#include "script/Modules.h"
#include "script/Objects.h"
#include "script/Stack.h"

#include <fmt/format.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Script
{

namespace
{

// Deeper text is refused rather than followed, in both directions; a cycle in a table ends here too.
constexpr int maximumDepth = 1000;

// The upvalues of every function of the module.
constexpr int objectMarker = 1;
constexpr int arrayMarker = 2;

void PushNull(lua_State* L)
{
    lua_pushlightuserdata(L, nullptr);
}

bool IsNull(lua_State* L, int index)
{
    return lua_type(L, index) == LUA_TLIGHTUSERDATA && lua_touserdata(L, index) == nullptr;
}

// --- Decoding
// ---------------------------------------------------------------------------------------------------------

class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder>
{
public:
    explicit Builder(lua_State* L) : m_L(L) {}

    bool Null()
    {
        PushNull(m_L);
        return Add();
    }
    bool Bool(bool value)
    {
        lua_pushboolean(m_L, value);
        return Add();
    }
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
        // Beyond 64 bits, or a fraction: the nearest double, as any reader would take it.
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range)
            value = text.front() == '-' ? -HUGE_VAL : HUGE_VAL;
        else if (error != std::errc() || end != text.data() + text.size())
            return false;
        lua_pushnumber(m_L, value);
        return true;
    }

    bool Open(bool array)
    {
        if (m_levels.size() >= maximumDepth)
        {
            m_tooDeep = true;
            return false;
        }
        if (!lua_checkstack(m_L, 4))
            luaL_error(m_L, "rapidjson.decode: out of stack space");
        lua_newtable(m_L);
        lua_pushvalue(m_L, lua_upvalueindex(array ? arrayMarker : objectMarker));
        lua_setmetatable(m_L, -2);
        m_levels.push_back({array, 0});
        return true;
    }

    bool Close()
    {
        m_levels.pop_back();
        return Add();
    }

    // Moves the value on top into the container below it; the outermost value stays.
    bool Add()
    {
        if (m_levels.empty())
            return true;
        Level& level = m_levels.back();
        if (level.array)
            lua_rawseti(m_L, -2, ++level.count);
        else
            lua_rawset(m_L, -3);
        return true;
    }

    lua_State* m_L;
    std::vector<Level> m_levels;
    bool m_tooDeep = false;
};

// Pushes the value of `text`, or nil and a message.
int Decode(lua_State* L, std::string_view text)
{
    const int top = lua_gettop(L);
    Builder builder(L);
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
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
        message = fmt::format("nesting deeper than {} levels at offset {}", maximumDepth, result.Offset());
    else if (result.Code() == rapidjson::kParseErrorTermination)
        message = fmt::format("invalid number at offset {}", result.Offset());
    else
        message = fmt::format("{} at offset {}", rapidjson::GetParseError_En(result.Code()), result.Offset());
    lua_settop(L, top);
    lua_pushnil(L);
    lua_pushlstring(L, message.data(), message.size());
    return 2;
}

// --- Encoding
// ---------------------------------------------------------------------------------------------------------

struct Options
{
    bool pretty = false;
    bool sortKeys = false;
};

Options ReadOptions(lua_State* L, int index)
{
    Options options;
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

// What a table says it is: 'a' for an array, 'o' for an object, 0 when it says nothing.
char Marked(lua_State* L, int index)
{
    if (!lua_getmetatable(L, index))
        return 0;
    lua_getfield(L, -1, "__jsontype");
    const char* type = lua_tostring(L, -1);
    const char kind = type && std::string_view(type) == "array"    ? 'a'
                      : type && std::string_view(type) == "object" ? 'o'
                                                                   : 0;
    lua_pop(L, 2);
    return kind;
}

// The length of a table whose keys are exactly 1..n, or -1.
int ArrayLength(lua_State* L, int index)
{
    int count = 0;
    lua_Number largest = 0;
    lua_pushnil(L);
    while (lua_next(L, index))
    {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TNUMBER)
        {
            lua_pop(L, 1);
            return -1;
        }
        const lua_Number key = lua_tonumber(L, -1);
        if (key < 1 || key != std::floor(key))
        {
            lua_pop(L, 1);
            return -1;
        }
        largest = std::max(largest, key);
        ++count;
    }
    return largest == count ? count : -1;
}

// The largest positive integer key, so that a marked array keeps its trailing holes as nulls.
int LargestIndex(lua_State* L, int index)
{
    lua_Number largest = 0;
    lua_pushnil(L);
    while (lua_next(L, index))
    {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TNUMBER)
            if (const lua_Number key = lua_tonumber(L, -1); key == std::floor(key) && key <= INT_MAX)
                largest = std::max(largest, key);
    }
    return static_cast<int>(largest);
}

template <class Writer>
class Encoder
{
public:
    Encoder(lua_State* L, Writer& writer, const Options& options) : m_L(L), m_writer(writer), m_options(options) {}

    void Value(int index, int depth)
    {
        lua_State* L = m_L;
        switch (lua_type(L, index))
        {
        case LUA_TNIL:
            m_writer.Null();
            return;
        case LUA_TBOOLEAN:
            m_writer.Bool(lua_toboolean(L, index));
            return;
        case LUA_TNUMBER:
            Number(lua_tonumber(L, index));
            return;
        case LUA_TSTRING:
        {
            std::size_t size = 0;
            const char* text = lua_tolstring(L, index, &size);
            m_writer.String(text, static_cast<rapidjson::SizeType>(size));
            return;
        }
        case LUA_TLIGHTUSERDATA:
            if (IsNull(L, index))
            {
                m_writer.Null();
                return;
            }
            break;
        case LUA_TTABLE:
            Table(index, depth + 1);
            return;
        case Detail::cdataType:
            switch (Detail::KindOf(L, index))
            {
            case Detail::CdataKind::int64:
                m_writer.Int64(Detail::CheckSigned(L, index, INT64_MIN, INT64_MAX, "int64"));
                return;
            case Detail::CdataKind::uint64:
                m_writer.Uint64(Detail::CheckUnsigned(L, index, UINT64_MAX, "uint64"));
                return;
            case Detail::CdataKind::other:
                break;
            }
            break;
        }
        Fail(fmt::format("a {} cannot be encoded", luaL_typename(L, index)));
    }

private:
    [[noreturn]] void Fail(const std::string& message) { Detail::Raise(m_L, "rapidjson.encode: " + message); }

    void Number(double number)
    {
        if (!std::isfinite(number))
            Fail("NaN and infinity cannot be encoded");
        if (number == std::floor(number) && std::fabs(number) < 9223372036854775808.0)
            m_writer.Int64(static_cast<std::int64_t>(number));
        else
            m_writer.Double(number);
    }

    void Table(int index, int depth)
    {
        lua_State* L = m_L;
        if (depth > maximumDepth)
            Fail(fmt::format("nesting deeper than {} levels (is a table inside itself?)", maximumDepth));
        if (!lua_checkstack(L, 6))
            Fail("out of stack space");
        const char marked = Marked(L, index);
        const int length = marked == 'o' ? -1 : ArrayLength(L, index);
        if (marked == 'a' || (marked == 0 && length > 0))
        {
            const int size = marked == 'a' ? LargestIndex(L, index) : length;
            m_writer.StartArray();
            for (int at = 1; at <= size; ++at)
            {
                lua_rawgeti(L, index, at);
                Value(lua_gettop(L), depth);
                lua_pop(L, 1);
            }
            m_writer.EndArray();
            return;
        }
        m_writer.StartObject();
        if (m_options.sortKeys)
        {
            // The keys wait in a table of their own while their texts are sorted.
            lua_newtable(L);
            const int keys = lua_gettop(L);
            std::vector<std::pair<std::string, int>> order;
            lua_pushnil(L);
            while (lua_next(L, index))
            {
                lua_pop(L, 1);
                order.emplace_back(KeyText(lua_gettop(L)), static_cast<int>(order.size()) + 1);
                lua_pushvalue(L, -1);
                lua_rawseti(L, keys, order.back().second);
            }
            std::sort(order.begin(), order.end());
            for (const auto& [key, at] : order)
            {
                m_writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
                lua_rawgeti(L, keys, at);
                lua_rawget(L, index);
                Value(lua_gettop(L), depth);
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
        else
        {
            lua_pushnil(L);
            while (lua_next(L, index))
            {
                const std::string key = KeyText(lua_gettop(L) - 1);
                m_writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
                Value(lua_gettop(L), depth);
                lua_pop(L, 1);
            }
        }
        m_writer.EndObject();
    }

    // Keys are strings; numbers are written as their text, which lua_tostring would make of them in place.
    std::string KeyText(int index)
    {
        lua_State* L = m_L;
        if (lua_type(L, index) == LUA_TSTRING)
        {
            std::size_t size = 0;
            const char* text = lua_tolstring(L, index, &size);
            return {text, size};
        }
        if (lua_type(L, index) == LUA_TNUMBER)
        {
            const double number = lua_tonumber(L, index);
            if (number == std::floor(number) && std::fabs(number) < 9007199254740992.0)
                return fmt::format("{}", static_cast<std::int64_t>(number));
            return fmt::format("{}", number);
        }
        Fail(fmt::format("a {} cannot be a key", luaL_typename(L, index)));
    }

    lua_State* m_L;
    Writer& m_writer;
    const Options& m_options;
};

std::string Encode(lua_State* L, int index, const Options& options)
{
    rapidjson::StringBuffer buffer;
    if (options.pretty)
    {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 4);
        Encoder(L, writer, options).Value(index, 0);
    }
    else
    {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        Encoder(L, writer, options).Value(index, 0);
    }
    return {buffer.GetString(), buffer.GetSize()};
}

// --- The module's functions
// --------------------------------------------------------------------------------------------

int EncodeValue(lua_State* L)
{
    luaL_checkany(L, 1);
    const Options options = ReadOptions(L, 2);
    const std::string text = Encode(L, 1, options);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int DecodeText(lua_State* L)
{
    std::size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    return Decode(L, {text, size});
}

int LoadFile(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    if (file)
        content << file.rdbuf();
    if (!file)
    {
        lua_pushnil(L);
        lua_pushfstring(L, "%s cannot be read", path);
        return 2;
    }
    return Decode(L, content.str());
}

int DumpFile(lua_State* L)
{
    luaL_checkany(L, 1);
    const char* path = luaL_checkstring(L, 2);
    const Options options = ReadOptions(L, 3);
    const std::string text = Encode(L, 1, options);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file)
    {
        lua_pushnil(L);
        lua_pushfstring(L, "%s cannot be written", path);
        return 2;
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
    PushNull(L);
    lua_setfield(L, -2, "null");
    return 1;
}

} // namespace Script
