#include "game/GameTypes.h"

#include "game/lua/GameLuaManager.h"
#include "runtime/types/TypeRegistry.h"

namespace Game
{

void RegisterTypes()
{
    constexpr const char* module = "Game";
    auto& registry = Runtime::TypeRegistry::Instance();
    // Scenes and scripts know the Lua host by this name, which C++ keeps for itself.
    registry.Register<GameLuaManager, CorvaneEngine::LuaManager>(module, "__LuaManager");
}

} // namespace Game
