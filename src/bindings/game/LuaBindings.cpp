#include "bindings/Bindings.h"
#include "game/core/SimpleFacade.h"
#include "game/lua/GameLuaManager.h"
#include "game/managers/GameManagers.h"
#include "script/Class.h"

namespace Bindings
{

void BindGameLua(Script::State& state)
{
    Script::Namespace lua(state, "Game");
    lua.Class<Game::SimpleFacade, CorvaneEngine::Facade>("SimpleFacade")
        .Static<&Game::SimpleFacade::Instance>("Instance");
    lua.Class<Game::GameLuaManager, CorvaneEngine::LuaManager>("__LuaManager");
    lua.Class<Game::GameDeviceManager, CorvaneEngine::DeviceManager>("__DeviceManager");
    lua.Class<Game::GameLogManager, CorvaneEngine::LogManager>("__LogManager");
    lua.Class<Game::GameSdkManager, CorvaneEngine::SdkManager>("__SDKManager")
        .Method<&Game::GameSdkManager::StartSDK>("StartSDK")
        .Method<&Game::GameSdkManager::Event>("Event");
    lua.Class<Game::GameGuiManager, CorvaneEngine::GuiManager>("__GuiManager");
    lua.Class<Game::GameSceneManager, CorvaneEngine::SceneManager>("__SceneManager");
    lua.Class<Game::GameObjectManager, CorvaneEngine::ObjectManager>("__ObjectManager");
    lua.Class<Game::GameTouchManager, CorvaneEngine::TouchManager>("__TouchManager");
    lua.Class<Game::GameTimerManager, CorvaneEngine::TimerManager>("__TimerManager");
    lua.Class<Game::GameThreadManager, CorvaneEngine::ThreadManager>("__ThreadManager");
    lua.Class<Game::GameTaskManager, CorvaneEngine::TaskManager>("__TaskManager");
    lua.Class<Game::GameNetworkManager, CorvaneEngine::NetworkManager>("__NetworkManager")
        .Method<&Game::GameNetworkManager::SendRequest>("SendRequest")
        .Method<&Game::GameNetworkManager::SendPostRequest>("SendPostRequest")
        .Method<&Game::GameNetworkManager::UploadPost>("UploadPost");
    lua.Class<Game::GameSoundManager, CorvaneEngine::SoundManager>("__SoundManager");
    lua.Class<Game::GameResourceManager, CorvaneEngine::ResourceManager>("__ResourceManager")
        .Method<&Game::GameResourceManager::LoadTemplates>("LoadTemplates");
    lua.Class<Game::GameDatabaseManager, CorvaneEngine::DatabaseManager>("__DatabaseManager");
    lua.Class<Game::GameDatastreamManager, CorvaneEngine::DatastreamManager>("__DatastreamManager");
}

} // namespace Bindings
