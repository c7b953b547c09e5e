#pragma once

#include "base/DateTime.h"
#include "base/Event.h"
#include "base/Value.h"
#include "vantor/core/Listed.h"
#include "vantor/economy/PurchaseRecords.h"

#include <tsl/ordered_map.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor
{

/// The properties of one analytics event, in the order they were set. Values are texts, 32-bit integers, 32- and
/// 64-bit floats, booleans and none; the outside services see the kinds as they are.
using EventProperties = tsl::ordered_map<std::string, Base::Value>;

/// Hears every custom analytics event, with its name and the properties made for this consumer alone.
class ICustomEventConsumer
{
public:
    virtual ~ICustomEventConsumer() = default;
    virtual void LogCustomEvent(const std::string& eventName, const EventProperties& eventProperties) = 0;
};

/// Hears every revenue event, with the store's record and the properties made for this consumer alone.
class IRevenueEventConsumer
{
public:
    virtual ~IRevenueEventConsumer() = default;
    virtual void LogRevenueEvent(const RevenueEvent& revenueEvent, const EventProperties& eventProperties) = 0;
};

/// One event as the service keeps it for later consumers. Owned by the service; shared only so that a record that
/// drops out of the history while it is being delivered stays whole until the delivery ends.
class EventRecord
{
public:
    explicit EventRecord(std::shared_ptr<EventProperties> originalEventBody);
    virtual ~EventRecord() = default;
    EventRecord(const EventRecord&) = delete;
    EventRecord& operator=(const EventRecord&) = delete;

    /// Lets go of what the record refers to; called when it drops out of the history.
    virtual void Dispose() = 0;
    bool IsDisposed() const { return m_disposed; }

    /// Local time when the record was made.
    Base::DateTime timestamp;
    /// The caller's dictionary itself, not a copy; may be none.
    std::shared_ptr<EventProperties> originalEventBody;

protected:
    bool m_disposed = false;
};

class CustomEventRecord final : public EventRecord
{
public:
    /// What one consumer was given.
    struct ConsumerRecord
    {
        /// The consumer's class name without namespace.
        std::string consumer;
        std::shared_ptr<const EventProperties> eventBody;
    };

    CustomEventRecord(std::string eventName, std::shared_ptr<EventProperties> originalEventBody);

    void AddRecord(const ICustomEventConsumer& consumer, std::shared_ptr<const EventProperties> eventBody);
    void Dispose() override;

    std::string eventName;
    std::vector<ConsumerRecord> consumerRecords;
};

class RevenueEventRecord final : public EventRecord
{
public:
    RevenueEventRecord(std::shared_ptr<const RevenueEvent> revenueEvent,
                       std::shared_ptr<EventProperties> originalEventBody);

    void Dispose() override;

    std::shared_ptr<const RevenueEvent> revenueEvent;
};

/// The framework's analytics hub, one for the process. Producers log named custom events and store revenue records;
/// the service gives every registered consumer a dictionary of its own, made of the caller's properties with the
/// common properties set over them, lets the preprocessors veto or amend each custom delivery, and keeps the last
/// `maximumEventRecords` events to replay them to consumers that register later.
///
/// A consumer that fails, or a preprocessor that does, is logged and misses that event alone. A common-property
/// provider that fails is not caught: the producer hears of it. Main thread only.
class AnalyticsService
{
public:
    using CommonEventProperties = std::vector<std::pair<std::string, Base::Value>>;
    /// False keeps the event from this consumer. May change the dictionary about to be delivered.
    using CustomEventPreprocessor =
        std::function<bool(ICustomEventConsumer* consumer, const std::string& eventName, EventProperties& properties)>;

    /// One custom delivery on its way through the preprocessors.
    struct CustomEventPreprocess
    {
        ICustomEventConsumer* consumer;
        const std::string& eventName;
        EventProperties& eventProperties;
        bool pass = true;
    };

    /// While false the device services do not ask for the advertising identifier.
    static inline bool canRequestAdvertisingIdentifier = true;
    /// The most records kept; 0 or less keeps none, so nothing is replayed.
    static inline int maximumEventRecords = 100;
    static inline bool sendPreviousEventsOnNewConsumer = true;

    /// Joins the list of every consumer interface the object implements, then replays the history to it alone.
    /// An object of neither interface changes nothing. Registering twice delivers twice.
    static void RegisterConsumer(Base::Object& consumer);
    /// Join one list without a replay.
    static void RegisterCustomEventConsumer(ICustomEventConsumer& consumer);
    static void RegisterRevenueEventConsumer(IRevenueEventConsumer& consumer);
    /// Takes the first registration out of each list; true when one was removed.
    static bool RemoveConsumer(Base::Object& consumer);
    /// Forgets the history always; the consumers, and the preprocessors with the common-property providers, on
    /// request. The records are dropped, not disposed.
    static void ResetService(bool clearConsumers, bool clearPreprocessors);

    static void LogCustomEvent(const std::string& eventName, std::shared_ptr<EventProperties> eventProperties);
    static void LogRevenueEvent(std::shared_ptr<const RevenueEvent> revenueEvent,
                                std::shared_ptr<EventProperties> eventProperties);

    /// A copy of `baseProperties` (empty for none) with every common property set into it.
    static EventProperties CreateNewDictionaryWithCommonProperties(const EventProperties* baseProperties);
    /// Every provider's pairs, providers in the order they were added.
    static CommonEventProperties GetAllCommonEventProperties();
    /// Forgets the history without disposing the records.
    static void ClearRecords();

    /// A preprocessor stays until its connection goes; one added or removed during a delivery counts from the next.
    [[nodiscard]] static Base::Connection AddCustomEventPreprocessor(CustomEventPreprocessor preprocessor);
    /// Each provider appends its pairs; they are asked anew for every delivery.
    static Base::Event<CommonEventProperties&>& onGetCommonEventProperties();
    static Base::Event<CustomEventPreprocess&>& onCustomEventPreprocess();

    static const std::vector<Listed<ICustomEventConsumer>>& customEventConsumers();
    static const std::vector<Listed<IRevenueEventConsumer>>& revenueEventConsumers();
    static const std::vector<std::shared_ptr<EventRecord>>& eventRecords();

private:
    /// The body and the revenue record come from the caller, who holds them for the whole delivery: a record that
    /// leaves the history meanwhile lets go of its own.
    static void DeliverCustomEvent(ICustomEventConsumer& consumer, const std::shared_ptr<CustomEventRecord>& record,
                                   const std::shared_ptr<const EventProperties>& body);
    static void DeliverRevenueEvent(IRevenueEventConsumer& consumer,
                                    const std::shared_ptr<const RevenueEvent>& revenueEvent,
                                    const std::shared_ptr<const EventProperties>& body);
    static void StoreRecord(std::shared_ptr<EventRecord> record);
};

} // namespace Vantor
