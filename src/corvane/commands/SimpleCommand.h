#pragma once

#include "base/Object.h"
#include "corvane/core/Controller.h"
#include "runtime/scene/Ref.h"

#include <memory>

namespace CorvaneEngine
{

class Facade;
class DeviceManager;
class LogManager;
class LuaManager;
class GuiManager;
class SceneManager;
class ObjectManager;
class TouchManager;
class TimerManager;
class ThreadManager;
class TaskManager;
class NetworkManager;
class SoundManager;
class ResourceManager;
class DatastreamManager;
class DatabaseManager;

/// The base of every command. It reaches the facade and its managers through accessors that cache what they found
/// and look again once a manager has been destroyed; a manager accessor may answer none.
class SimpleCommand : public Base::Object, public ICommand
{
protected:
    /// The facade kept from its first use; `Facade::SharedInstance()` asserts that one exists.
    std::shared_ptr<CorvaneEngine::Facade> Facade();
    std::shared_ptr<CorvaneEngine::DeviceManager> DeviceManager();
    std::shared_ptr<CorvaneEngine::LogManager> LogManager();
    std::shared_ptr<CorvaneEngine::LuaManager> LuaManager();
    std::shared_ptr<CorvaneEngine::GuiManager> GuiManager();
    std::shared_ptr<CorvaneEngine::SceneManager> SceneManager();
    std::shared_ptr<CorvaneEngine::ObjectManager> ObjectManager();
    std::shared_ptr<CorvaneEngine::TouchManager> TouchManager();
    std::shared_ptr<CorvaneEngine::TimerManager> TimerManager();
    std::shared_ptr<CorvaneEngine::ThreadManager> ThreadManager();
    std::shared_ptr<CorvaneEngine::TaskManager> TaskManager();
    std::shared_ptr<CorvaneEngine::NetworkManager> NetworkManager();
    std::shared_ptr<CorvaneEngine::SoundManager> SoundManager();
    std::shared_ptr<CorvaneEngine::ResourceManager> ResourceManager();
    std::shared_ptr<CorvaneEngine::DatastreamManager> DatastreamManager();
    std::shared_ptr<CorvaneEngine::DatabaseManager> DatabaseManager();

    /// The Lua manager for a call; raises `InvalidStateError` while none is registered.
    static CorvaneEngine::LuaManager& Lua(const std::shared_ptr<CorvaneEngine::LuaManager>& luaManager);

private:
    template <class T, class Accessor>
    std::shared_ptr<T> Cached(Runtime::Ref<T>& cache, Accessor accessor);

    std::weak_ptr<CorvaneEngine::Facade> m_facade;
    Runtime::Ref<CorvaneEngine::DeviceManager> m_deviceManager;
    Runtime::Ref<CorvaneEngine::LogManager> m_logManager;
    Runtime::Ref<CorvaneEngine::LuaManager> m_luaManager;
    Runtime::Ref<CorvaneEngine::GuiManager> m_guiManager;
    Runtime::Ref<CorvaneEngine::SceneManager> m_sceneManager;
    Runtime::Ref<CorvaneEngine::ObjectManager> m_objectManager;
    Runtime::Ref<CorvaneEngine::TouchManager> m_touchManager;
    Runtime::Ref<CorvaneEngine::TimerManager> m_timerManager;
    Runtime::Ref<CorvaneEngine::ThreadManager> m_threadManager;
    Runtime::Ref<CorvaneEngine::TaskManager> m_taskManager;
    Runtime::Ref<CorvaneEngine::NetworkManager> m_networkManager;
    Runtime::Ref<CorvaneEngine::SoundManager> m_soundManager;
    Runtime::Ref<CorvaneEngine::ResourceManager> m_resourceManager;
    Runtime::Ref<CorvaneEngine::DatastreamManager> m_datastreamManager;
    Runtime::Ref<CorvaneEngine::DatabaseManager> m_databaseManager;
};

} // namespace CorvaneEngine
