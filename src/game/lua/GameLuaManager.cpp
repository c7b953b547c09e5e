/*
 * Hosts the game's Lua state: it wires up the script loaders, runs modules and chunks, and calls
 * Lua functions by dotted name. Startup has to come first; without a state, Require and
 * CallFunction throw InvalidStateError and TryCallFunction returns false. Functions that were
 * looked up stay in a cache that lives and dies with the state. As a script may shut down or
 * restart the host that is running it, CallScope counts the calls under way, and Dispose sets the
 * old state and cache aside until the outermost call has ended.
 */
#include "game/lua/GameLuaManager.h"

#include "base/Files.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Resource.h"
#include "corvane/storage/LogManager.h"
#include "game/lua/LuaConst.h"
#include "runtime/io/Log.h"
#include "script/LuaError.h"
#include "script/Modules.h"
#include "script/State.h"

#include <filesystem>

namespace Game
{

namespace
{

// A module name goes into Lua source as a string literal, whatever it holds.
std::string LuaStringLiteral(std::string_view text)
{
    // A quote or backslash gets a backslash, and a control byte its decimal escape: a newline,
    // byte 10, becomes \010. Bytes from 0x80 up pass unchanged, so UTF-8 names survive.
    std::string literal = "\"";
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            literal += {'\\', c};
        else if (byte < 0x20 || byte == 0x7f)
        {
            // Always three digits, so that a digit behind it is not read as part of it.
            const char escape[] = {'\\', static_cast<char>('0' + byte / 100), static_cast<char>('0' + byte / 10 % 10),
                                   static_cast<char>('0' + byte % 10)};
            literal.append(escape, sizeof escape);
        }
        else
            literal += c;
    }
    return literal + "\"";
}

// Turns "C:\data" into "C:/data/?.lua"; the module name goes where the question mark stands.
std::string ToPackagePath(std::string folder)
{
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    if (!folder.ends_with('/'))
        folder += '/';
    return folder + "?.lua";
}

GameLuaManager::Binder binder = nullptr;

} // namespace

// Read in OpenLibs, so a binder has to be set before Startup; a later one takes effect at the next
// start.
void GameLuaManager::SetBinder(Binder newBinder)
{
    binder = newBinder;
}

GameLuaManager::GameLuaManager() = default;

GameLuaManager::~GameLuaManager() = default;

Script::State& GameLuaManager::State() const
{
    if (!m_luaState)
        throw Base::InvalidStateError("The Lua state is not started");
    return *m_luaState;
}

void GameLuaManager::Startup()
{
    if (m_luaState)
        Dispose(false);
    // Must exist before the search paths and bundles are added to it further down.
    m_luaLoader = std::make_shared<LuaLoader>();
    m_luaState = std::make_shared<Script::State>();
    m_luaFunctionList = std::make_unique<FunctionCache>();
    // Belongs to the state: the new one has no file loader yet, so DoFile must add it again.
    m_fileLoaderAdded = false;
    m_scriptsStarted = false;

    // Scripts come from the package, the data folder and the bundles only, in that order.
    m_luaState->DropPathSearchers();
    OpenLibs();
    InitLuaSearchPath();
    InitLuaBundle();
    // Module "ui.Main" is looked for as "ui/Main"; the file search is asked for at each load and
    // not captured.
    m_luaState->AddLoader([](std::string& name) -> std::optional<std::string> {
        for (char& c : name)
            if (c == '.')
                c = '/';
        return LuaFileSearch::Current().ReadFile(name);
    });
}

void GameLuaManager::OpenLibs()
{
    // The native modules, found by `require` before any loader.
    m_luaState->AddBuiltin("rapidjson", Script::OpenRapidJson);
    m_luaState->AddBuiltin("lpeg", Script::OpenLpeg);
    m_luaState->AddBuiltin("pb", Script::OpenPb);
    m_luaState->AddBuiltin("ffi", Script::OpenFfi);
    if (binder)
        binder(*m_luaState);
}

void GameLuaManager::InitLuaSearchPath()
{
    if (!CorvaneEngine::Environment::DEBUG_MODE)
        m_luaLoader->AddSearchPath(ToPackagePath(CorvaneEngine::Resource::DATA_PATH()), false);
    m_luaLoader->AddSearchPath(ToPackagePath(LuaConst::luaDir()), false);
}

