#pragma once

#include "corvane/core/LuaManager.h"
#include "game/lua/LuaLoader.h"
#include "script/Reference.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Script
{
class State;
}

namespace Game
{

/// The game's Lua host (Lua knows it as "__LuaManager", a name C++ keeps for itself): it owns the client's one Lua
/// state, from the start-up pass to the shutdown pass, with the native modules, the search folders and the script
/// bundles, and calls Lua functions by dotted global name for every event of the host.
///
/// Each name is resolved once a state and cached, also when it does not resolve. A Lua error inside a called
/// function is logged and swallowed; an error of `DoRequire`, `DoFile` and `DoString` reaches the caller. Lua may
/// restart or remove the host from inside one of its calls: the state and the host live until that call returns.
class GameLuaManager : public CorvaneEngine::LuaManager
{
public:
    GameLuaManager();
    ~GameLuaManager() override;

    void ImportFrameworkPacket(const std::string& pkgName) override;
    void UnloadFrameworkPacket(const std::string& pkgName) override;
    void DoRequire(const std::string& filename) override;
    void DoFile(const std::string& filename) override;
    void DoString(const std::string& chunk) override;
    void CallFunction(const std::string& funcname) override;
    std::optional<Base::ValueList> CallFunction(const std::string& funcname, const Base::ValueList& args) override;
    /// Keeps the function of the last name it was given until the state changes, so that a run of calls to one
    /// handler resolves it once.
    void CallHandler(const std::string& funcname, std::string_view id, std::int32_t number,
                     std::string_view text) override;
    /// Resolves the name again as long as it finds no function, and caches it once it does.
    bool TryCallFunction(const std::string& funcname, const Base::ValueList& args) override;
    void Collect() override;

    void Startup() override;
    void Shutdown() override;

    /// What Lua sees of the host, declared by the bindings layer above this one: run on every new state, before any
    /// script.
    using Binder = void (*)(Script::State&);
    static void SetBinder(Binder binder);

    /// The state, for the bindings and tests; raises before `Startup` and after `Shutdown`.
    Script::State& State() const;
    LuaLoader* Loader() const { return m_luaLoader.get(); }

    /// How many errors of called functions this process caught without writing them to the engine's log (outside GM
    /// mode), for the player's closing lines.
    static long long UnshownErrors() { return s_unshownErrors; }

protected:
    void OnDestroy() override;

private:
    /// The cached function of a name, or none when the name does not resolve. A missing table on the way raises.
    const std::optional<Script::Function>& Resolve(const std::string& funcname);
    std::optional<Script::Function> GetFunction(const std::string& functionname) const;
    void OpenLibs();
    void InitLuaSearchPath();
    void InitLuaBundle();
    void Report(const std::exception& error) const;
    void Require(const std::string& module);
    void Dispose(bool disposeLoader);

    std::shared_ptr<Script::State> m_luaState;
    std::shared_ptr<LuaLoader> m_luaLoader;
    // Counts the calls under way, so that what a call uses outlives a shutdown from inside it.
    struct CallScope
    {
        explicit CallScope(GameLuaManager& host);
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;
        GameLuaManager& m_host;
    };

    // Its entries stay where they are while it grows, so a call holds its function by reference.
    using FunctionCache = std::unordered_map<std::string, std::optional<Script::Function>>;
    std::unique_ptr<FunctionCache> m_luaFunctionList;
    // The entry of `CallHandler`'s last name in the current cache; none until a call and once the cache has gone.
    std::string m_handlerName;
    const std::optional<Script::Function>* m_handler = nullptr;
    int m_callDepth = 0;
    std::vector<std::shared_ptr<Script::State>> m_retiredStates;
    std::vector<std::unique_ptr<FunctionCache>> m_retiredCaches;
    bool m_fileLoaderAdded = false;
    static inline long long s_unshownErrors = 0;
};

} // namespace Game
