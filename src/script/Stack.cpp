/*
 * Moves integers, numbers, strings, vectors, colours and rotations between C++ and the Lua stack,
 * and gathers format arguments from it. Pushing leaves one value on top; checking reads a slot
 * without removing it and throws ArgumentMismatch when the type or range is wrong. A 64-bit
 * integer travels as a Lua number where a double is exact, and otherwise as a cdata made and
 * classified by callables in the registry, whose references come from the state's Core. Tables of
 * components are read by one helper, driven by arrays of field names whose order must match that
 * of the floats.
 */
#include "script/Stack.h"

#include <fmt/format.h>

#include <cstring>

namespace Script::Detail
{

// The registry callable answers with an integer that must follow the numbering of CdataKind: 0
// other, 1 int64, 2 uint64. The stack ends as it began.
CdataKind KindOf(lua_State* L, int index)
{
    // The push below shifts relative indices: with -1, the callable itself would be copied instead
    // of the cdata.
    index = Absolute(L, index);
    lua_rawgeti(L, LUA_REGISTRYINDEX, Core::Of(L).cdataKindRef);
    lua_pushvalue(L, index);
    lua_call(L, 1, 1);
    const auto kind = static_cast<CdataKind>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return kind;
}

namespace
{

// T must match the kind that KindOf reported, since sizeof T bytes are copied from the payload
// with no check here.
template <class T>
T ReadCdata(lua_State* L, int index)
{
    T value;
    std::memcpy(&value, lua_topointer(L, index), sizeof value);
    return value;
}

// Calling the type without arguments leaves one new cdata on the stack. typeRef and T must stand
// for the same integer type, because the bytes are copied raw.
template <class T>
void PushCdata(lua_State* L, int typeRef, T value)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, typeRef);
    lua_call(L, 0, 1);
    // The payload of a fresh scalar cdata; writing it is what ffi.new would do with an initialiser.
    std::memcpy(const_cast<void*>(lua_topointer(L, -1)), &value, sizeof value);
}

} // namespace

void Mismatch(lua_State* L, int index, std::string_view expected)
{
    throw ArgumentMismatch(index, fmt::format("{} expected, got {}", expected, TypeName(L, index)));
}

void OutOfRange(int index, std::string_view type)
{
    throw ArgumentMismatch(index, fmt::format("value out of range for {}", type));
}

std::int64_t CheckSigned(lua_State* L, int index, std::int64_t min, std::int64_t max, std::string_view type)
{
    switch (lua_type(L, index))
    {
    case LUA_TNUMBER:
    {
        // The cast cuts toward zero; 2^63 is exact as a double, and NaN fails every comparison.
        const double number = lua_tonumber(L, index);
        // Converting a double outside the int64 range is undefined behaviour, so this test has to
        // come before the cast.
        if (!(number >= -0x1p63 && number < 0x1p63))
            OutOfRange(index, type);
        const auto whole = static_cast<std::int64_t>(number);
        // Compared after the cut: with a range of -128 to 127, 127.9 passes as 127 and 128 is
        // refused.
        if (whole < min || whole > max)
            OutOfRange(index, type);
        return whole;
    }
    case cdataType:
        switch (KindOf(L, index))
        {
        case CdataKind::int64:
            if (const auto value = ReadCdata<std::int64_t>(L, index); value >= min && value <= max)
                return value;
            // OutOfRange does not return, so control cannot run on into the next case.
            OutOfRange(index, type);
        case CdataKind::uint64:
            // Compared as unsigned, because 2^63 cast to signed first would turn negative and slip
            // under max. This relies on max not being negative.
            if (const auto value = ReadCdata<std::uint64_t>(L, index); value <= static_cast<std::uint64_t>(max))
                return static_cast<std::int64_t>(value);
            OutOfRange(index, type);
        case CdataKind::other:
            break;
        }
        break;
    }
    Mismatch(L, index, "number");
}

std::uint64_t CheckUnsigned(lua_State* L, int index, std::uint64_t max, std::string_view type)
{
    switch (lua_type(L, index))
    {
    case LUA_TNUMBER:
    {
        const double number = lua_tonumber(L, index);
        // The bound is -1 rather than 0 because the cast cuts toward zero: -0.5 reads as 0, while
        // -1 is refused. 2^64 is one past the largest uint64.
        if (!(number > -1.0 && number < 0x1p64))
            OutOfRange(index, type);
        const auto whole = static_cast<std::uint64_t>(number);
        if (whole > max)
            OutOfRange(index, type);
        return whole;
    }
    case cdataType:
        switch (KindOf(L, index))
        {
        case CdataKind::int64:
            // The sign is tested before the cast, as -1 would otherwise become 2^64 - 1 and pass
            // when max is the full range.
            if (const auto value = ReadCdata<std::int64_t>(L, index);
                value >= 0 && static_cast<std::uint64_t>(value) <= max)
                return static_cast<std::uint64_t>(value);
            OutOfRange(index, type);
        case CdataKind::uint64:
            if (const auto value = ReadCdata<std::uint64_t>(L, index); value <= max)
                return value;
            OutOfRange(index, type);
        case CdataKind::other:
            break;
        }
        break;
    }
    Mismatch(L, index, "number");
}

void PushSigned(lua_State* L, std::int64_t value)
{
    // Up to 2^53 each whole number has a double of its own. 2^53 + 1 = 9007199254740993 would
    // round to 9007199254740992, so it goes out as cdata.
    constexpr std::int64_t exact = std::int64_t{1} << 53;
    if (value >= -exact && value <= exact)
        lua_pushnumber(L, static_cast<lua_Number>(value));
    else
        PushCdata(L, Core::Of(L).int64TypeRef, value);
}