void GameLuaManager::InitLuaBundle()
{
    if (CorvaneEngine::Environment::LUA_BUNDLE_MODE)
        for (const char* bundle :
             {CorvaneEngine::Resource::RESOURCE_CORVANE_LIBRARY, CorvaneEngine::Resource::RESOURCE_DATA_LIBRARY,
              CorvaneEngine::Resource::RESOURCE_GAME_LIBRARY, CorvaneEngine::Resource::RESOURCE_BASE_LIBRARY})
            ImportFrameworkPacket(bundle);
}

void GameLuaManager::Shutdown()
{
    Dispose(false);
}

void GameLuaManager::OnDestroy()
{
    Dispose(true);
    LuaManager::OnDestroy();
}

void GameLuaManager::Dispose(bool disposeLoader)
{
    // A call under way goes on with the state and the cache it started with; they go when it returns.
    if (m_callDepth > 0)
    {
        // Moving leaves m_luaState empty, so a new call made from the running script already finds
        // no state.
        if (m_luaState)
            m_retiredStates.push_back(std::move(m_luaState));
        if (m_luaFunctionList)
            m_retiredCaches.push_back(std::move(m_luaFunctionList));
    }
    // Functions are let go before the state they came from; CallScope keeps the same order.
    m_luaFunctionList.reset();
    // Points into the cache just let go, so it must not outlive it.
    m_handler = nullptr;
    m_luaState.reset();
    m_scriptsStarted = false;
    if (disposeLoader && m_luaLoader)
        m_luaLoader->Dispose();
    m_luaLoader.reset();
}

void GameLuaManager::ImportFrameworkPacket(const std::string& pkgName)
{
    if (!m_luaLoader)
        throw Base::InvalidStateError("The Lua state is not started");
    m_luaLoader->AddFrameworkBundle(pkgName);
}

void GameLuaManager::UnloadFrameworkPacket(const std::string& pkgName)
{
    if (!m_luaLoader)
        throw Base::InvalidStateError("The Lua state is not started");
    m_luaLoader->ClearFrameworkBundle(pkgName);
}

void GameLuaManager::Require(const std::string& module)
{
    // The local copy keeps the state alive if the script shuts the host down while it runs. Errors
    // from the script reach the caller, unlike in CallFunction.
    const auto state = m_luaState;
    if (!state)
        throw Base::InvalidStateError("The Lua state is not started");
    state->Run("require " + LuaStringLiteral(module), "chunk");
}

void GameLuaManager::DoRequire(const std::string& filename)
{
    Require(filename);
}

// Goes through require with the file name as the module name, so a file already loaded into this
// state is not run again.
void GameLuaManager::DoFile(const std::string& filename)
{
    const auto state = m_luaState;
    if (!state)
        throw Base::InvalidStateError("The Lua state is not started");
    // Once a state, so that every call does not add another copy behind the others.
    if (!m_fileLoaderAdded)
    {
        m_fileLoaderAdded = true;
        state->AddLoader([](std::string& name) -> std::optional<std::string> {
            std::error_code error;
            if (!std::filesystem::is_regular_file(name, error))
                return std::nullopt;
            return Base::ReadFile(name);
        });
    }
    Require(filename);
}

void GameLuaManager::DoString(const std::string& chunk)
{
    const auto state = m_luaState;
    if (!state)
        throw Base::InvalidStateError("The Lua state is not started");
    state->Run(chunk, "chunk");
}

// Walks the tables left of the last dot: for "a.b.c" it takes the global table a, its table b and
// then the function c. If b is missing, the exception names "a.b". The state must be started;
// Resolve and TryCallFunction check that first.
std::optional<Script::Function> GameLuaManager::GetFunction(const std::string& functionname) const
{
    const std::string_view name = functionname;
    auto dot = name.find('.');
    if (dot == std::string_view::npos)
        return m_luaState->GetFunction(name);
    auto table = m_luaState->GetTable(name.substr(0, dot));
    for (;;)
    {
        if (!table)
            throw Base::InvalidStateError("The Lua table of " + functionname + " does not exist up to \"" +
                                          std::string(name.substr(0, dot)) + "\"");
        const auto next = name.find('.', dot + 1);
        if (next == std::string_view::npos)
            return table->GetFunction(name.substr(dot + 1));
        table = table->GetTable(name.substr(dot + 1, next - dot - 1));
        dot = next;
    }
}

