#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Base
{

namespace Detail
{
struct EventSlot
{
    const void* key = nullptr;
    bool connected = true;
};
} // namespace Detail

/// Keeps a handler on an event for as long as it lives. Either may go first.
class [[nodiscard]] Connection
{
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<Detail::EventSlot> slot) : m_slot(std::move(slot)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other)
        {
            Disconnect();
            m_slot = std::move(other.m_slot);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    /// Takes effect at once, also in the middle of a raise, so a handler never runs for an owner that has gone.
    void Disconnect()
    {
        if (const auto slot = m_slot.lock())
            slot->connected = false;
        m_slot.reset();
    }

    /// Leaves the handler on the event for as long as the event lives.
    void Release() { m_slot.reset(); }

    bool IsConnected() const { return !m_slot.expired(); }

private:
    std::weak_ptr<Detail::EventSlot> m_slot;
};

/// A list of handlers, called in the order in which they were added. A raise walks the list as it was when the raise
/// began and allocates nothing; a handler may add and remove handlers, and may destroy the event. A handler's error
/// ends the raise. One thread only.
template <class... Arguments>
class Event
{
public:
    using Handler = std::function<void(Arguments...)>;

    Event() = default;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    Connection Connect(Handler handler) { return Connection(Append(nullptr, std::move(handler))); }

    /// For callers that cannot hold a connection, scripts above all: the handler stays until its key is removed.
    void Add(const void* key, Handler handler) { Append(key, std::move(handler)); }

    /// Removes the handler added last under `key`. A raise under way still calls it.
    void Remove(const void* key)
    {
        auto slots = ConnectedSlots();
        const auto found = std::find_if(slots.rbegin(), slots.rend(), [&](auto& slot) { return slot->key == key; });
        if (found != slots.rend())
            slots.erase(std::next(found).base());
        m_slots = std::make_shared<const Slots>(std::move(slots));
    }

    void Clear() { m_slots.reset(); }

    bool IsEmpty() const
    {
        return !m_slots || std::none_of(m_slots->begin(), m_slots->end(), [](auto& slot) { return slot->connected; });
    }

    void Raise(Arguments... arguments) const
    {
        ForEach([&](const Handler& handler) { handler(arguments...); });
    }

    /// A raise for which the caller makes each call itself, to keep one handler's error from the next.
    template <class Visitor>
    void ForEach(Visitor visit) const
    {
        if (const auto snapshot = m_slots)
            for (const auto& slot : *snapshot)
                if (slot->connected)
                    visit(slot->handler);
    }

private:
    struct Slot : Detail::EventSlot
    {
        Handler handler;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;

    Slots ConnectedSlots() const
    {
        Slots slots = m_slots ? *m_slots : Slots();
        std::erase_if(slots, [](auto& slot) { return !slot->connected; });
        return slots;
    }

    std::shared_ptr<Slot> Append(const void* key, Handler handler)
    {
        auto slot = std::make_shared<Slot>(Slot{{key}, std::move(handler)});
        auto slots = ConnectedSlots();
        slots.push_back(slot);
        m_slots = std::make_shared<const Slots>(std::move(slots));
        return slot;
    }

    // Replaced, never changed, so holding the pointer is all that a snapshot takes.
    std::shared_ptr<const Slots> m_slots;
};

} // namespace Base
