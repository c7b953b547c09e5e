#include "corvane/commands/DirectorCommands.h"

#include "corvane/core/Constant.h"
#include "corvane/core/LuaManager.h"
#include "corvane/core/Resource.h"
#include "runtime/io/Log.h"

namespace CorvaneEngine
{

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
    lua.DoRequire(Constant::LUA_FILE_CORVANE);
    lua.DoFile(Constant::LUA_FILE_MAIN);
    lua.CallFunction(Constant::LUA_FUNCTION_STARTUP);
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
