/*
 * Builds the loose-script path anew on each call, without creating the folder.
 */
#include "game/lua/LuaConst.h"

#include "runtime/Application.h"

namespace Game
{

std::string LuaConst::luaDir()
{
    return Runtime::Application::Current().DataPath() + "/Lua";
}

} // namespace Game
