#pragma once

#include "base/Event.h"
#include "base/Value.h"
#include "uikit/Callbacks.h"

#include <functional>
#include <memory>
#include <string>

namespace UiKit
{

/// What a listener receives: who raised the event, its kind and its data. A listener may stop its propagation to
/// the listeners that follow.
class EventContext : public Base::Object
{
public:
    EventContext(std::shared_ptr<GObject> sender, std::string type, Base::Value data);

    const std::shared_ptr<GObject>& sender() const { return m_sender; }
    const std::string& type() const { return m_type; }
    const Base::Value& data() const { return m_data; }
    void StopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    std::shared_ptr<GObject> m_sender;
    std::string m_type;
    Base::Value m_data;
    bool m_stopped = false;
};

/// One event of an element ("onClick", "onClickItem"): its callbacks in the order of adding. Adding a callback
/// that is there already does nothing; a callback added or removed during a call takes effect from the next call.
/// A callback that raises ends the call, and the error reaches whoever raised the event.
class EventListener : public Base::Object
{
public:
    EventListener(GObject& owner, std::string type) : m_owner(&owner), m_type(std::move(type)) {}

    void Add(const std::shared_ptr<EventCallback1>& callback);
    void Add(const std::shared_ptr<EventCallback0>& callback);
    void Remove(const std::shared_ptr<EventCallback1>& callback);
    void Remove(const std::shared_ptr<EventCallback0>& callback);
    /// Replaces every callback by this one; none clears.
    void Set(const std::shared_ptr<EventCallback1>& callback);
    void Clear();
    bool isEmpty() const { return m_callbacks.IsEmpty(); }
    const std::string& type() const { return m_type; }

    /// For the host's own code.
    Base::Connection Connect(std::function<void()> handler);

    /// Raises the event with `data`. The listener of an element that is gone raises nothing.
    void Call(Base::Value data = {});

private:
    friend class GObject;
    friend class GList;
    bool Has(const void* key) const;

    GObject* m_owner;
    std::string m_type;
    Base::Event<EventContext&> m_callbacks;
    std::vector<const void*> m_keys;
};

} // namespace UiKit
