#pragma once

#include <string>

namespace Game
{

struct LuaConst
{
    /// The folder of loose script files: the application data folder + "/Lua".
    static std::string luaDir();
};

} // namespace Game
