/*
 * Connects a manager to its facade through a weak pointer and runs its event queue. `Initialize`
 * sets the facade and then opens the queue; `Cleanup` closes them in the opposite order. Between
 * the two, `AddEvent` appends under the lock and `Execute` takes pairs out under the same lock,
 * passing them to `OnEventNotify`. Commands, messages and lookups of other managers are forwarded
 * to the facade, and each forwarding method decides whether a missing facade raises, asserts,
 * warns or answers false.
 */
#include "corvane/core/Manager.h"

#include "corvane/core/Debugger.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"

namespace CorvaneEngine
{

// The returned pointer keeps the facade alive while the caller uses it. `typeid(*this)` gives the
// derived class, so the error names the actual manager.
std::shared_ptr<CorvaneEngine::Facade> Manager::RequireFacade() const
{
    auto facade = m_facade.lock();
    if (!facade)
        throw Base::InvalidStateError("The " + Base::ClassName(typeid(*this)) + " has no facade");
    return facade;
}

// clang-format off
std::shared_ptr<CorvaneEngine::DeviceManager> Manager::DeviceManager() const { return RequireFacade()->DeviceManager(); }
std::shared_ptr<CorvaneEngine::LogManager> Manager::LogManager() const { return RequireFacade()->LogManager(); }
std::shared_ptr<CorvaneEngine::LuaManager> Manager::LuaManager() const { return RequireFacade()->LuaManager(); }
std::shared_ptr<CorvaneEngine::GuiManager> Manager::GuiManager() const { return RequireFacade()->GuiManager(); }
std::shared_ptr<CorvaneEngine::SceneManager> Manager::SceneManager() const { return RequireFacade()->SceneManager(); }
std::shared_ptr<CorvaneEngine::ObjectManager> Manager::ObjectManager() const { return RequireFacade()->ObjectManager(); }
std::shared_ptr<CorvaneEngine::TouchManager> Manager::TouchManager() const { return RequireFacade()->TouchManager(); }
std::shared_ptr<CorvaneEngine::TimerManager> Manager::TimerManager() const { return RequireFacade()->TimerManager(); }
std::shared_ptr<CorvaneEngine::ThreadManager> Manager::ThreadManager() const { return RequireFacade()->ThreadManager(); }
std::shared_ptr<CorvaneEngine::TaskManager> Manager::TaskManager() const { return RequireFacade()->TaskManager(); }
std::shared_ptr<CorvaneEngine::NetworkManager> Manager::NetworkManager() const { return RequireFacade()->NetworkManager(); }
std::shared_ptr<CorvaneEngine::SoundManager> Manager::SoundManager() const { return RequireFacade()->SoundManager(); }
std::shared_ptr<CorvaneEngine::SdkManager> Manager::SdkManager() const { return RequireFacade()->SdkManager(); }
std::shared_ptr<CorvaneEngine::ResourceManager> Manager::ResourceManager() const { return RequireFacade()->ResourceManager(); }
std::shared_ptr<CorvaneEngine::DatastreamManager> Manager::DatastreamManager() const { return RequireFacade()->DatastreamManager(); }
std::shared_ptr<CorvaneEngine::DatabaseManager> Manager::DatabaseManager() const { return RequireFacade()->DatabaseManager(); }
// clang-format on

bool Manager::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    Debugger::Assert(facade != nullptr);
    m_facade = facade;
    const std::lock_guard guard(m_locked);
    // A second call replaces the queue and drops whatever was still pending.
    m_events.emplace();
    return true;
}

// Resetting the optional, rather than clearing the deque, is what marks the manager as closed:
// `AddEvent` raises from then on, and a drain in progress stops at its next turn.
void Manager::Cleanup()
{
    {
        const std::lock_guard guard(m_locked);
        m_events.reset();
    }
    m_facade.reset();
}

void Manager::AddEvent(std::string eventID, Base::Value data)
{
    // The check and the append share one lock, so a `Cleanup` on another thread cannot remove the
    // queue between them.
    const std::lock_guard guard(m_locked);
    if (!m_events)
        throw Base::InvalidStateError("The " + Base::ClassName(typeid(*this)) + " takes no events before Initialize");
    m_events->emplace_back(std::move(eventID), std::move(data));
}

void Manager::Execute()
{
    // A handler may remove this manager; it stays in memory until the drain is over. An empty queue, every frame of
    // most managers, costs one lock.
    std::shared_ptr<Base::Object> self;
    for (bool first = true;; first = false)
    {
        std::pair<std::string, Base::Value> event;
        {
            const std::lock_guard guard(m_locked);
            // Only the first turn treats a missing queue as an error, since no handler of this
            // drain has run yet.
            if (!m_events && first)
                throw Base::InvalidStateError("The " + Base::ClassName(typeid(*this)) + " has no event queue");
            // The queue is gone when a handler has cleaned the manager up.
            if (!m_events || m_events->empty())
                return;
            // The pair is moved out and removed before it is handled, so a handler may add events
            // or clean up without touching its own arguments. An event whose handler raises is
            // already gone and is not retried.
            event = std::move(m_events->front());
            m_events->pop_front();
        }
        // Taken before the first handler runs. If this is the last owner, the manager is destroyed
        // when `Execute` leaves, after the lock has been released.
        if (first)
            self = weak_from_this().lock();
        // With A and B queued, a C added by A's handler runs after B in this same drain. A handler
        // that adds a new event every time keeps the loop from ending.
        OnEventNotify(event.first, event.second);
    }
}

void Manager::OnEventNotify(const std::string& /*eventID*/, const Base::Value& /*data*/) {}

void Manager::RegisterCommand(const std::string& messageName, const CommandFactory& commandType)
{
    const auto facade = m_facade.lock();
    Debugger::Assert(facade != nullptr);
    facade->RegisterCommand(messageName, commandType);
}

void Manager::RegisterCommand(const std::string& messageName, const std::string& commandType)
{
    const auto facade = m_facade.lock();
    Debugger::Assert(facade != nullptr);
    facade->RegisterCommand(messageName, commandType);
}

void Manager::RemoveCommand(const std::string& messageName)
{
    const auto facade = m_facade.lock();
    Debugger::Assert(facade != nullptr);
    facade->RemoveCommand(messageName);
}

bool Manager::IsCommandExists(const std::string& messageName)
{
    const auto facade = m_facade.lock();
    return facade && facade->IsCommandExists(messageName);
}

// Tests without raising, so that sending a message from a detached manager ends in a log line
// instead of the error of `RequireFacade`.
bool Manager::WarnWithoutFacade() const
{
    if (!m_facade.expired())
        return false;
    Debugger::LogWarn("管理器实例{0}的控制器属性为null，发送消息指令失败！", {Base::ClassName(typeid(*this))});
    return true;
}

void Manager::SendMessageCommand(std::string name, Base::Value body)
{
    // This must come before `RequireFacade`, which would raise where a warning is wanted.
    if (WarnWithoutFacade())
        return;
    RequireFacade()->SendMessageCommand(std::move(name), std::move(body));
}

void Manager::SendMessageCommand(IMessage& message)
{
    if (WarnWithoutFacade())
        return;
    RequireFacade()->SendMessageCommand(message);
}

} // namespace CorvaneEngine
