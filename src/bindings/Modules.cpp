/*
 * Runs the type registration of each layer from Runtime up to Vantor, then passes the address of
 * BindAll to the Lua manager instead of calling it here.
 */
#include "bindings/Modules.h"

#include "bindings/Bindings.h"
#include "corvane/CorvaneTypes.h"
#include "game/GameTypes.h"
#include "game/lua/GameLuaManager.h"
#include "runtime/types/RuntimeTypes.h"
#include "services/ProductAnalytics.h"
#include "vantor/VantorMoreTypes.h"
#include "vantor/VantorTypes.h"

namespace Bindings
{

void RegisterModules()
{
    Runtime::RegisterTypes();
    Services::RegisterTypes();
    CorvaneEngine::RegisterTypes();
    Game::RegisterTypes();
    Vantor::RegisterTypes();
    Vantor::RegisterMoreTypes();
    Game::GameLuaManager::SetBinder(&BindAll);
}

} // namespace Bindings
