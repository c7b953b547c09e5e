#pragma once

#include "base/Value.h"
#include "corvane/core/Controller.h"
#include "runtime/scene/Component.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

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
class SdkManager;
class ResourceManager;
class DatastreamManager;
class DatabaseManager;

/// What the facade's passes call on a manager, in registration order.
class IManager
{
public:
    virtual ~IManager() = default;

    virtual bool Initialize(const std::shared_ptr<Facade>& facade) = 0;
    virtual void Cleanup() = 0;
    virtual void Startup() = 0;
    virtual void Shutdown() = 0;
    virtual void Execute() = 0;
    virtual void LateExecute() = 0;
    virtual void Dump() = 0;
};

/// The base of every manager: a component on the facade's root object, registered under a key, driven by the facade's
/// passes, and the owner of a queue of (event id, data) pairs that any thread may fill and that the main thread drains
/// in `Execute`, handing each pair to `OnEventNotify`.
///
/// Lifecycle: added to the root (`OnLoaded`) → `Initialize` (the queue exists, commands are registered) → first frame
/// (`OnStart`) → `Startup` → `Execute` and `LateExecute` each frame → `Shutdown` → `Cleanup` → destroyed.
class Manager : public Runtime::Component, public IManager
{
public:
    /// The facade, or none before `Initialize` and after `Cleanup`.
    std::shared_ptr<CorvaneEngine::Facade> Facade() const { return m_facade.lock(); }

    // The facade's managers by key; each raises `InvalidStateError` on a manager without a facade.
    std::shared_ptr<CorvaneEngine::DeviceManager> DeviceManager() const;
    std::shared_ptr<CorvaneEngine::LogManager> LogManager() const;
    std::shared_ptr<CorvaneEngine::LuaManager> LuaManager() const;
    std::shared_ptr<CorvaneEngine::GuiManager> GuiManager() const;
    std::shared_ptr<CorvaneEngine::SceneManager> SceneManager() const;
    std::shared_ptr<CorvaneEngine::ObjectManager> ObjectManager() const;
    std::shared_ptr<CorvaneEngine::TouchManager> TouchManager() const;
    std::shared_ptr<CorvaneEngine::TimerManager> TimerManager() const;
    std::shared_ptr<CorvaneEngine::ThreadManager> ThreadManager() const;
    std::shared_ptr<CorvaneEngine::TaskManager> TaskManager() const;
    std::shared_ptr<CorvaneEngine::NetworkManager> NetworkManager() const;
    std::shared_ptr<CorvaneEngine::SoundManager> SoundManager() const;
    std::shared_ptr<CorvaneEngine::SdkManager> SdkManager() const;
    std::shared_ptr<CorvaneEngine::ResourceManager> ResourceManager() const;
    std::shared_ptr<CorvaneEngine::DatastreamManager> DatastreamManager() const;
    std::shared_ptr<CorvaneEngine::DatabaseManager> DatabaseManager() const;

    /// Asserts a facade, keeps it and creates the empty event queue; answers true. Overrides call it first.
    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    /// Discards the queue with its pending events and drops the facade. Overrides remove their commands first and
    /// call it last.
    void Cleanup() override;
    void Startup() override {}
    void Shutdown() override {}
    /// Drains the queue: one pair at a time, taken under the lock and handled outside it, so that events queued
    /// meanwhile, also by the handler, are handled in the same drain. A handler's error ends the drain; the events
    /// behind it wait for the next frame.
    void Execute() override;
    void LateExecute() override {}
    void Dump() override {}

    /// Appends the pair to the queue; any thread. Raises `InvalidStateError` outside `Initialize` ... `Cleanup`. A
    /// manager that keeps a queue of its own overrides it, so that its events stay in one order.
    virtual void AddEvent(std::string eventID, Base::Value data);

    void RegisterCommand(const std::string& messageName, const CommandFactory& commandType);
    template <class T>
    void RegisterCommand(const std::string& messageName)
    {
        RegisterCommand(messageName, CommandFactoryOf<T>());
    }
    /// The command class by its name in the type registry, as scripts give it.
    void RegisterCommand(const std::string& messageName, const std::string& commandType);
    void RemoveCommand(const std::string& messageName);
    /// False on a manager without a facade.
    bool IsCommandExists(const std::string& messageName);

    /// Through the facade; a manager without a facade logs a warning and sends nothing.
    void SendMessageCommand(std::string name, Base::Value body);
    void SendMessageCommand(IMessage& message);

    /// The per-event hook of the drain; nothing in the base.
    virtual void OnEventNotify(const std::string& eventID, const Base::Value& data);

protected:
    virtual void OnLoaded() {}
    virtual void OnStart() {}

private:
    void Awake() final { OnLoaded(); }
    void Start() final { OnStart(); }

    std::shared_ptr<CorvaneEngine::Facade> RequireFacade() const;
    bool WarnWithoutFacade() const;

    std::weak_ptr<CorvaneEngine::Facade> m_facade;
    std::recursive_mutex m_locked;
    std::optional<std::deque<std::pair<std::string, Base::Value>>> m_events;
};

} // namespace CorvaneEngine
