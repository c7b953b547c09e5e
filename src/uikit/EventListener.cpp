/*
 * Keeps an event's callbacks in two places: the event that invokes them, and a list of their keys
 * that refuses duplicates and tells whether a removal has anything to do. Add, Remove and Clear
 * change both together. Handlers from Connect get no entry in the key list, so Remove cannot find
 * them.
 */
#include "uikit/EventListener.h"

#include "uikit/GObject.h"

#include <algorithm>

namespace UiKit
{

EventContext::EventContext(std::shared_ptr<GObject> sender, std::string type, Base::Value data)
    : m_sender(std::move(sender)), m_type(std::move(type)), m_data(std::move(data))
{}

bool EventListener::Has(const void* key) const
{
    return std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end();
}

void EventListener::Add(const std::shared_ptr<EventCallback1>& callback)
{
    if (!callback || Has(callback->Key()))
        return;
    m_keys.push_back(callback->Key());
    // The lambda shares ownership, so a key that is the callback's own address cannot pass to
    // another object while it is registered.
    m_callbacks.Add(callback->Key(), [callback](EventContext& context) { callback->Invoke(context); });
}

void EventListener::Add(const std::shared_ptr<EventCallback0>& callback)
{
    if (!callback || Has(callback->Key()))
        return;
    m_keys.push_back(callback->Key());
    m_callbacks.Add(callback->Key(), [callback](EventContext&) { callback->Invoke(); });
}

void EventListener::Remove(const std::shared_ptr<EventCallback1>& callback)
{
    // Matching is by key: another callback object made with the same key removes the one that was
    // added.
    if (callback && Has(callback->Key()))
    {
        m_callbacks.Remove(callback->Key());
        std::erase(m_keys, callback->Key());
    }
}

void EventListener::Remove(const std::shared_ptr<EventCallback0>& callback)
{
    if (callback && Has(callback->Key()))
    {
        m_callbacks.Remove(callback->Key());
        std::erase(m_keys, callback->Key());
    }
}

void EventListener::Set(const std::shared_ptr<EventCallback1>& callback)
{
    Clear();
    // Add ignores none, which leaves the listener cleared.
    Add(callback);
}

void EventListener::Clear()
{
    m_callbacks.Clear();
    m_keys.clear();
}

Base::Connection EventListener::Connect(std::function<void()> handler)
{
    return m_callbacks.Connect([handler = std::move(handler)](EventContext&) { handler(); });
}

void EventListener::Call(Base::Value data)
{
    if (m_callbacks.IsEmpty() || !m_owner)
        return;
    // Held for the call: a callback may dispose the element that raised the event.
    const auto sender = std::static_pointer_cast<GObject>(m_owner->shared_from_this());
    const auto context = std::make_shared<EventContext>(sender, m_type, std::move(data));
    // Stopping does not break off the walk: later handlers are visited but skipped, those from
    // Connect included.
    m_callbacks.ForEach([&](const auto& handler) {
        if (!context->isStopped())
            handler(*context);
    });
}

} // namespace UiKit
