/*
 * Stores a bound class's functions in Lua tables, reached through registry references, and words
 * the errors that calls to them raise. The closures made here carry a qualified name as their
 * first upvalue, and the error functions read it back from there. A namespace is a global table,
 * created on first need and then filled field by field.
 */
#include "script/Class.h"

namespace Script
{

namespace Detail
{

namespace
{

int RaiseUnsupported(lua_State* L)
{
    Raise(L, fmt::format("{} is not provided by this runtime", lua_tostring(L, lua_upvalueindex(1))));
}

} // namespace

void RaiseMemberError(lua_State* L, int firstArgument, const std::string& message, int argument)
{
    // For a receiver of class `Game.Child`, an inherited `Game.Parent:Run` becomes
    // `Game.Child:Run`: the cut keeps the last separator and what follows it.
    std::string member = lua_tostring(L, lua_upvalueindex(1));
    // An inherited member is named after the receiver's class, which is the one that the script sees.
    if (const Handle* receiver = firstArgument == 2 ? ToHandle(L, 1) : nullptr)
        member = receiver->cls->qualified + member.substr(member.find_last_of(".:"));
    if (argument == 0)
        Raise(L, fmt::format("{}: {}", member, message));
    if (argument < firstArgument)
        Raise(L, fmt::format("{}: receiver: {}", member, message));
    // Stack positions become the script's own argument numbers: with `firstArgument` 2, position 1
    // is the receiver and position 3 is reported as argument 2.
    Raise(L, fmt::format("{}: argument {}: {}", member, argument - firstArgument + 1, message));
}

void SetMember(lua_State* L, int tableRef, const std::string& name, const std::string& fullName, lua_CFunction function)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushlstring(L, fullName.data(), fullName.size());
    lua_pushcclosure(L, function, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void SetConstructor(lua_State* L, const ClassInfo& cls, lua_CFunction function)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.tableRef);
    // Lua looks up `__call` in the metatable, not in the class table itself, so the class table
    // must already have one.
    lua_getmetatable(L, -1);
    lua_pushlstring(L, cls.qualified.data(), cls.qualified.size());
    lua_pushcclosure(L, function, 1);
    lua_setfield(L, -2, "__call");
    lua_pop(L, 2);
}

// Takes the value on top of the stack and removes it along with the table.
void SetTableField(lua_State* L, int tableRef, const std::string& name)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

ClassInfo& NewBoundClass(lua_State* L, const std::string& space, const std::string& name, const void* key,
                         bool (*isInstance)(Base::Object&), std::initializer_list<const void*> bases)
{
    std::vector<const ClassInfo*> found;
    for (const void* base : bases)
    {
        // All bases are resolved before the class is created, so a missing one throws with nothing
        // registered.
        const ClassInfo* cls = FindClass(L, base);
        if (!cls)
            throw Base::InvalidStateError(fmt::format("the bases of {}.{} must be registered before it", space, name));
        found.push_back(cls);
    }
    return NewClass(L, space, name, key, isInstance, std::move(found));
}

void PushUnsupported(lua_State* L, const std::string& qualified)
{
    // The table stays empty because Lua consults `__index` and `__newindex` only for absent keys.
    lua_newtable(L);
    lua_createtable(L, 0, 3);
    for (const char* event : {"__index", "__newindex", "__call"})
    {
        lua_pushlstring(L, qualified.data(), qualified.size());
        lua_pushcclosure(L, RaiseUnsupported, 1);
        lua_setfield(L, -2, event);
    }
    lua_setmetatable(L, -2);
}

} // namespace Detail

Namespace::Namespace(State& state, std::string name) : m_L(state.Lua()), m_name(std::move(name))
{
    const Detail::StackBalance balance(m_L);
    lua_getfield(m_L, LUA_GLOBALSINDEX, m_name.c_str());
    // An existing table is reused, so several `Namespace` objects can add to the same global.
    const bool exists = lua_istable(m_L, -1);
    lua_pop(m_L, 1);
    if (!exists)
    {
        lua_newtable(m_L);
        lua_setfield(m_L, LUA_GLOBALSINDEX, m_name.c_str());
    }
}

Namespace& Namespace::Unsupported(const std::string& name)
{
    Detail::PushUnsupported(m_L, m_name + "." + name);
    SetField(name);
    return *this;
}

void Namespace::SetField(const std::string& name)
{
    lua_getfield(m_L, LUA_GLOBALSINDEX, m_name.c_str());
    lua_pushlstring(m_L, name.data(), name.size());
    lua_pushvalue(m_L, -3);
    lua_rawset(m_L, -3);
    lua_pop(m_L, 2);
}

} // namespace Script