void PushUnsigned(lua_State* L, std::uint64_t value)
{
    if (value <= std::uint64_t{1} << 53)
        lua_pushnumber(L, static_cast<lua_Number>(value));
    else
        PushCdata(L, Core::Of(L).uint64TypeRef, value);
}

double CheckNumber(lua_State* L, int index)
{
    // lua_tonumber alone would also convert a string of digits; the type test refuses it.
    if (lua_type(L, index) != LUA_TNUMBER)
        Mismatch(L, index, "number");
    return lua_tonumber(L, index);
}

std::string_view CheckString(lua_State* L, int index)
{
    const int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        Mismatch(L, index, "string");
    std::size_t size = 0;
    // A number in the slot is converted to a string in place, so the slot changes type. The view
    // points into Lua's memory and must be copied if it has to outlast that string.
    const char* data = lua_tolstring(L, index, &size);
    return {data, size};
}

std::string ExpectedName(lua_State* L, const void* key, const std::type_info& type)
{
    // A class unknown to this state has no script name, so its C++ type name is used instead.
    if (const ClassInfo* cls = FindClass(L, key))
        return cls->qualified;
    return Base::ClassName(type);
}

} // namespace Script::Detail

namespace Script
{

void Stack<glm::vec3>::Push(lua_State* L, const glm::vec3& value)
{
    lua_createtable(L, 0, 3);
    lua_pushnumber(L, value.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, value.y);
    lua_setfield(L, -2, "y");
    lua_pushnumber(L, value.z);
    lua_setfield(L, -2, "z");
}

namespace
{

// Reads the named number fields of the table at `index` into `values`.
template <std::size_t N>
void ReadFields(lua_State* L, int index, const char* kind, const char* const (&names)[N], float* values)
{
    if (!lua_istable(L, index))
        Detail::Mismatch(L, index, kind);
    index = Detail::Absolute(L, index);
    for (std::size_t i = 0; i < N; ++i)
    {
        lua_getfield(L, index, names[i]);
        // Tested strictly, as lua_tonumber would read a missing field as 0 and accept a numeric
        // string.
        const bool number = lua_type(L, -1) == LUA_TNUMBER;
        values[i] = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        // Thrown only after the pop, so the stack is as it was on entry; earlier fields are
        // already in values.
        if (!number)
            throw ArgumentMismatch(index, fmt::format("{} expected, got a table without a number {}", kind, names[i]));
    }
}

// N follows from the array of names, and values must point to at least that many floats.
template <std::size_t N>
void PushFields(lua_State* L, const char* const (&names)[N], const float* values)
{
    lua_createtable(L, 0, static_cast<int>(N));
    for (std::size_t i = 0; i < N; ++i)
    {
        lua_pushnumber(L, values[i]);
        lua_setfield(L, -2, names[i]);
    }
}

// Vectors pass the address of their x as an array of floats, so these names must keep the order of
// the components in memory.
const char* const vectorFields[] = {"x", "y", "z"};
const char* const planeFields[] = {"x", "y"};
// Maps to x, y, z and w of a glm::vec4, in that order.
const char* const colourFields[] = {"r", "g", "b", "a"};
const char* const rotationFields[] = {"x", "y", "z", "w"};

} // namespace

glm::vec3 Stack<glm::vec3>::Check(lua_State* L, int index)
{
    glm::vec3 vector;
    ReadFields(L, index, "vector", vectorFields, &vector.x);
    return vector;
}

void Stack<glm::vec2>::Push(lua_State* L, const glm::vec2& value)
{
    PushFields(L, planeFields, &value.x);
}

glm::vec2 Stack<glm::vec2>::Check(lua_State* L, int index)
{
    glm::vec2 vector;
    ReadFields(L, index, "two-component vector", planeFields, &vector.x);
    return vector;
}

void Stack<glm::vec4>::Push(lua_State* L, const glm::vec4& value)
{
    PushFields(L, colourFields, &value.x);
}

glm::vec4 Stack<glm::vec4>::Check(lua_State* L, int index)
{
    glm::vec4 colour;
    ReadFields(L, index, "colour", colourFields, &colour.x);
    return colour;
}

void Stack<glm::quat>::Push(lua_State* L, const glm::quat& value)
{
    // Copied by name, so the field order does not depend on how glm lays out a quaternion.
    const float values[] = {value.x, value.y, value.z, value.w};
    PushFields(L, rotationFields, values);
}

glm::quat Stack<glm::quat>::Check(lua_State* L, int index)
{
    float values[4];
    ReadFields(L, index, "rotation", rotationFields, values);
    // The constructor takes w first: the identity rotation is read as {0, 0, 0, 1} and becomes
    // quat(1, 0, 0, 0).
    return glm::quat(values[3], values[0], values[1], values[2]);
}

// index must count from the bottom, since it is compared with the top. With index 2 and four
// values on the stack, slots 2, 3 and 4 are taken; an index past the top gives an empty list.
FormatArguments Stack<FormatArguments>::Check(lua_State* L, int index)
{
    const int top = lua_gettop(L);
    // A table with keys of its own is one argument, formatted as it stands.
    if (index == top && Detail::IsListTable(L, index))
        return {Stack<Base::ValueList>::Check(L, index)};
    FormatArguments arguments;
    for (int at = index; at <= top; ++at)
        arguments.values.push_back(Detail::CheckValue(L, at));
    return arguments;
}

} // namespace Script
