/*
 * Owns a Lua interpreter through a shared Core and sets up where its require looks for modules.
 * Openers go into package.preload, and host loaders are appended to package.loaders as C closures,
 * each around a std::function kept in a userdata. When require reaches such a closure, RunLoader
 * asks the function for the source and compiles it. Load only compiles: it leaves the chunk on the
 * stack for Run to call.
 */
#include "script/State.h"

#include "script/LuaError.h"

#include <memory>
#include <new>

namespace Script
{

namespace
{

int RunLoader(lua_State* L)
{
    auto& loader = *static_cast<State::Loader*>(lua_touserdata(L, lua_upvalueindex(1)));
    std::string name = luaL_checkstring(L, 1);
    std::optional<std::string> chunk;
    std::string failure;
    try
    {
        // The loader may rewrite name, and the messages and chunk name below use the result. An
        // emptied loader throws std::bad_function_call here, which the handler catches like any
        // other failure.
        chunk = loader(name);
    }
    catch (const std::exception& error)
    {
        failure = error.what();
    }
    if (!failure.empty())
        Detail::Raise(L, "error loading module '" + name + "': " + failure);
    if (!chunk)
    {
        // A searcher that returns a string has not found the module; require adds the text to its
        // final error and tries the next one.
        lua_pushfstring(L, "\n\tno module '%s' from the host's loader", name.c_str());
        return 1;
    }
    const std::string& text = *chunk;
    // The leading @ tells Lua that the chunk name is a file name, which shapes the positions in
    // error messages.
    if (luaL_loadbuffer(L, text.data(), text.size(), ("@" + name).c_str()) != 0)
        Detail::Raise(L, "error loading module '" + name + "': " + lua_tostring(L, -1));
    return 1;
}

// Empties the loader rather than destroying it: while the state closes, another finaliser may still require a
// module, and an empty loader only raises.
int DestroyLoader(lua_State* L)
{
    *static_cast<State::Loader*>(lua_touserdata(L, 1)) = nullptr;
    return 0;
}

// A C function of its own, so that Collect can run the collection, and the finalisers it triggers,
// inside a protected call.
int CollectGarbage(lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

} // namespace

State::State() : m_core(std::make_shared<Detail::Core>()) {}

State::~State()
{
    Detail::Core::Dispose(std::move(m_core));
}

void State::AddBuiltin(const std::string& name, Opener opener)
{
    lua_State* L = m_core->Main();
    const Detail::StackBalance balance(L);
    lua_getfield(L, LUA_GLOBALSINDEX, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, opener);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 2);
}

void State::AddLoader(Loader loader)
{
    lua_State* L = m_core->Main();
    const Detail::StackBalance balance(L);
    lua_getfield(L, LUA_GLOBALSINDEX, "package");
    lua_getfield(L, -1, "loaders");
    // Lua owns this memory and frees it without running a destructor, hence the __gc below. The
    // closure's upvalue keeps the userdata alive.
    new (lua_newuserdata(L, sizeof(Loader))) Loader(std::move(loader));
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, DestroyLoader);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, RunLoader, 1);
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_pop(L, 2);
}

void State::DropPathSearchers()
{
    lua_State* L = m_core->Main();
    const Detail::StackBalance balance(L);
    lua_getfield(L, LUA_GLOBALSINDEX, "package");
    lua_getfield(L, -1, "loaders");
    // The first searcher is the one of package.preload, where the built-in modules are.
    for (auto at = static_cast<int>(lua_objlen(L, -1)); at > 1; --at)
    {
        lua_pushnil(L);
        lua_rawseti(L, -2, at);
    }
    lua_pop(L, 1);
    for (const char* path : {"path", "cpath"})
    {
        lua_pushliteral(L, "");
        lua_setfield(L, -2, path);
    }
    lua_pop(L, 1);
}

Table State::Globals() const
{
    lua_State* L = m_core->Main();
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    Table globals(L, -1);
    lua_pop(L, 1);
    return globals;
}

void State::Collect()
{
    Detail::Core& core = *m_core;
    // Keeps the core alive to the end of this call, even if a finaliser disposes this State.
    const Detail::Core::CallScope scope(core);
    lua_State* L = core.Main();
    const Detail::StackBalance balance(L);
    const int handler = Detail::PushHandler(core, L);
    lua_pushcfunction(L, CollectGarbage);
    Detail::ProtectedCall(L, handler, 0, 0);
    lua_pop(L, 1);
}

void State::Load(Detail::Core& core, std::string_view chunk, std::string_view chunkName)
{
    lua_State* L = core.Main();
    const std::string name(chunkName);
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), name.c_str()) != 0)
    {
        // Copied before the pop, after which Lua may collect the string.
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        throw LuaError(message);
    }
}

} // namespace Script
