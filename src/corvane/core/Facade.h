#pragma once

#include "base/Object.h"
#include "corvane/core/Controller.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Manager.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/SceneObject.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CorvaneEngine
{

/// The core of the engine layer: the named managers on the scene object "MAIN_CONTROLLER" and the command registry
/// that maps message names to commands. One facade lives per process; the game derives its own and registers the
/// managers in its `Initialize`.
///
/// The passes (`Startup`, `Update`, `LateUpdate`, `Shutdown`, `Dump`) visit the managers in registration order. An
/// error raised by one ends that pass and reaches the caller; the managers after it are visited again next time. A
/// manager registered or removed during a pass ends it with an error at its next step. Main thread only.
class Facade : public Base::Object
{
public:
    /// The registry: the one process-wide `Controller`.
    class SimpleFacadeController : public Controller
    {
    public:
        /// Created, and initialized, on first use.
        static std::shared_ptr<SimpleFacadeController> Instance();
        /// Runs `Cleanup` of the registry, when there is one, and forgets it.
        static void Destroy();

    private:
        static inline std::shared_ptr<SimpleFacadeController> m_instance;
    };

    /// The facade that finished `Initialize`; asserts that there is one.
    static std::shared_ptr<Facade> SharedInstance();
    /// Runs `Cleanup` of the facade, when there is one.
    static void DestroyInstance();

    void Startup();
    void Shutdown();
    /// Restarts the engine in the game's facade; nothing here.
    virtual void Restartup() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void Dump();
    /// Memory is returned as it is released; there is nothing to collect.
    void Collect() {}

    /// Adds a component to the root object; asserts that there is one.
    template <class T>
    std::shared_ptr<T> AddComponent()
    {
        Debugger::Assert(static_cast<bool>(m_rootContainer));
        return m_rootContainer->AddComponent<T>();
    }
    /// Destroys a scene object or a component.
    void RemoveComponent(const std::shared_ptr<Base::Object>& obj);

    // The managers by key. Each reads none once its manager has been removed or has failed to initialize.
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
    std::shared_ptr<CorvaneEngine::SdkManager> SdkManager();
    std::shared_ptr<CorvaneEngine::ResourceManager> ResourceManager();
    std::shared_ptr<CorvaneEngine::DatastreamManager> DatastreamManager();
    std::shared_ptr<CorvaneEngine::DatabaseManager> DatabaseManager();

    // The registry; each asserts that the facade has one.
    void RegisterCommand(const std::string& messageName, const CommandFactory& commandType);
    template <class T>
    void RegisterCommand(const std::string& messageName)
    {
        RegisterCommand(messageName, CommandFactoryOf<T>());
    }
    /// The command class by its name in the type registry, as scripts give it.
    void RegisterCommand(const std::string& messageName, const std::string& commandType);
    void RemoveCommand(const std::string& messageName);
    bool IsCommandExists(const std::string& messageName);
    /// Wraps the name and body in a message without a type and executes it.
    void SendMessageCommand(std::string name, Base::Value body);
    void SendMessageCommand(IMessage& message);

protected:
    Facade() = default;

    /// Asserts that no facade exists, finds "MAIN_CONTROLLER" in the application's world, takes the registry and
    /// becomes the shared instance.
    virtual bool Initialize();
    /// Forgets the instance, the managers and the registry. It removes no manager: the game's facade does that first.
    virtual void Cleanup();

    /// Adds a T to the root object (its `OnLoaded` runs there) and initializes it with this facade. A manager whose
    /// `Initialize` answers false is logged and left on the root object unregistered; the answer is then none.
    template <class T>
    std::shared_ptr<T> RegisterManager(const std::string& key)
    {
        Debugger::Assert(static_cast<bool>(m_rootContainer));
        Debugger::Assert(!FindManager(key), "目标管理器{0}已被注册到容器中，不能重复添加相同的组件！", {key});
        auto manager = m_rootContainer->AddComponent<T>();
        if (!manager->Initialize(Self()))
        {
            Debugger::LogError("目标管理器{0}初始化失败，请检查参数后重新构建该管理器实例！", {key});
            return nullptr;
        }
        Store(key, manager);
        return manager;
    }

    /// The manager under the key, none when the key is free; a manager of another class raises `CastError`.
    template <class T>
    std::shared_ptr<T> GetManager(const std::string& key) const
    {
        const auto manager = FindManager(key);
        if (!manager)
            return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(manager);
        if (!typed)
            throw Base::CastError("The manager " + key + " is no " + Base::ClassName(typeid(T)));
        return typed;
    }

    /// Runs the manager's `Cleanup`, destroys its component and forgets the key.
    void RemoveManager(const std::string& key);
    void CleanupAllManagerCaches();

private:
    std::shared_ptr<Facade> Self();
    std::shared_ptr<Manager> FindManager(const std::string& key) const;
    void Store(const std::string& key, std::shared_ptr<Manager> manager);
    void RetakeValues();
    std::shared_ptr<Controller> RequireController() const;
    template <class Visit>
    void Pass(Visit visit);
    template <class T>
    std::shared_ptr<T> Cached(Runtime::Ref<T>& cache, const char* key);

    static inline std::shared_ptr<Facade> m_instance;

    Runtime::Ref<Runtime::SceneObject> m_rootContainer;
    std::shared_ptr<Controller> m_controller;
    std::vector<std::pair<std::string, std::shared_ptr<Manager>>> m_managerMapping;
    /// What the passes walk; re-taken at every registration and removal.
    // Replaced, never changed, so that a pass holds the list it walks without copying it.
    std::shared_ptr<const std::vector<std::shared_ptr<Manager>>> m_managerValues;
    /// Counts the changes of the managers, so that a pass sees one made under it.
    unsigned m_managerVersion = 0;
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
    Runtime::Ref<CorvaneEngine::SdkManager> m_sdkManager;
    Runtime::Ref<CorvaneEngine::ResourceManager> m_resourceManager;
    Runtime::Ref<CorvaneEngine::DatastreamManager> m_datastreamManager;
    Runtime::Ref<CorvaneEngine::DatabaseManager> m_databaseManager;
};

} // namespace CorvaneEngine
