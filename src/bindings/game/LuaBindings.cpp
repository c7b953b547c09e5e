#include "bindings/Bindings.h"
#include "game/lua/GameLuaManager.h"
#include "script/Class.h"

namespace Bindings
{

void BindGameLua(Script::State& state)
{
    Script::Namespace lua(state, "Game");
    lua.Class<Game::GameLuaManager, CorvaneEngine::LuaManager>("__LuaManager");
}

} // namespace Bindings
