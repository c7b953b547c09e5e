#pragma once

#include "base/Event.h"
#include "base/Value.h"
#include "corvane/core/Manager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CorvaneEngine
{

/// The engine layer's view of the one Lua state (key "LUA_MANAGER"); the game's Lua host implements it.
///
/// `DoRequire`, `DoFile` and `DoString` pass Lua's errors to the caller. `CallFunction` finds the function under a
/// dotted global name: a name whose last part does not resolve is remembered and skipped without a word, a missing
/// table on the way raises to the caller, and an error inside the function is logged and not passed on.
class LuaManager : public Manager
{
public:
    /// Loads one Lua script bundle by file name.
    virtual void ImportFrameworkPacket(const std::string& pkgName) = 0;
    virtual void UnloadFrameworkPacket(const std::string& pkgName) = 0;
    /// Loads a module by name.
    virtual void DoRequire(const std::string& filename) = 0;
    /// Runs a file as a module.
    virtual void DoFile(const std::string& filename) = 0;
    virtual void DoString(const std::string& chunk) = 0;
    virtual void CallFunction(const std::string& funcname) = 0;
    /// The function's results; none when the name does not resolve or the call failed.
    virtual std::optional<Base::ValueList> CallFunction(const std::string& funcname, const Base::ValueList& args) = 0;
    /// `CallFunction` with the arguments (id, number, text) and no results, for a caller that makes many such calls
    /// in a row, as the socket events of a frame are: the texts go to Lua as they stand, without a list of values,
    /// and a host may keep the function that it found for the name from one call to the next.
    virtual void CallHandler(const std::string& funcname, std::string_view id, std::int32_t number,
                             std::string_view text);
    /// A full garbage collection of the state.
    virtual void Collect() = 0;

    /// `CallFunction` with the arguments for a caller that must know whether anything was called: false when the
    /// name does not resolve, a missing table on the way included, and true once the function ran, whether or not it
    /// raised. A name that does not resolve is looked up again on the next call rather than remembered as silent.
    /// This base can tell a miss only from the missing results, so a call that raised counts as one too.
    virtual bool TryCallFunction(const std::string& funcname, const Base::ValueList& args)
    {
        return CallFunction(funcname, args).has_value();
    }

    /// True once the start-up command's "CE.Director.OnStartup" has returned, until the state is shut down.
    bool ScriptsStarted() const { return m_scriptsStarted; }
    /// Called by the start-up command once "CE.Director.OnStartup" has returned; raises `ScriptsStartedEvent`.
    void SetScriptsStarted();
    /// Raised each time the scripts of a Lua host have started.
    static Base::Event<LuaManager&>& ScriptsStartedEvent();

protected:
    bool m_scriptsStarted = false;
};

inline void LuaManager::SetScriptsStarted()
{
    m_scriptsStarted = true;
    ScriptsStartedEvent().Raise(*this);
}

inline Base::Event<LuaManager&>& LuaManager::ScriptsStartedEvent()
{
    static Base::Event<LuaManager&> event;
    return event;
}

inline void LuaManager::CallHandler(const std::string& funcname, std::string_view id, std::int32_t number,
                                    std::string_view text)
{
    CallFunction(funcname, {std::string(id), number, std::string(text)});
}

} // namespace CorvaneEngine
