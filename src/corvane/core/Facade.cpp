/*
 * Drives the registered managers as one unit and forwards messages to the command registry.
 * `Initialize` binds the root object and the registry and then publishes the instance;
 * registrations build an ordered list, and `Pass` walks a snapshot of that list for each lifecycle
 * call. A version counter, raised with each change of the list, tells a running pass that its
 * snapshot is out of date. The named getters keep cached references beside the list, and `Cleanup`
 * clears both.
 */
#include "corvane/core/Facade.h"

#include "corvane/core/Constant.h"
#include "corvane/core/Managers.h"
#include "runtime/Application.h"

#include <algorithm>

namespace CorvaneEngine
{

std::shared_ptr<Facade::SimpleFacadeController> Facade::SimpleFacadeController::Instance()
{
    const std::lock_guard guard(Lock());
    if (!m_instance)
    {
        auto controller = std::make_shared<SimpleFacadeController>();
        // A controller whose `Initialize` answers false is not kept: the caller gets null, and the
        // next call tries again with a new one.
        if (controller->Initialize())
            m_instance = std::move(controller);
    }
    return m_instance;
}

void Facade::SimpleFacadeController::Destroy()
{
    const std::lock_guard guard(Lock());
    // Taken out of the static before its `Cleanup`, so the next `Instance` builds a fresh
    // registry. The old one loses its table even where somebody still holds it, and using it then
    // raises an error.
    if (const auto controller = std::exchange(m_instance, nullptr))
        controller->Cleanup();
}

std::shared_ptr<Facade> Facade::SharedInstance()
{
    Debugger::Assert(m_instance != nullptr);
    return m_instance;
}

void Facade::DestroyInstance()
{
    // The local copy keeps the facade alive while its own `Cleanup` resets the static pointer.
    if (const auto facade = m_instance)
        facade->Cleanup();
}

std::shared_ptr<Facade> Facade::Self()
{
    // The facade must already be owned by a shared pointer, so this cannot be called from a
    // constructor.
    return std::static_pointer_cast<Facade>(shared_from_this());
}

bool Facade::Initialize()
{
    Debugger::Assert(m_instance == nullptr);
    auto* root = Runtime::Application::Current().GetWorld().Find(Constant::FACADE_GONAME);
    Debugger::Assert(root != nullptr, "管理器场景组件根节点载体容器‘{0}’不能为空！", {Constant::FACADE_GONAME});
    m_rootContainer = root;
    m_controller = SimpleFacadeController::Instance();
    // Published last, so that a failed assert above leaves no half-built facade for
    // `SharedInstance` to hand out.
    m_instance = Self();
    return true;
}

void Facade::Cleanup()
{
    // A facade that is not the shared one leaves the pointer alone. The reset comes first, so
    // `SharedInstance` already fails while the rest is torn down. It may drop the last reference
    // to this object, so the caller must hold one of its own.
    if (m_instance.get() == this)
        m_instance.reset();
    CleanupAllManagerCaches();
    SimpleFacadeController::Destroy();
    m_controller.reset();
    m_rootContainer.Reset();
}

void Facade::CleanupAllManagerCaches()
{
    m_deviceManager.Reset();
    m_logManager.Reset();
    m_luaManager.Reset();
    m_guiManager.Reset();
    m_sceneManager.Reset();
    m_objectManager.Reset();
    m_touchManager.Reset();
    m_timerManager.Reset();
    m_threadManager.Reset();
    m_taskManager.Reset();
    m_networkManager.Reset();
    m_soundManager.Reset();
    m_sdkManager.Reset();
    m_resourceManager.Reset();
    m_datastreamManager.Reset();
    m_databaseManager.Reset();
    m_managerMapping.clear();
    // Without a snapshot a later pass returns at once. A pass that is still running holds its own
    // copy and stops at the raised version.
    m_managerValues.reset();
    ++m_managerVersion;
}

std::shared_ptr<Manager> Facade::FindManager(const std::string& key) const
{
    // A linear search, because the vector keeps the registration order that the passes follow.
    const auto found = std::find_if(m_managerMapping.begin(), m_managerMapping.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    return found == m_managerMapping.end() ? nullptr : found->second;
}

void Facade::Store(const std::string& key, std::shared_ptr<Manager> manager)
{
    // The key must be free, as `RegisterManager` checks: `FindManager` stops at the first match,
    // so a second entry under the same key could not be reached by it.
    m_managerMapping.emplace_back(key, std::move(manager));
    RetakeValues();
}

void Facade::RemoveManager(const std::string& key)
{
    Debugger::Assert(static_cast<bool>(m_rootContainer));
    const auto manager = FindManager(key);
    Debugger::Assert(manager != nullptr, "目标管理器{0}尚未被注册到容器中，卸载对应组件失败！", {key});
    // The manager is still registered while its `Cleanup` runs, so it can be found by key until
    // then; the component goes next and the entry last. An error raised by `Cleanup` therefore
    // leaves the manager registered.
    manager->Cleanup();
    manager->GetWorld().Destroy(*manager);
    std::erase_if(m_managerMapping, [&](const auto& entry) { return entry.first == key; });
    RetakeValues();
}

void Facade::RetakeValues()
{
    auto values = std::make_shared<std::vector<std::shared_ptr<Manager>>>();
    for (const auto& entry : m_managerMapping)
        values->push_back(entry.second);
    m_managerValues = std::move(values);
    ++m_managerVersion;
}

template <class Visit>
void Facade::Pass(Visit visit)
{
    // Lua may destroy the facade, or remove a manager, from inside a pass: both stay in memory until it is over.
    const auto self = weak_from_this().lock();
    // Null until the first registration and again after `Cleanup`; a pass then has nothing to do.
    const auto managers = m_managerValues;
    if (!managers)
        return;
    const unsigned version = m_managerVersion;
    for (const auto& manager : *managers)
    {
        // Three registrations on a new facade bring the version to 3. If the first manager then
        // removes the second during a pass, the version becomes 4, and this check raises the error
        // before the removed manager is visited, although the snapshot still lists it.
        if (m_managerVersion != version)
            throw Base::InvalidStateError("The managers changed during a pass");
        visit(*manager);
    }
    // The check in the loop runs before a visit, so a change made by the last manager shows only
    // here.
    if (m_managerVersion != version)
        throw Base::InvalidStateError("The managers changed during a pass");
}

void Facade::Startup()
{
    Pass([](IManager& manager) { manager.Startup(); });
}

void Facade::Shutdown()
{
    Pass([](IManager& manager) { manager.Shutdown(); });
}

void Facade::Update()
{
    Pass([](IManager& manager) { manager.Execute(); });
}

void Facade::LateUpdate()
{
    Pass([](IManager& manager) { manager.LateExecute(); });
}

void Facade::Dump()
{
    Pass([](IManager& manager) { manager.Dump(); });
}

void Facade::RemoveComponent(const std::shared_ptr<Base::Object>& obj)
{
    // A null pointer passes neither cast and ends in the error too. The list of managers is not
    // touched here, so taking out a manager needs `RemoveManager`.
    if (const auto component = std::dynamic_pointer_cast<Runtime::Component>(obj))
        component->GetWorld().Destroy(*component);
    else if (const auto object = std::dynamic_pointer_cast<Runtime::SceneObject>(obj))
        object->GetWorld().Destroy(*object);
    else
        throw Base::ArgumentError("RemoveComponent takes a scene object or a component");
}

// Serves the named getters below. Each pairs a cache member with a key, and the two must belong to
// the same manager class, since `GetManager` raises `CastError` for a manager of another class.
template <class T>
std::shared_ptr<T> Facade::Cached(Runtime::Ref<T>& cache, const char* key)
{
    // The usual path: a live cached reference spares the key search and the cast.
    if (auto manager = cache.Lock())
        return manager;
    auto manager = GetManager<T>(key);
    // A manager destroyed behind the facade's back is still registered, but reads as none like any destroyed one.
    if (manager && !manager->IsAlive())
        return nullptr;
    // For a free key this stores null, so the search is repeated on each call until the manager is
    // registered.
    cache = manager;
    return manager;
}

// clang-format off
std::shared_ptr<CorvaneEngine::DeviceManager> Facade::DeviceManager() { return Cached(m_deviceManager, Constant::DEVICE_MANAGER); }
std::shared_ptr<CorvaneEngine::LogManager> Facade::LogManager() { return Cached(m_logManager, Constant::LOG_MANAGER); }
std::shared_ptr<CorvaneEngine::LuaManager> Facade::LuaManager() { return Cached(m_luaManager, Constant::LUA_MANAGER); }
std::shared_ptr<CorvaneEngine::GuiManager> Facade::GuiManager() { return Cached(m_guiManager, Constant::GUI_MANAGER); }
std::shared_ptr<CorvaneEngine::SceneManager> Facade::SceneManager() { return Cached(m_sceneManager, Constant::SCENE_MANAGER); }
std::shared_ptr<CorvaneEngine::ObjectManager> Facade::ObjectManager() { return Cached(m_objectManager, Constant::OBJECT_MANAGER); }
std::shared_ptr<CorvaneEngine::TouchManager> Facade::TouchManager() { return Cached(m_touchManager, Constant::TOUCH_MANAGER); }
std::shared_ptr<CorvaneEngine::TimerManager> Facade::TimerManager() { return Cached(m_timerManager, Constant::TIMER_MANAGER); }
std::shared_ptr<CorvaneEngine::ThreadManager> Facade::ThreadManager() { return Cached(m_threadManager, Constant::THREAD_MANAGER); }
std::shared_ptr<CorvaneEngine::TaskManager> Facade::TaskManager() { return Cached(m_taskManager, Constant::TASK_MANAGER); }
std::shared_ptr<CorvaneEngine::NetworkManager> Facade::NetworkManager() { return Cached(m_networkManager, Constant::NETWORK_MANAGER); }
std::shared_ptr<CorvaneEngine::SoundManager> Facade::SoundManager() { return Cached(m_soundManager, Constant::SOUND_MANAGER); }
std::shared_ptr<CorvaneEngine::SdkManager> Facade::SdkManager() { return Cached(m_sdkManager, Constant::SDK_MANAGER); }
std::shared_ptr<CorvaneEngine::ResourceManager> Facade::ResourceManager() { return Cached(m_resourceManager, Constant::RESOURCE_MANAGER); }
std::shared_ptr<CorvaneEngine::DatastreamManager> Facade::DatastreamManager() { return Cached(m_datastreamManager, Constant::DATASTREAM_MANAGER); }
std::shared_ptr<CorvaneEngine::DatabaseManager> Facade::DatabaseManager() { return Cached(m_databaseManager, Constant::DATABASE_MANAGER); }
// clang-format on

std::shared_ptr<Controller> Facade::RequireController() const
{
    // Null before `Initialize` and after `Cleanup`, so commands can be used only between the two.
    Debugger::Assert(m_controller != nullptr);
    return m_controller;
}

void Facade::RegisterCommand(const std::string& messageName, const CommandFactory& commandType)
{
    RequireController()->RegisterCommand(messageName, commandType);
}

void Facade::RegisterCommand(const std::string& messageName, const std::string& commandType)
{
    const auto controller = RequireController();
    // The name is resolved before the registry is called, so an unknown class raises
    // `ArgumentError` and leaves the table as it was.
    controller->RegisterCommand(messageName, CommandFactoryNamed(commandType));
}

void Facade::RemoveCommand(const std::string& messageName)
{
    RequireController()->RemoveCommand(messageName);
}

bool Facade::IsCommandExists(const std::string& messageName)
{
    return RequireController()->IsCommandExists(messageName);
}

void Facade::SendMessageCommand(std::string name, Base::Value body)
{
    // The local reference keeps the registry alive for the whole run, even when the command cleans
    // up the facade and so resets `m_controller`.
    const auto controller = RequireController();
    const auto message = Message::Create(std::move(name), std::move(body));
    controller->ExecuteCommand(*message);
}

void Facade::SendMessageCommand(IMessage& message)
{
    // The command works on the caller's own message object, so the caller sees any change made to
    // it.
    RequireController()->ExecuteCommand(message);
}

} // namespace CorvaneEngine
