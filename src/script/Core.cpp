/*
 * Creates, finds and closes the interpreter, and keeps the registry references that the binding
 * layer uses. The constructor stores the core's address in the registry, from which `Of` recovers
 * it. Disposal and `CallScope` share a call count that decides when the last owner lets go.
 * References dropped on other threads wait in a locked list until `ReleasePending` frees them.
 */
#include "script/Core.h"

#include "script/LuaError.h"
#include "script/Objects.h"

#include <cassert>
#include <string>
#include <utility>

namespace Script::Detail
{

namespace
{

// The registry slot under which an interpreter finds its core.
const char coreKey = 0;

// Leaves text on top whichever way it goes: the string itself, the result of `__tostring`, or a
// description of the type. Level 1 starts the trace at the function that raised the error.
int Traceback(lua_State* L)
{
    if (!lua_isstring(L, 1) && !luaL_callmeta(L, 1, "__tostring"))
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    luaL_traceback(L, L, lua_tostring(L, -1), 1);
    return 1;
}

// Outside any protected call an error has nowhere to go; rather than let the interpreter end the process, it becomes
// a C++ exception at the place that made the call.
int Panic(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    throw LuaError(message ? message : "Lua error outside a protected call");
}

// Runs a chunk and keeps its single result. The call is unprotected, so an error in it ends in
// `Panic`; chunks that require `ffi` need the libraries opened first.
int Reference(lua_State* L, const char* chunk)
{
    [[maybe_unused]] const int status = luaL_loadstring(L, chunk);
    assert(status == 0);
    lua_call(L, 0, 1);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

} // namespace

Core::Core() : m_main(luaL_newstate())
{
    if (!m_main)
        throw LuaError("the Lua interpreter could not be created");
    lua_State* L = m_main;
    lua_atpanic(L, Panic);
    luaL_openlibs(L);

    lua_pushlightuserdata(L, const_cast<char*>(&coreKey));
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_pushcfunction(L, Traceback);
    tracebackRef = luaL_ref(L, LUA_REGISTRYINDEX);
    indexRef = Reference(L, "return function(t, k) return t[k] end");
    int64TypeRef = Reference(L, "return require('ffi').typeof('int64_t')");
    uint64TypeRef = Reference(L, "return require('ffi').typeof('uint64_t')");
    cdataKindRef = Reference(L, R"(
        local ffi = require('ffi')
        local int64, uint64 = ffi.typeof('int64_t'), ffi.typeof('uint64_t')
        return function(v)
            if ffi.istype(int64, v) then return 1 end
            if ffi.istype(uint64, v) then return 2 end
            return 0
        end)");
    // Weak values let the collector take a userdata that only this cache still refers to.
    objectCacheRef = Reference(L, "return setmetatable({}, {__mode = 'v'})");
    // Methods come straight from a table; the rest goes to `member`, which also checks that the object is alive.
    indexFactoryRef = Reference(L, R"(
        return function(methods, member)
            return function(self, key)
                local method = methods[key]
                if method ~= nil then return method end
                return member(self, key)
            end
        end)");
    rootClass = CreateRootClass(*this);
}

Core::~Core()
{
    lua_close(m_main);
}

void Core::Dispose(std::shared_ptr<Core> owner)
{
    owner->m_open = false;
    // During a call the core holds a share of itself, which keeps it alive until the outermost
    // `CallScope` ends. Otherwise the share goes when this function returns.
    if (owner->m_calls > 0)
        owner->m_closingAfterCalls = std::move(owner);
}

void Core::ReleasePending()
{
    if (!m_releases->any.load(std::memory_order_acquire))
        return;
    std::vector<int> refs;
    {
        // The list is taken and the flag cleared under one lock, so a reference added afterwards
        // sets the flag again and is found next time.
        const std::lock_guard guard(m_releases->lock);
        refs.swap(m_releases->refs);
        m_releases->any.store(false, std::memory_order_relaxed);
    }
    for (const int ref : refs)
        luaL_unref(m_main, LUA_REGISTRYINDEX, ref);
}

Core::CallScope::~CallScope()
{
    // With two nested calls, the inner one lowers the count from 2 to 1 and does nothing. The
    // share is moved out first because destroying the core also destroys the member that held it.
    if (--m_core.m_calls == 0 && m_core.m_closingAfterCalls)
        std::exchange(m_core.m_closingAfterCalls, nullptr).reset(); // closes the interpreter
}

Core& Core::Of(lua_State* L)
{
    // Coroutines share the registry of their main thread, so this works from each of them.
    lua_pushlightuserdata(L, const_cast<char*>(&coreKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* core = static_cast<Core*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *core;
}

void ThrowLuaError(lua_State* L, int handler)
{
    // The text is copied before the stack is cut, since Lua may collect a string that is no longer
    // on it.
    std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error object is not a string)";
    lua_settop(L, handler - 1);
    throw LuaError(message);
}

#ifndef NDEBUG
StackBalance::~StackBalance()
{
    // A scope left by a new exception is not checked, as its later pops never ran.
    if (std::uncaught_exceptions() == m_exceptions)
        assert(lua_gettop(m_L) == m_expected && "a scope left the Lua stack unbalanced");
}
#endif

} // namespace Script::Detail
