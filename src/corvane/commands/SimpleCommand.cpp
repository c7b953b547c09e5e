/*
 * Gives commands their way to the facade and, through it, to the managers. Each manager accessor
 * goes through `Cached`, which tries the command's own reference first and asks the facade when
 * that no longer locks. A manager registered in place of a destroyed one is therefore found at the
 * next use.
 */
#include "corvane/commands/SimpleCommand.h"

#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"

namespace CorvaneEngine
{

// The pointer kept is weak, so a command does not prolong the facade's life; once it has expired,
// the shared instance is fetched again.
std::shared_ptr<CorvaneEngine::Facade> SimpleCommand::Facade()
{
    if (auto facade = m_facade.lock())
        return facade;
    // Lookup before `::` skips functions, so this `Facade` is the class and not the method being
    // defined.
    auto facade = Facade::SharedInstance();
    m_facade = facade;
    return facade;
}

template <class T, class Accessor>
std::shared_ptr<T> SimpleCommand::Cached(Runtime::Ref<T>& cache, Accessor accessor)
{
    if (auto manager = cache.Lock())
        return manager;
    // `Facade()` is the method above, and `accessor` points to a member function of the class; the
    // temporary pointer keeps the facade alive during the call.
    auto manager = (*Facade().*accessor)();
    // A none answer is stored too; it does not lock next time, so the facade is asked again until
    // the manager exists.
    cache = manager;
    return manager;
}

// clang-format off
std::shared_ptr<CorvaneEngine::DeviceManager> SimpleCommand::DeviceManager() { return Cached(m_deviceManager, &Facade::DeviceManager); }
std::shared_ptr<CorvaneEngine::LogManager> SimpleCommand::LogManager() { return Cached(m_logManager, &Facade::LogManager); }
std::shared_ptr<CorvaneEngine::LuaManager> SimpleCommand::LuaManager() { return Cached(m_luaManager, &Facade::LuaManager); }
std::shared_ptr<CorvaneEngine::GuiManager> SimpleCommand::GuiManager() { return Cached(m_guiManager, &Facade::GuiManager); }
std::shared_ptr<CorvaneEngine::SceneManager> SimpleCommand::SceneManager() { return Cached(m_sceneManager, &Facade::SceneManager); }
std::shared_ptr<CorvaneEngine::ObjectManager> SimpleCommand::ObjectManager() { return Cached(m_objectManager, &Facade::ObjectManager); }
std::shared_ptr<CorvaneEngine::TouchManager> SimpleCommand::TouchManager() { return Cached(m_touchManager, &Facade::TouchManager); }
std::shared_ptr<CorvaneEngine::TimerManager> SimpleCommand::TimerManager() { return Cached(m_timerManager, &Facade::TimerManager); }
std::shared_ptr<CorvaneEngine::ThreadManager> SimpleCommand::ThreadManager() { return Cached(m_threadManager, &Facade::ThreadManager); }
std::shared_ptr<CorvaneEngine::TaskManager> SimpleCommand::TaskManager() { return Cached(m_taskManager, &Facade::TaskManager); }
std::shared_ptr<CorvaneEngine::NetworkManager> SimpleCommand::NetworkManager() { return Cached(m_networkManager, &Facade::NetworkManager); }
std::shared_ptr<CorvaneEngine::SoundManager> SimpleCommand::SoundManager() { return Cached(m_soundManager, &Facade::SoundManager); }
std::shared_ptr<CorvaneEngine::ResourceManager> SimpleCommand::ResourceManager() { return Cached(m_resourceManager, &Facade::ResourceManager); }
std::shared_ptr<CorvaneEngine::DatastreamManager> SimpleCommand::DatastreamManager() { return Cached(m_datastreamManager, &Facade::DatastreamManager); }
std::shared_ptr<CorvaneEngine::DatabaseManager> SimpleCommand::DatabaseManager() { return Cached(m_databaseManager, &Facade::DatabaseManager); }
// clang-format on

CorvaneEngine::LuaManager& SimpleCommand::Lua(const std::shared_ptr<CorvaneEngine::LuaManager>& luaManager)
{
    if (!luaManager)
        throw Base::InvalidStateError("No Lua manager is registered");
    // The reference shares no ownership: the caller's pointer has to outlive it.
    return *luaManager;
}

} // namespace CorvaneEngine
