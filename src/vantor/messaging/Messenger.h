#pragma once

#include "base/DateTime.h"
#include "base/Value.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/messaging/SmartDictionary.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Vantor
{

/// The identity under which an object's listeners are grouped on the bus and removed together. An observer removes
/// itself when it ends: components do so in their destruction hook, plain objects in their dispose step.
class IMessageObserver
{
public:
    virtual ~IMessageObserver() = default;
};

using MessageListener = std::function<void()>;
using MessageListenerWithParameters = std::function<void(SmartDictionary&)>;

/// One dispatched message, as the debug history keeps it.
struct MessageHistoricalEntry
{
    std::int32_t messageNumber = 0;
    /// Local time of the dispatch.
    Base::DateTime sentTime;
    std::string messageName;
    /// The dictionary that the listeners received.
    std::shared_ptr<SmartDictionary> parameters;
};

/// The process-wide, synchronous message bus. Observers register listeners under message names; anyone dispatches a
/// message by name with a dictionary of parameters, and every listener of that name runs before `Dispatch` returns.
///
/// A dispatch visits the observers of its name as they stood when it began: observers may register and leave during
/// it, and one that left is still called by the dispatch that is running. A listener's error ends the dispatch and
/// reaches the sender. Main thread only.
class Messenger
{
public:
    /// An empty listener is an `ArgumentError`.
    static void RegisterObserver(const HashedString& name, IMessageObserver& observer, MessageListener listener);
    static void RegisterObserver(const HashedString& name, IMessageObserver& observer,
                                 MessageListenerWithParameters listener);
    /// For the next dispatch of the name only.
    static void RegisterOneTimeObserver(const HashedString& name, IMessageObserver& observer, MessageListener listener);
    static void RegisterOneTimeObserver(const HashedString& name, IMessageObserver& observer,
                                        MessageListenerWithParameters listener);

    /// Takes the observer's listeners off every name.
    static void RemoveObserver(const IMessageObserver& observer);
    static void RemoveAllObservers();

    /// Without parameters a name in query form ("levelUp?level=3") is parsed: the message goes to "levelUp" with the
    /// values as texts. Parameter listeners of a message without parameters get an empty dictionary.
    static void Dispatch(const HashedString& dispatched, std::shared_ptr<SmartDictionary> parameters = nullptr);
    /// Key, value, key, value, ...; a trailing key without a value is ignored.
    static void DispatchWithNamedParameters(const HashedString& name, const std::vector<Base::Value>& items);

    /// How many observers listen to the name; for diagnostics and tests.
    static std::size_t ObserverCount(const HashedString& name);

    /// A debugging aid, off in every build: while on, every dispatch is recorded in `messageHistory`, also one that
    /// nobody hears. The history grows until `ClearMessageHistory`; the numbering goes on across clears.
    static inline bool shouldCollectDebugMessages = false;
    static std::int32_t nextMessageNumber();
    static const std::vector<MessageHistoricalEntry>& messageHistory();
    static void ClearMessageHistory();
};

} // namespace Vantor