// The message goes to the log file in either mode; outside GM_MODE the error is otherwise just
// counted.
void GameLuaManager::Report(const std::exception& error) const
{
    const std::string message = error.what();
    if (CorvaneEngine::Environment::GM_MODE)
    {
        const auto [text, traceback] = Runtime::Log::SplitTraceback(message);
        Runtime::Log::Error(text, traceback);
    }
    else
        ++s_unshownErrors;
    // The log file is a witness, not a party: its failure must not turn a caught error into an escaping one.
    try
    {
        if (const auto log = LogManager())
            log->Write(message);
    }
    catch (const std::exception& failure)
    {
        Runtime::Log::Error(std::string("The Lua error could not be written to the log file: ") + failure.what());
    }
}

GameLuaManager::CallScope::CallScope(GameLuaManager& host) : m_host(host)
{
    ++m_host.m_callDepth;
}

GameLuaManager::CallScope::~CallScope()
{
    // Calls nest when Lua calls back into the host, so only the outermost one, whose end brings
    // the count to 0, may free what was set aside.
    if (--m_host.m_callDepth == 0)
    {
        m_host.m_retiredCaches.clear();
        m_host.m_retiredStates.clear();
    }
}

// A function that does not exist is cached as an empty entry, so later calls skip it without
// asking Lua until TryCallFunction replaces the entry or the state is restarted.
const std::optional<Script::Function>& GameLuaManager::Resolve(const std::string& funcname)
{
    if (!m_luaState || !m_luaFunctionList)
        throw Base::InvalidStateError("The Lua state is not started");
    auto& cache = *m_luaFunctionList;
    if (const auto found = cache.find(funcname); found != cache.end())
        return found->second;
    // A missing table raises here, before anything is cached, so that the next call resolves again.
    return cache.emplace(funcname, GetFunction(funcname)).first->second;
}

void GameLuaManager::CallFunction(const std::string& funcname)
{
    // Lua may shut this host down or restart it from inside the call: what the call uses lives until it ends.
    const CallScope scope(*this);
    // Outside the try block: a missing state or table is thrown to the caller, while an error
    // inside the Lua function is reported and goes no further.
    const auto& function = Resolve(funcname);
    if (!function)
        return;
    try
    {
        function->Call();
    }
    catch (const std::exception& error)
    {
        Report(error);
    }
}

// No value means that the function is missing or that it failed; the caller cannot tell which.
std::optional<Base::ValueList> GameLuaManager::CallFunction(const std::string& funcname, const Base::ValueList& args)
{
    const CallScope scope(*this);
    const auto& function = Resolve(funcname);
    if (!function)
        return std::nullopt;
    try
    {
        return function->Call(args);
    }
    catch (const std::exception& error)
    {
        Report(error);
        return std::nullopt;
    }
}

// True means that the function was found and called, even if it raised an error. No state, no
// table or no function gives false.
bool GameLuaManager::TryCallFunction(const std::string& funcname, const Base::ValueList& args)
{
    const CallScope scope(*this);
    if (!m_luaState || !m_luaFunctionList)
        return false;
    auto& cache = *m_luaFunctionList;
    auto found = cache.find(funcname);
    if (found == cache.end() || !found->second)
    {
        // Neither a miss nor a missing table is remembered: the scripts may define the function later.
        std::optional<Script::Function> function;
        try
        {
            function = GetFunction(funcname);
        }
        catch (const Base::InvalidStateError&)
        {
            return false;
        }
        if (!function)
            return false;
        found = cache.insert_or_assign(funcname, std::move(function)).first;
    }
    try
    {
        found->second->Call(args);
    }
    catch (const std::exception& error)
    {
        Report(error);
    }
    return true;
}

void GameLuaManager::CallHandler(const std::string& funcname, std::string_view id, std::int32_t number,
                                 std::string_view text)
{
    const CallScope scope(*this);
    // Remembers the last handler, so repeated calls with one name skip the cache lookup. If
    // Resolve throws, neither member has changed and the pair still fits together.
    if (!m_handler || funcname != m_handlerName)
    {
        m_handler = &Resolve(funcname);
        m_handlerName = funcname;
    }
    // Refers to the cached entry, not to m_handler: a restart from inside the call clears
    // m_handler, while the entry lives on in the retired cache.
    const auto& function = *m_handler;
    if (!function)
        return;
    try
    {
        function->Call(id, number, text);
    }
    catch (const std::exception& error)
    {
        Report(error);
    }
}

void GameLuaManager::Collect()
{
    State().Collect();
}

} // namespace Game
