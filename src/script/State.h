#pragma once

#include "script/Reference.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Script
{

/// The opener of a native module, as `require` calls it.
using Opener = int (*)(lua_State*);

/// One Lua interpreter with the standard libraries. Disposing it from inside one of its own calls is allowed: the
/// interpreter goes on until the outermost call returns, and references read as empty from the moment of disposal.
/// Main thread only.
class State
{
public:
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    /// Makes `require(name)` open the module with `opener`, ahead of every loader.
    void AddBuiltin(const std::string& name, Opener opener);

    /// Finds a module's chunk from its name, which it may rewrite (the chunk is then named after the new name).
    /// Nothing means that this loader does not have the module.
    using Loader = std::function<std::optional<std::string>(std::string& name)>;

    /// Appends a loader behind those that `require` already tries.
    void AddLoader(Loader loader);

    /// Leaves `require` only the modules added with `AddBuiltin` and the loaders added with `AddLoader`: the
    /// interpreter's own searchers of `package.path` and `package.cpath` go, and both paths are emptied. Without this
    /// a script or a native library in the working directory or the system's folders, or named by LUA_PATH and
    /// LUA_CPATH, would be found before ours. Call it before adding loaders.
    void DropPathSearchers();

    /// Compiles and runs `chunk`; errors of either kind are thrown as `LuaError`. With a result type, answers the
    /// chunk's first result (a tuple takes several, a `Base::ValueList` all of them).
    template <class R = void>
    R Run(std::string_view chunk, std::string_view chunkName)
    {
        Detail::Core& core = *m_core; // outlives this object if the chunk disposes it, until the scope ends
        const Detail::Core::CallScope scope(core);
        lua_State* L = core.Main();
        const int top = lua_gettop(L);
        const Base::ScopeExit restore([L, top] { lua_settop(L, top); });
        const int handler = Detail::PushHandler(core, L);
        Load(core, chunk, chunkName);
        Detail::ProtectedCall(L, handler, 0, Detail::Results<R>::count);
        return Detail::Results<R>::Read(L, handler + 1);
    }

    /// A global as a function or a table; nil reads as none, another kind of value is a `Base::CastError`.
    std::optional<Function> GetFunction(std::string_view name) const { return Globals().GetFunction(name); }
    std::optional<Table> GetTable(std::string_view name) const { return Globals().GetTable(name); }
    Table Globals() const;

    /// A full garbage collection.
    void Collect();

    /// The interpreter, for the binder and the native modules.
    lua_State* Lua() const { return m_core->Main(); }

private:
    static void Load(Detail::Core& core, std::string_view chunk, std::string_view chunkName);

    std::shared_ptr<Detail::Core> m_core;
};

} // namespace Script
