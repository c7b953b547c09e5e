/*
 * Keeps Lua values alive for C++ in slots of the Lua registry, and calls functions and reads table
 * fields through them. Each reference pairs a weak pointer to its interpreter with a plain one,
 * which is followed only while the weak one has not expired. Copies, pushes, calls and reads first
 * pass Open(). Calls and reads then push an error handler, what is to be called and its arguments,
 * and take their results before the stack is restored.
 */
#include "script/Reference.h"

#include "script/LuaError.h"

namespace Script
{

Reference::Reference(lua_State* L, int index)
{
    Detail::Core& core = Detail::Core::Of(L);
    m_core = core.weak_from_this();
    m_held = &core;
    m_identity = lua_topointer(L, index);
    // luaL_ref pops what it stores, so a copy is pushed and the caller's value stays in place.
    lua_pushvalue(L, index);
    m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

Reference::Reference(const Reference& other) : m_core(other.m_core), m_held(other.m_held), m_identity(other.m_identity)
{
    // The copy gets a slot of its own, so releasing either leaves the other valid. From a source
    // that is not open it takes no slot and reads as empty.
    if (Detail::Core* core = other.Open())
    {
        lua_State* L = core->Main();
        lua_rawgeti(L, LUA_REGISTRYINDEX, other.m_ref);
        m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
    }
}

Reference& Reference::operator=(const Reference& other)
{
    if (this != &other)
        *this = Reference(other);
    return *this;
}

// The source gives up its slot number, or both destructors would free the same slot.
Reference::Reference(Reference&& other) noexcept
    : m_core(std::move(other.m_core)),
      m_held(std::exchange(other.m_held, nullptr)),
      m_ref(std::exchange(other.m_ref, LUA_NOREF)),
      m_identity(std::exchange(other.m_identity, nullptr))
{}

Reference& Reference::operator=(Reference&& other) noexcept
{
    if (this != &other)
    {
        // The old slot must be freed before its number is overwritten; the test above keeps a
        // self-move from releasing its own value.
        Release();
        m_core = std::move(other.m_core);
        m_held = std::exchange(other.m_held, nullptr);
        m_ref = std::exchange(other.m_ref, LUA_NOREF);
        m_identity = std::exchange(other.m_identity, nullptr);
    }
    return *this;
}

void Reference::Release()
{
    // A disposed interpreter that is still finishing a call takes the release; a closed one has freed everything.
    if (!m_core.expired() && m_ref != LUA_NOREF)
        luaL_unref(m_held->Main(), LUA_REGISTRYINDEX, m_ref);
    // With the fields cleared, a second release, such as the destructor's, does nothing.
    m_core.reset();
    m_held = nullptr;
    m_ref = LUA_NOREF;
    m_identity = nullptr;
}

bool Reference::IsValid() const
{
    return Open() != nullptr;
}

Detail::Core* Reference::Open() const
{
    // Expiry is tested first, because `m_held` may dangle once the interpreter is gone. LUA_REFNIL
    // is what a held nil gets, so it counts as empty.
    if (m_core.expired() || !m_held->IsOpen() || m_ref == LUA_NOREF || m_ref == LUA_REFNIL)
        return nullptr;
    return m_held;
}

void Reference::Push(lua_State* L) const
{
    Detail::Core* core = Open();
    // A slot number means something only in the registry it came from.
    if (core && core == &Detail::Core::Of(L))
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
    else
        lua_pushnil(L);
}

std::optional<Base::ValueList> Function::Call(const Base::ValueList& arguments) const
{
    Detail::Core* core = Open();
    if (!core)
        return std::nullopt;
    const Detail::Core::CallScope scope(*core);
    lua_State* L = core->Main();
    const int top = lua_gettop(L);
    const Base::ScopeExit restore([L, top] { lua_settop(L, top); });
    // Two more than the arguments, for the handler and the function: 30 arguments ask for 32.
    if (!lua_checkstack(L, static_cast<int>(arguments.size()) + 2))
        throw LuaError("too many arguments for a Lua call");
    const int handler = Detail::PushHandler(*core, L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
    for (const Base::Value& argument : arguments)
        Detail::PushValue(L, argument);
    Detail::ProtectedCall(L, handler, static_cast<int>(arguments.size()), LUA_MULTRET);
    // The results take the place of the function, just above the handler.
    return Detail::Results<Base::ValueList>::Read(L, handler + 1);
}

template <class Held>
std::optional<Held> Table::ReadField(std::string_view name, int type, const char* expected) const
{
    Detail::Core* core = Open();
    if (!core)
        return std::nullopt;
    const Detail::Core::CallScope scope(*core);
    lua_State* L = core->Main();
    const int top = lua_gettop(L);
    const Base::ScopeExit restore([L, top] { lua_settop(L, top); });
    const int handler = Detail::PushHandler(*core, L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, core->indexRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
    lua_pushlstring(L, name.data(), name.size());
    Detail::ProtectedCall(L, handler, 2, 1);
    if (lua_isnil(L, -1))
        return std::nullopt;
    // The type must match exactly: a table with a `__call` metamethod is no function here.
    if (lua_type(L, -1) != type)
        throw Base::CastError(fmt::format("the field {} is a {}, not a {}", name, luaL_typename(L, -1), expected));
    // Takes its own registry slot before the stack is restored, so the value outlives this call.
    return Held(L, -1);
}

std::optional<Table> Table::GetTable(std::string_view name) const
{
    return ReadField<Table>(name, LUA_TTABLE, "table");
}

std::optional<Function> Table::GetFunction(std::string_view name) const
{
    return ReadField<Function>(name, LUA_TFUNCTION, "function");
}

namespace Detail
{

Function CheckFunction(lua_State* L, int index)
{
    // A missing argument or nil gives an empty function, which the conversion to std::function
    // turns into an empty callback.
    if (lua_isnoneornil(L, index))
        return {};
    if (!lua_isfunction(L, index))
        Mismatch(L, index, "function");
    return Function(L, index);
}

Table CheckTable(lua_State* L, int index)
{
    if (lua_isnoneornil(L, index))
        return {};
    if (!lua_istable(L, index))
        Mismatch(L, index, "table");
    return Table(L, index);
}

} // namespace Detail

} // namespace Script
