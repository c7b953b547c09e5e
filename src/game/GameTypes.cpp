/*
 * Enters the game's component classes in the shared type registry, each with its base class and,
 * where one is given, the name that scenes and scripts use for it. A class whose base also belongs
 * to the game follows that base, and the settings component alone carries a check on one of its
 * fields. No component is created here: the function only describes the types, once the engine
 * layer has registered its own.
 */
#include "game/GameTypes.h"

#include "game/config/GameSetting.h"
#include "game/core/GameController.h"
#include "game/lua/GameLuaManager.h"
#include "game/managers/GameManagers.h"
#include "game/presentation/DayNightController.h"
#include "game/presentation/HurtEffect.h"
#include "game/presentation/PathAgentController.h"
#include "game/presentation/SkillRangeIndicator.h"
#include "game/presentation/UVmove_tile.h"
#include "game/sdk/PelloranSdkManager.h"
#include "runtime/types/TypeRegistry.h"

namespace Game
{

void RegisterTypes()
{
    constexpr const char* module = "Game";
    auto& registry = Runtime::TypeRegistry::Instance();
    // The check receives the object by its general type and casts it by reference, so an object of
    // another class would raise std::bad_cast instead of passing unchecked. An unusable
    // application name raises too, because the data folder takes its name from it.
    registry.Register<GameSetting, Runtime::Component>(module).CheckField(
        "ApplicationName", [](const Base::Object& object) {
            GameSetting::CheckApplicationName(dynamic_cast<const GameSetting&>(object).ApplicationName);
        });
    registry.Register<Engine, Runtime::Component>(module);
    // Engine is the base named here, so its own entry comes first.
    registry.Register<GameController, Engine>(module);
    // Scenes and scripts know the game's managers by these names, which C++ keeps for itself.
    registry.Register<GameDeviceManager, CorvaneEngine::DeviceManager>(module, "__DeviceManager");
    registry.Register<GameLogManager, CorvaneEngine::LogManager>(module, "__LogManager");
    // The engine layer has the name "SdkManager" for its own manager.
    registry.Register<SdkManager, CorvaneEngine::SdkManager>(module, "Game.SdkManager");
    // Unqualified, SdkManager is the game's own class from the entry before, so this type has two
    // SDK manager layers beneath it: the game's and the engine's.
    registry.Register<GameSdkManager, SdkManager>(module, "__SDKManager");
    registry.Register<Pelloran_SDK_Manager, Runtime::Component>(module, "Pelloran_SDK_Manager");
    registry.Register<GameLuaManager, CorvaneEngine::LuaManager>(module, "__LuaManager");
    registry.Register<GameGuiManager, CorvaneEngine::GuiManager>(module, "__GuiManager");
    registry.Register<GameSceneManager, CorvaneEngine::SceneManager>(module, "__SceneManager");
    registry.Register<GameObjectManager, CorvaneEngine::ObjectManager>(module, "__ObjectManager");
    registry.Register<GameTouchManager, CorvaneEngine::TouchManager>(module, "__TouchManager");
    registry.Register<GameTimerManager, CorvaneEngine::TimerManager>(module, "__TimerManager");
    registry.Register<GameThreadManager, CorvaneEngine::ThreadManager>(module, "__ThreadManager");
    registry.Register<GameTaskManager, CorvaneEngine::TaskManager>(module, "__TaskManager");
    registry.Register<GameNetworkManager, CorvaneEngine::NetworkManager>(module, "__NetworkManager");
    registry.Register<GameSoundManager, CorvaneEngine::SoundManager>(module, "__SoundManager");
    registry.Register<GameResourceManager, CorvaneEngine::ResourceManager>(module, "__ResourceManager");
    registry.Register<GameDatabaseManager, CorvaneEngine::DatabaseManager>(module, "__DatabaseManager");
    registry.Register<GameDatastreamManager, CorvaneEngine::DatastreamManager>(module, "__DatastreamManager");
    registry.Register<HurtEffect, Runtime::Component>(module);
    registry.Register<SkillRangeIndicator, Runtime::Component>(module);
    registry.Register<UVmove_tile, Runtime::Component>(module);
    registry.Register<PathAgentController, Runtime::Component>(module);
    registry.Register<DayNightController, Runtime::Component>(module);
}

} // namespace Game
