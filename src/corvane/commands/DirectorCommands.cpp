#include "corvane/commands/DirectorCommands.h"

#include "base/Errors.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Environment.h"
#include "corvane/core/LuaManager.h"
#include "corvane/core/Resource.h"
#include "runtime/io/Log.h"

namespace CorvaneEngine
{

namespace
{

// A packed game whose envconf leaves the bundles closed finds none of its scripts: the failed step says why.
std::string BundleHint(std::string_view error)
{
    if (Environment::LUA_BUNDLE_MODE || error.find("not found") == std::string_view::npos)
        return "";
    return " (the script bundles stay closed while envconf's LuaBundleMode is off)";
}

} // namespace

void DirectorCommand::Execute(IMessage& /*message*/)
{
    const auto luaManager = LuaManager();
    Lua(luaManager).CallFunction(m_function);
}

StartupCommand::StartupCommand() : DirectorCommand(Constant::LUA_FUNCTION_STARTUP) {}

void StartupCommand::Execute(IMessage& /*message*/)
{
    Runtime::Log::Info("start____");
    const auto luaManager = LuaManager();
    auto& lua = Lua(luaManager);
    // Each step's error says which step it was, since all three meet the caller the same way.
    const auto step = [](const char* name, const auto& action) {
        try
        {
            action();
        }
        catch (const std::exception& error)
        {
            throw Base::InvalidStateError(std::string("The scripts could not start: ") + name + " failed" +
                                          BundleHint(error.what()) + ": " + error.what());
        }
    };
    step(Constant::LUA_FILE_CORVANE, [&] { lua.DoRequire(Constant::LUA_FILE_CORVANE); });
    step(Constant::LUA_FILE_MAIN, [&] { lua.DoFile(Constant::LUA_FILE_MAIN); });
    step(Constant::LUA_FUNCTION_STARTUP, [&] { lua.CallFunction(Constant::LUA_FUNCTION_STARTUP); });
    lua.SetScriptsStarted();
    // Whatever the scripts have not required by now comes from the search folders from here on.
    lua.UnloadFrameworkPacket(Resource::RESOURCE_BASE_LIBRARY);
    lua.UnloadFrameworkPacket(Resource::RESOURCE_GAME_LIBRARY);
    lua.UnloadFrameworkPacket(Resource::RESOURCE_DATA_LIBRARY);
    lua.UnloadFrameworkPacket(Resource::RESOURCE_CORVANE_LIBRARY);
    Runtime::Log::Info("start____");
}

ShutdownCommand::ShutdownCommand() : DirectorCommand(Constant::LUA_FUNCTION_SHUTDOWN) {}
FinishLaunchingCommand::FinishLaunchingCommand() : DirectorCommand(Constant::LUA_FUNCTION_FINISH_LAUNCHING) {}
EnterBackgroundCommand::EnterBackgroundCommand() : DirectorCommand(Constant::LUA_FUNCTION_ENTER_BACKGROUND) {}
EnterForegroundCommand::EnterForegroundCommand() : DirectorCommand(Constant::LUA_FUNCTION_ENTER_FOREGROUND) {}
UpdateCommand::UpdateCommand() : DirectorCommand(Constant::LUA_FUNCTION_UPDATE) {}
LateUpdateCommand::LateUpdateCommand() : DirectorCommand(Constant::LUA_FUNCTION_LATE_UPDATE) {}

} // namespace CorvaneEngine
