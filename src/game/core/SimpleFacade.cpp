/*
 * Builds the one facade of the process, registers its managers by key and takes them down again.
 * Instance publishes the facade in m_instance once Initialize has succeeded; Destroy empties that
 * pointer and runs Cleanup on what it held. A restart takes two steps: Restartup queues a task
 * through the thread manager, and that task calls RawRestarup, which drives the controller found
 * in the world.
 */
#include "game/core/SimpleFacade.h"

#include "corvane/core/Constant.h"
#include "game/core/GameController.h"
#include "game/lua/GameLuaManager.h"
#include "game/managers/GameManagers.h"
#include "runtime/Application.h"

namespace Game
{

using CorvaneEngine::Constant;

std::shared_ptr<SimpleFacade> SimpleFacade::Instance()
{
    // The check is repeated under the lock because another thread may have published the facade
    // while this one waited. When Initialize fails, m_instance stays empty, so the caller gets
    // null and the next call tries again with a new object.
    if (m_instance)
        return m_instance;
    const std::lock_guard guard(m_locked);
    if (!m_instance)
    {
        // The constructor is protected: made here, and published only once initialised.
        auto facade = std::shared_ptr<SimpleFacade>(new SimpleFacade());
        if (facade->Initialize())
            m_instance = std::move(facade);
    }
    return m_instance;
}

void SimpleFacade::Destroy()
{
    // The exchange empties m_instance first, so a second call finds null and does nothing; the
    // local pointer keeps the facade alive until Cleanup returns.
    if (const auto facade = std::exchange(m_instance, nullptr))
        facade->Cleanup();
}

bool SimpleFacade::Initialize()
{
    if (!Facade::Initialize())
        return false;
    RegisterManager<GameDeviceManager>(Constant::DEVICE_MANAGER);
    RegisterManager<GameLogManager>(Constant::LOG_MANAGER);
    RegisterManager<GameSdkManager>(Constant::SDK_MANAGER);
    RegisterManager<GameLuaManager>(Constant::LUA_MANAGER);
    RegisterManager<GameGuiManager>(Constant::GUI_MANAGER);
    RegisterManager<GameSceneManager>(Constant::SCENE_MANAGER);
    RegisterManager<GameObjectManager>(Constant::OBJECT_MANAGER);
    RegisterManager<GameTouchManager>(Constant::TOUCH_MANAGER);
    RegisterManager<GameTimerManager>(Constant::TIMER_MANAGER);
    RegisterManager<GameThreadManager>(Constant::THREAD_MANAGER);
    RegisterManager<GameTaskManager>(Constant::TASK_MANAGER);
    RegisterManager<GameNetworkManager>(Constant::NETWORK_MANAGER);
    RegisterManager<GameSoundManager>(Constant::SOUND_MANAGER);
    RegisterManager<GameResourceManager>(Constant::RESOURCE_MANAGER);
    RegisterManager<GameDatabaseManager>(Constant::DATABASE_MANAGER);
    RegisterManager<GameDatastreamManager>(Constant::DATASTREAM_MANAGER);
    return true;
}

void SimpleFacade::Cleanup()
{
    // The SDK manager is registered third but removed ninth. A key added to Initialize needs an
    // entry here too, since the loop visits only those listed.
    for (const char* key :
         {Constant::DEVICE_MANAGER, Constant::LOG_MANAGER, Constant::LUA_MANAGER, Constant::GUI_MANAGER,
          Constant::SCENE_MANAGER, Constant::OBJECT_MANAGER, Constant::TOUCH_MANAGER, Constant::TIMER_MANAGER,
          Constant::SDK_MANAGER, Constant::THREAD_MANAGER, Constant::TASK_MANAGER, Constant::NETWORK_MANAGER,
          Constant::SOUND_MANAGER, Constant::RESOURCE_MANAGER, Constant::DATABASE_MANAGER,
          Constant::DATASTREAM_MANAGER})
    {
        // A scene load that replaces the controller's scene has destroyed the root object with the managers on it
        // already: they are cleaned up, and their components go with their object.
        if (const auto manager = GetManager<CorvaneEngine::Manager>(key); manager && !manager->IsAlive())
            manager->Cleanup();
        else
            RemoveManager(key);
    }
    Facade::Cleanup();
}

void SimpleFacade::Restartup()
{
    const auto threads = ThreadManager();
    if (!threads)
        return;
    // The task holds a weak pointer, so a queued restart doesn't keep the facade alive: if it is
    // gone by then, nothing happens.
    threads->QueueOnMainThread(
        [weak = std::weak_ptr<SimpleFacade>(std::static_pointer_cast<SimpleFacade>(Base::Share<Facade>(*this)))] {
            if (const auto facade = weak.lock())
                facade->RawRestarup();
        });
}

void SimpleFacade::RawRestarup()
{
    auto* root = Runtime::Application::Current().GetWorld().Find(Constant::FACADE_GONAME);
    const auto controller = root ? root->GetComponent<GameController>() : nullptr;
    if (!controller)
        return;
    controller->Shutdown();
    controller->Startup();
}

} // namespace Game
