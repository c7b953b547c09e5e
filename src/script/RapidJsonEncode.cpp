// Writing Lua values as JSON text.

#include "script/Objects.h"
#include "script/RapidJsonCodec.h"
#include "script/Stack.h"

#include <fmt/format.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Script::Detail
{

namespace
{

// What a table says it is: 'a' for an array, 'o' for an object, 0 when it says nothing.
char Marked(lua_State* L, int index)
{
    if (!lua_getmetatable(L, index))
        return 0;
    lua_getfield(L, -1, "__jsontype");
    // The characters belong to Lua, so they are compared before the pop gives up the string.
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
    // Keys in a table are distinct, so n positive whole keys whose largest is n must be 1..n. Keys
    // 1, 2 and 4 give a count of 3 and a largest of 4, hence -1. An empty table gives 0, which
    // lets Table() tell it from a filled array.
    int count = 0;
    lua_Number largest = 0;
    lua_pushnil(L);
    while (lua_next(L, index))
    {
        lua_pop(L, 1);
        // The type is tested first because lua_tonumber would also accept the string "1" as a
        // number.
        if (lua_type(L, -1) != LUA_TNUMBER)
        {
            // Leaving the loop early leaves the key on the stack; lua_next removes it only at the
            // end of the table.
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
    // Starting from zero leaves out zero and negative keys, and the INT_MAX bound keeps the cast
    // in range. Keys 1 and 3 give 3, so the hole at 2 is written as null; keys of other types are
    // passed over.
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

// Walks a value recursively: Value() writes scalars itself and hands tables to Table(), which
// calls Value() for each member. Each call that returns leaves the stack as it found it.
template <class Writer>
class Encoder
{
public:
    Encoder(lua_State* L, Writer& writer, const JsonOptions& options) : m_L(L), m_writer(writer), m_options(options) {}

    // The index must be absolute, since Table() pushes values while still using it. `depth` is the
    // number of tables around the value, 0 for the outermost.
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
            if (IsJsonNull(L, index))
            {
                m_writer.Null();
                return;
            }
            break;
        case LUA_TTABLE:
            Table(index, depth + 1);
            return;
        case cdataType:
            switch (KindOf(L, index))
            {
            case CdataKind::int64:
                m_writer.Int64(CheckSigned(L, index, INT64_MIN, INT64_MAX, "int64"));
                return;
            case CdataKind::uint64:
                m_writer.Uint64(CheckUnsigned(L, index, UINT64_MAX, "uint64"));
                return;
            // This break leaves only the inner switch and the one after it the outer, so other
            // cdata reach Fail() like functions and threads.
            case CdataKind::other:
                break;
            }
            break;
        }
        Fail(fmt::format("a {} cannot be encoded", luaL_typename(L, index)));
    }

private:
    [[noreturn]] void Fail(const std::string& message) { Raise(m_L, "rapidjson.encode: " + message); }

    void Number(double number)
    {
        // RapidJSON's writer would answer false for these and write no value, and its answers are
        // not looked at here.
        if (!std::isfinite(number))
            Fail("NaN and infinity cannot be encoded");
        // Whole numbers are written without a fraction, 3.0 as 3. The bound is 2^63 and is strict,
        // because casting 2^63 itself to int64_t would overflow; such numbers are written as
        // doubles.
        if (number == std::floor(number) && std::fabs(number) < 9223372036854775808.0)
            m_writer.Int64(static_cast<std::int64_t>(number));
        else
            m_writer.Double(number);
    }

    void Table(int index, int depth)
    {
        lua_State* L = m_L;
        // The outermost table arrives with depth 1, so 1000 levels pass, as many as decoding
        // accepts. This also ends the recursion for a table that contains itself.
        if (depth > jsonDepth)
            Fail(fmt::format("nesting deeper than {} levels (is a table inside itself?)", jsonDepth));
        // Asked again at each level, because the tables further out still keep their keys and
        // values on the stack.
        if (!lua_checkstack(L, 6))
            Fail("out of stack space");
        const char marked = Marked(L, index);
        const int length = marked == 'o' ? -1 : ArrayLength(L, index);
        // An empty table becomes [] only when marked as an array; unmarked, its length of 0 makes
        // it {}.
        if (marked == 'a' || (marked == 0 && length > 0))
        {
            const int size = marked == 'a' ? LargestIndex(L, index) : length;
            m_writer.StartArray();
            for (int at = 1; at <= size; ++at)
            {
                // A raw read runs no metamethods, and a hole comes back as nil, which Value()
                // writes as null.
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
            // Pairs each member's text with the place of its original key in the waiting table.
            // The original is needed for the lookup, as text would not find an entry whose key is
            // not a string.
            std::vector<std::pair<std::string, int>> order;
            lua_pushnil(L);
            while (lua_next(L, index))
            {
                lua_pop(L, 1);
                order.emplace_back(MemberName(lua_gettop(L)), static_cast<int>(order.size()) + 1);
                // A copy is stored because rawseti pops it, while lua_next still needs the key to
                // go on.
                lua_pushvalue(L, -1);
                lua_rawseti(L, keys, order.back().second);
            }
            // Orders by bytes, so "a10" comes before "a2"; equal texts fall back to the order in
            // which they were found.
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
                const std::string key = MemberName(lua_gettop(L) - 1);
                m_writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
                Value(lua_gettop(L), depth);
                lua_pop(L, 1);
            }
        }
        m_writer.EndObject();
    }

    // The key at `index` must stay as it is: the callers pass the key that lua_next continues
    // from, and converting it in place would confuse the traversal.
    std::string MemberName(int index)
    {
        if (auto key = KeyText(m_L, index))
            return std::move(*key);
        Fail(fmt::format("a {} cannot be a key", luaL_typename(m_L, index)));
    }

    lua_State* m_L;
    Writer& m_writer;
    // Writer and options are held by reference and must outlive the encoder, as they do in
    // EncodeJson, where it is a temporary.
    const JsonOptions& m_options;
};

} // namespace

std::string EncodeJson(lua_State* L, int index, const JsonOptions& options)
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
    // Copied with its size while the buffer still exists.
    return {buffer.GetString(), buffer.GetSize()};
}

} // namespace Script::Detail
