#include "vantor/messaging/Messenger.h"

#include "base/Errors.h"
#include "base/ScopeExit.h"
#include "vantor/time/DateTimeTools.h"

#include <tsl/ordered_map.h>

#include <optional>

namespace Vantor
{

namespace
{

// One observer's listeners under one name. The listeners sit behind pointers so that one of them may add another to
// the same slot while it runs.
struct MessageObserverEntry
{
    const IMessageObserver* observer = nullptr;
    // A shared observer stays in memory for as long as it listens, and for the dispatches that still call it after it
    // left: the bus never notices by itself that an observer has gone, so one that never leaves keeps hearing.
    std::shared_ptr<const Base::Object> owner;
    std::vector<std::unique_ptr<MessageListener>> listener;
    std::vector<std::unique_ptr<MessageListenerWithParameters>> listenerWithParameters;
    std::vector<std::unique_ptr<MessageListener>> oneTimeListener;
    std::vector<std::unique_ptr<MessageListenerWithParameters>> oneTimeListenerWithParameters;
};

using EntryList = std::vector<std::shared_ptr<MessageObserverEntry>>;

// The observers of one name. A removal leaves a hole that the next registration fills, the hole made last first, so
// that the order of observers stays what the framework has always seen.
struct NameTable
{
    std::vector<std::shared_ptr<MessageObserverEntry>> slots;
    std::vector<std::size_t> freeSlots;
    // What a dispatch walks: built when first needed after a change, then used by every dispatch until the next.
    std::shared_ptr<const EntryList> snapshot;

    const EntryList& Snapshot()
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
        return *snapshot;
    }
};

struct Bus
{
    // Keys compare by their hashes alone, and the map finds its bucket with a mask: a lookup is a few instructions.
    tsl::ordered_map<HashedString, NameTable, HashedString::Hasher> entriesByName;
    // Dispatches under way, and the snapshots that changes replaced meanwhile: those dispatches still walk them, so
    // they go only when the outermost dispatch ends.
    int dispatchDepth = 0;
    std::vector<std::shared_ptr<const EntryList>> retired;

    std::int32_t nextMessageNumber = 0;
    std::vector<MessageHistoricalEntry> messageHistory;

    void Invalidate(NameTable& table)
    {
        if (table.snapshot && dispatchDepth > 0)
            retired.push_back(std::move(table.snapshot));
        table.snapshot.reset();
    }
};

Bus& TheBus()
{
    static Bus bus;
    return bus;
}

tsl::ordered_map<HashedString, NameTable, HashedString::Hasher>& Tables()
{
    return TheBus().entriesByName;
}

MessageObserverEntry& FindOrAddEntry(const HashedString& name, IMessageObserver& observer)
{
    if (name.IsNull())
        throw Base::ArgumentError("A message name cannot be null");
    auto& table = Tables()[name];
    for (const auto& slot : table.slots)
        if (slot && slot->observer == &observer)
            return *slot;
    auto entry = std::make_shared<MessageObserverEntry>();
    entry->observer = &observer;
    if (const auto* object = dynamic_cast<const Base::Object*>(&observer))
        entry->owner = object->weak_from_this().lock();
    TheBus().Invalidate(table);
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

template <class Listener, class... Arguments>
[[gnu::always_inline]] inline void CallAll(const std::vector<std::unique_ptr<Listener>>& listeners,
                                           Arguments&... arguments)
{
    // By index: a listener may append to this very list, and what it appends runs too.
    for (std::size_t i = 0; i < listeners.size(); ++i)
        (*listeners[i])(arguments...);
}

template <class Listener>
std::unique_ptr<Listener> Checked(Listener listener)
{
    if (!listener)
        throw Base::ArgumentError("A message listener cannot be empty");
    return std::make_unique<Listener>(std::move(listener));
}

} // namespace

void Messenger::RegisterObserver(const HashedString& name, IMessageObserver& observer, MessageListener listener)
{
    FindOrAddEntry(name, observer).listener.push_back(Checked(std::move(listener)));
}

void Messenger::RegisterObserver(const HashedString& name, IMessageObserver& observer,
                                 MessageListenerWithParameters listener)
{
    FindOrAddEntry(name, observer).listenerWithParameters.push_back(Checked(std::move(listener)));
}

void Messenger::RegisterOneTimeObserver(const HashedString& name, IMessageObserver& observer, MessageListener listener)
{
    FindOrAddEntry(name, observer).oneTimeListener.push_back(Checked(std::move(listener)));
}

void Messenger::RegisterOneTimeObserver(const HashedString& name, IMessageObserver& observer,
                                        MessageListenerWithParameters listener)
{
    FindOrAddEntry(name, observer).oneTimeListenerWithParameters.push_back(Checked(std::move(listener)));
}

void Messenger::RemoveObserver(const IMessageObserver& observer)
{
    for (auto each = Tables().begin(); each != Tables().end(); ++each)
    {
        auto& table = each.value();
        for (std::size_t i = 0; i < table.slots.size(); ++i)
            if (table.slots[i] && table.slots[i]->observer == &observer)
            {
                // A running dispatch holds the entry through its snapshot and still calls it.
                table.slots[i].reset();
                table.freeSlots.push_back(i);
                TheBus().Invalidate(table);
            }
    }
}

void Messenger::RemoveAllObservers()
{
    for (auto each = Tables().begin(); each != Tables().end(); ++each)
        TheBus().Invalidate(each.value());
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

    auto& bus = TheBus();
    if (shouldCollectDebugMessages)
    {
        if (!parameters)
            parameters = std::make_shared<SmartDictionary>();
        bus.messageHistory.push_back(
            {bus.nextMessageNumber++, DateTimeTools::LocalNow(), name->ToString(), parameters});
    }
    auto found = bus.entriesByName.find(*name);
    if (found == bus.entriesByName.end())
        return;
    const EntryList& entries = found.value().Snapshot();
    ++bus.dispatchDepth;
    const Base::ScopeExit leave([&bus] {
        if (--bus.dispatchDepth == 0)
            bus.retired.clear();
    });

    // Made on first need, so that a message nobody reads the parameters of costs no dictionary.
    const auto dictionary = [&]() -> SmartDictionary& {
        if (!parameters)
            parameters = std::make_shared<SmartDictionary>();
        return *parameters;
    };
    for (const auto& entry : entries)
    {
        CallAll(entry->listener);
        if (!entry->listenerWithParameters.empty())
            CallAll(entry->listenerWithParameters, dictionary());
        if (entry->oneTimeListener.empty() && entry->oneTimeListenerWithParameters.empty())
            continue;
        // Both slots are emptied before either runs, so that none of them runs twice, even after an error.
        const auto oneTime = std::exchange(entry->oneTimeListener, {});
        const auto oneTimeWithParameters = std::exchange(entry->oneTimeListenerWithParameters, {});
        CallAll(oneTime);
        if (!oneTimeWithParameters.empty())
            CallAll(oneTimeWithParameters, dictionary());
    }
}

std::int32_t Messenger::nextMessageNumber()
{
    return TheBus().nextMessageNumber;
}

const std::vector<MessageHistoricalEntry>& Messenger::messageHistory()
{
    return TheBus().messageHistory;
}

void Messenger::ClearMessageHistory()
{
    TheBus().messageHistory.clear();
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
