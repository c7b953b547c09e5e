#include "vantor/messaging/Messenger.h"

#include "base/Errors.h"

#include <optional>

namespace Vantor
{

namespace
{

// One observer's listeners under one name. The listeners sit behind pointers so that one of them may add another to
// the same slot while it runs.
struct Entry
{
    const IMessageObserver* observer = nullptr;
    // Keeps the observer in memory while a dispatch calls it, when it is a shared object; empty otherwise.
    std::weak_ptr<const Base::Object> owner;
    bool shared = false;
    std::vector<std::unique_ptr<MessageListener>> listeners;
    std::vector<std::unique_ptr<MessageListenerWithParameters>> listenersWithParameters;
    std::vector<std::unique_ptr<MessageListener>> oneTimeListeners;
    std::vector<std::unique_ptr<MessageListenerWithParameters>> oneTimeListenersWithParameters;
};

using EntryList = std::vector<std::shared_ptr<Entry>>;

// The observers of one name. A removal leaves a hole that the next registration fills, the hole made last first, so
// that the order of observers stays what the framework has always seen.
struct NameTable
{
    std::vector<std::shared_ptr<Entry>> slots;
    std::vector<std::size_t> freeSlots;
    // What a dispatch walks: built when first needed after a change, then shared by every dispatch until the next.
    std::shared_ptr<const EntryList> snapshot;

    std::shared_ptr<const EntryList> Snapshot()
    {
        if (!snapshot)
        {
            EntryList entries;
            entries.reserve(slots.size() - freeSlots.size());
            for (const auto& slot : slots)
                if (slot)
                    entries.push_back(slot);
            snapshot = std::make_shared<const EntryList>(std::move(entries));
        }
        return snapshot;
    }
};

std::unordered_map<HashedString, NameTable, HashedString::Hasher>& Tables()
{
    static std::unordered_map<HashedString, NameTable, HashedString::Hasher> tables;
    return tables;
}

Entry& FindOrAddEntry(const HashedString& name, IMessageObserver& observer)
{
    if (name.IsNull())
        throw Base::ArgumentError("A message name cannot be null");
    auto& table = Tables()[name];
    for (const auto& slot : table.slots)
        if (slot && slot->observer == &observer)
            return *slot;
    auto entry = std::make_shared<Entry>();
    entry->observer = &observer;
    if (const auto* object = dynamic_cast<const Base::Object*>(&observer))
    {
        entry->owner = object->weak_from_this();
        entry->shared = !entry->owner.expired();
    }
    table.snapshot.reset();
    if (table.freeSlots.empty())
    {
        table.slots.push_back(std::move(entry));
        return *table.slots.back();
    }
    const std::size_t slot = table.freeSlots.back();
    table.freeSlots.pop_back();
    table.slots[slot] = std::move(entry);
    return *table.slots[slot];
}

template <class Listener>
void CallAll(const std::vector<std::unique_ptr<Listener>>& listeners, auto&&... arguments)
{
    // By index: a listener may append to this very list, and what it appends runs too.
    for (std::size_t i = 0; i < listeners.size(); ++i)
    {
        const Listener& listener = *listeners[i];
        if (listener)
            listener(arguments...);
    }
}

} // namespace

void Messenger::RegisterObserver(const HashedString& name, IMessageObserver& observer, MessageListener listener)
{
    FindOrAddEntry(name, observer).listeners.push_back(std::make_unique<MessageListener>(std::move(listener)));
}

void Messenger::RegisterObserver(const HashedString& name, IMessageObserver& observer,
                                 MessageListenerWithParameters listener)
{
    FindOrAddEntry(name, observer)
        .listenersWithParameters.push_back(std::make_unique<MessageListenerWithParameters>(std::move(listener)));
}

void Messenger::RegisterOneTimeObserver(const HashedString& name, IMessageObserver& observer, MessageListener listener)
{
    FindOrAddEntry(name, observer).oneTimeListeners.push_back(std::make_unique<MessageListener>(std::move(listener)));
}

void Messenger::RegisterOneTimeObserver(const HashedString& name, IMessageObserver& observer,
                                        MessageListenerWithParameters listener)
{
    FindOrAddEntry(name, observer)
        .oneTimeListenersWithParameters.push_back(std::make_unique<MessageListenerWithParameters>(std::move(listener)));
}

void Messenger::RemoveObserver(const IMessageObserver& observer)
{
    for (auto& [name, table] : Tables())
        for (std::size_t i = 0; i < table.slots.size(); ++i)
            if (table.slots[i] && table.slots[i]->observer == &observer)
            {
                // A running dispatch holds the entry through its snapshot and still calls it.
                table.slots[i].reset();
                table.freeSlots.push_back(i);
                table.snapshot.reset();
            }
}

void Messenger::RemoveAllObservers()
{
    Tables().clear();
}

std::size_t Messenger::ObserverCount(const HashedString& name)
{
    const auto found = Tables().find(name);
    return found == Tables().end() ? 0 : found->second.slots.size() - found->second.freeSlots.size();
}

void Messenger::Dispatch(const HashedString& dispatched, std::shared_ptr<SmartDictionary> parameters)
{
    if (dispatched.IsNull())
        throw Base::ArgumentError("A message name cannot be null");
    const HashedString* name = &dispatched;
    HashedString queryName;
    if (!parameters && dispatched.ToString().find('?') != std::string::npos)
    {
        parameters = SmartDictionary::ConstructFromQuery(dispatched.ToString());
        queryName = HashedString(parameters->queryName());
        name = &queryName;
    }

    const auto found = Tables().find(*name);
    if (found == Tables().end())
        return;
    const auto entries = found->second.Snapshot();

    // Made on first need, so that a message nobody reads the parameters of costs no dictionary.
    const auto dictionary = [&]() -> SmartDictionary& {
        if (!parameters)
            parameters = std::make_shared<SmartDictionary>();
        return *parameters;
    };
    for (const auto& entry : *entries)
    {
        std::shared_ptr<const Base::Object> held;
        if (entry->shared)
        {
            held = entry->owner.lock();
            // An observer that went without leaving the bus can hear nothing more.
            if (!held)
                continue;
        }
        CallAll(entry->listeners);
        if (!entry->listenersWithParameters.empty())
            CallAll(entry->listenersWithParameters, dictionary());
        if (entry->oneTimeListeners.empty() && entry->oneTimeListenersWithParameters.empty())
            continue;
        // Both slots are emptied before either runs, so that none of them runs twice, even after an error.
        const auto oneTime = std::exchange(entry->oneTimeListeners, {});
        const auto oneTimeWithParameters = std::exchange(entry->oneTimeListenersWithParameters, {});
        CallAll(oneTime);
        if (!oneTimeWithParameters.empty())
            CallAll(oneTimeWithParameters, dictionary());
    }
}

void Messenger::DispatchWithNamedParameters(const HashedString& name, const std::vector<Base::Value>& items)
{
    auto parameters = std::make_shared<SmartDictionary>();
    for (std::size_t i = 0; i + 1 < items.size(); i += 2)
    {
        if (items[i].IsNone())
            throw Base::ArgumentError("A parameter name cannot be null");
        const HashedString key = HashedString::FromValue(items[i]).value_or(HashedString(items[i].ToString()));
        parameters->Set(key, items[i + 1]);
    }
    Dispatch(name, std::move(parameters));
}

} // namespace Vantor
