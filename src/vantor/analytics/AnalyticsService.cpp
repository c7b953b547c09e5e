/*
 * Fans custom and revenue events out to the registered consumers and keeps a bounded history for
 * those that register later. A logged event is recorded first, then delivered to each held
 * consumer as a fresh copy of its body with the common properties merged in; custom events also
 * pass the preprocessors, which may change or veto them. All calls share the one State behind
 * Service(). Consumers and handlers may call back into the service during a delivery, which is why
 * the loops copy entries and hold bodies themselves.
 */
#include "vantor/analytics/AnalyticsService.h"

#include "runtime/io/Log.h"
#include "vantor/time/DateTimeTools.h"

#include <algorithm>
#include <exception>

namespace Vantor
{

namespace
{

struct State
{
    std::vector<Listed<ICustomEventConsumer>> customEventConsumers;
    std::vector<Listed<IRevenueEventConsumer>> revenueEventConsumers;
    Base::Event<AnalyticsService::CustomEventPreprocess&> customEventPreprocess;
    Base::Event<AnalyticsService::CommonEventProperties&> commonEventProperties;
    std::vector<std::shared_ptr<EventRecord>> eventRecords;
};

State& Service()
{
    // Built on the first call, so nobody has to set the service up, and references taken from it
    // stay valid while other code changes the lists.
    static State state;
    return state;
}

template <class T>
bool RemoveFirst(std::vector<Listed<T>>& list, const T* target)
{
    // A failed dynamic_cast in RemoveConsumer arrives here as null and simply finds nothing.
    if (!target)
        return false;
    // Matches by address and removes one entry, so a consumer registered twice has to be removed
    // twice.
    const auto found = std::find_if(list.begin(), list.end(), [&](auto& listed) { return listed.target == target; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

void LogConsumerError(const std::string& what, const std::exception& error)
{
    Runtime::Log::Error("[AnalyticsService] " + what + ": " + error.what());
}

} // namespace

// The body is shared with the caller, not copied. A change that the caller makes to it later shows
// up when the event is replayed to a new consumer.
EventRecord::EventRecord(std::shared_ptr<EventProperties> originalEventBody)
    : timestamp(DateTimeTools::LocalNow()), originalEventBody(std::move(originalEventBody))
{}

CustomEventRecord::CustomEventRecord(std::string eventName, std::shared_ptr<EventProperties> originalEventBody)
    : EventRecord(std::move(originalEventBody)), eventName(std::move(eventName))
{}

void CustomEventRecord::AddRecord(const ICustomEventConsumer& consumer,
                                  std::shared_ptr<const EventProperties> eventBody)
{
    // A record that left the history while it was being delivered notes nothing more.
    if (m_disposed)
        return;
    // Keeps the class name instead of the consumer, so the record can outlive it.
    consumerRecords.push_back({Base::ClassName(typeid(consumer)), std::move(eventBody)});
}

void CustomEventRecord::Dispose()
{
    // The event name is kept, because a delivery under way still reads it from the record. The
    // body is only released here; a delivery that holds its own pointer goes on using it.
    m_disposed = true;
    consumerRecords.clear();
    consumerRecords.shrink_to_fit();
    originalEventBody.reset();
}

RevenueEventRecord::RevenueEventRecord(std::shared_ptr<const RevenueEvent> revenueEvent,
                                       std::shared_ptr<EventProperties> originalEventBody)
    : EventRecord(std::move(originalEventBody)), revenueEvent(std::move(revenueEvent))
{}

void RevenueEventRecord::Dispose()
{
    m_disposed = true;
    revenueEvent.reset();
    originalEventBody.reset();
}

void AnalyticsService::RegisterConsumer(Base::Object& consumer)
{
    auto* custom = dynamic_cast<ICustomEventConsumer*>(&consumer);
    auto* revenue = dynamic_cast<IRevenueEventConsumer*>(&consumer);
    // An object that implements both interfaces joins both lists. It is listed before the replay,
    // so events logged while it hears the old ones reach it as well.
    if (custom)
        RegisterCustomEventConsumer(*custom);
    if (revenue)
        RegisterRevenueEventConsumer(*revenue);
    if ((!custom && !revenue) || !sendPreviousEventsOnNewConsumer)
        return;
    // The history as it stands now, bodies and all: what the consumer logs while it hears the old events is new to it
    // anyway, and may push old records out of the history before their turn comes.
    struct Replayed
    {
        std::shared_ptr<EventRecord> record;
        std::shared_ptr<const EventProperties> body;
        std::shared_ptr<const RevenueEvent> revenueEvent;
    };
    std::vector<Replayed> records;
    for (const auto& record : Service().eventRecords)
    {
        // The revenue event is copied out as well, because Dispose resets it in a record that
        // leaves the history.
        const auto* revenueRecord = dynamic_cast<const RevenueEventRecord*>(record.get());
        records.push_back({record, record->originalEventBody, revenueRecord ? revenueRecord->revenueEvent : nullptr});
    }
    for (const auto& [record, body, revenueEvent] : records)
    {
        // Replays in logging order, both kinds mixed. A custom record has no revenue event, so a
        // consumer of revenue alone passes over it. Common properties and preprocessors run again
        // here, so an old event carries their present values, such as today's play time.
        if (const auto customRecord = std::dynamic_pointer_cast<CustomEventRecord>(record); customRecord && custom)
            DeliverCustomEvent(*custom, customRecord, body);
        else if (revenueEvent && revenue)
            DeliverRevenueEvent(*revenue, revenueEvent, body);
    }
}

void AnalyticsService::RegisterCustomEventConsumer(ICustomEventConsumer& consumer)
{
    Service().customEventConsumers.push_back(Listed<ICustomEventConsumer>::Of(consumer));
}

void AnalyticsService::RegisterRevenueEventConsumer(IRevenueEventConsumer& consumer)
{
    Service().revenueEventConsumers.push_back(Listed<IRevenueEventConsumer>::Of(consumer));
}

bool AnalyticsService::RemoveConsumer(Base::Object& consumer)
{
    // Both removals run before the results are combined; joining the calls with || would leave an
    // object of both kinds in the second list.
    const bool custom = RemoveFirst(Service().customEventConsumers, dynamic_cast<ICustomEventConsumer*>(&consumer));
    const bool revenue = RemoveFirst(Service().revenueEventConsumers, dynamic_cast<IRevenueEventConsumer*>(&consumer));
    return custom || revenue;
}

void AnalyticsService::ResetService(bool clearConsumers, bool clearPreprocessors)
{
    auto& state = Service();
    if (clearConsumers)
    {
        state.customEventConsumers.clear();
        state.revenueEventConsumers.clear();
    }
    if (clearPreprocessors)
    {
        state.customEventPreprocess.Clear();
        state.commonEventProperties.Clear();
    }
    // The history goes whatever the two flags say.
    state.eventRecords.clear();
}

void AnalyticsService::LogCustomEvent(const std::string& eventName, std::shared_ptr<EventProperties> eventProperties)
{
    const auto record = std::make_shared<CustomEventRecord>(eventName, eventProperties);
    // Stored before delivery, so an event that a consumer logs in answer comes after this one in
    // the history.
    if (maximumEventRecords > 0)
        StoreRecord(record);
    // By index, the length read anew each time: a consumer may register or leave while it is being served. The body
    // is held here, since a consumer's own events may push the record out of the history before the next one hears it.
    auto& consumers = Service().customEventConsumers;
    for (std::size_t i = 0; i < consumers.size(); ++i)
    {
        // A copy, because a registration during the call may reallocate the vector and leave a
        // reference dangling.
        const auto listed = consumers[i];
        if (listed.IsHeld())
            DeliverCustomEvent(*listed.target, record, eventProperties);
    }
}

void AnalyticsService::LogRevenueEvent(std::shared_ptr<const RevenueEvent> revenueEvent,
                                       std::shared_ptr<EventProperties> eventProperties)
{
    const auto record = std::make_shared<RevenueEventRecord>(revenueEvent, eventProperties);
    if (maximumEventRecords > 0)
        StoreRecord(record);
    auto& consumers = Service().revenueEventConsumers;
    for (std::size_t i = 0; i < consumers.size(); ++i)
    {
        const auto listed = consumers[i];
        if (listed.IsHeld())
            DeliverRevenueEvent(*listed.target, revenueEvent, eventProperties);
    }
}

void AnalyticsService::DeliverCustomEvent(ICustomEventConsumer& consumer,
                                          const std::shared_ptr<CustomEventRecord>& record,
                                          const std::shared_ptr<const EventProperties>& body)
{
    // Each consumer gets its own copy, so what a preprocessor changes for one does not reach the
    // next or the caller's body.
    auto properties = std::make_shared<EventProperties>(CreateNewDictionaryWithCommonProperties(body.get()));
    try
    {
        CustomEventPreprocess preprocess{&consumer, record->eventName, *properties};
        // The first veto settles it: handlers after it are visited but not run. An exception from
        // a handler is caught below and logged as this consumer's failure.
        Service().customEventPreprocess.ForEach([&](const auto& handler) {
            if (preprocess.pass)
                handler(preprocess);
        });
        // A vetoed event stays in the history without a note for this consumer, and a later replay
        // asks the preprocessors again.
        if (!preprocess.pass)
            return;
        consumer.LogCustomEvent(record->eventName, *properties);
        // Reached only when the consumer did not throw, so the record lists successful deliveries,
        // with the body as it was after preprocessing.
        if (maximumEventRecords > 0)
            record->AddRecord(consumer, std::move(properties));
    }
    catch (const std::exception& error)
    {
        // The error ends here, so the consumers after this one still get the event.
        LogConsumerError(Base::ClassName(typeid(consumer)) + " could not log \"" + record->eventName + "\"", error);
    }
}

void AnalyticsService::DeliverRevenueEvent(IRevenueEventConsumer& consumer,
                                           const std::shared_ptr<const RevenueEvent>& revenueEvent,
                                           const std::shared_ptr<const EventProperties>& body)
{
    if (!revenueEvent)
        return;
    // Revenue events take the common properties but no preprocessor, and no note is kept of who
    // received them.
    const auto properties = CreateNewDictionaryWithCommonProperties(body.get());
    try
    {
        consumer.LogRevenueEvent(*revenueEvent, properties);
    }
    catch (const std::exception& error)
    {
        LogConsumerError(Base::ClassName(typeid(consumer)) + " could not log a revenue event", error);
    }
}

EventProperties AnalyticsService::CreateNewDictionaryWithCommonProperties(const EventProperties* baseProperties)
{
    // Common properties win over the event's own: a body with "platform" set to "x" goes out as
    // "Android" when a handler supplies that. A null body counts as empty.
    EventProperties properties = baseProperties ? *baseProperties : EventProperties();
    for (auto& [key, value] : GetAllCommonEventProperties())
        properties.insert_or_assign(std::move(key), std::move(value));
    return properties;
}

AnalyticsService::CommonEventProperties AnalyticsService::GetAllCommonEventProperties()
{
    CommonEventProperties pairs;
    // Handlers append to the one list in turn. It is raised anew for each delivery, so an event
    // with three consumers asks three times.
    Service().commonEventProperties.Raise(pairs);
    return pairs;
}

void AnalyticsService::ClearRecords()
{
    Service().eventRecords.clear();
}

Base::Connection AnalyticsService::AddCustomEventPreprocessor(CustomEventPreprocessor preprocessor)
{
    return Service().customEventPreprocess.Connect(
        [preprocessor = std::move(preprocessor)](CustomEventPreprocess& preprocess) {
            // Turns the returned bool into the pass flag; a handler connected straight to
            // onCustomEventPreprocess() sets that flag itself.
            preprocess.pass = preprocessor(preprocess.consumer, preprocess.eventName, preprocess.eventProperties);
        });
}

Base::Event<AnalyticsService::CommonEventProperties&>& AnalyticsService::onGetCommonEventProperties()
{
    return Service().commonEventProperties;
}

Base::Event<AnalyticsService::CustomEventPreprocess&>& AnalyticsService::onCustomEventPreprocess()
{
    return Service().customEventPreprocess;
}

const std::vector<Listed<ICustomEventConsumer>>& AnalyticsService::customEventConsumers()
{
    return Service().customEventConsumers;
}

const std::vector<Listed<IRevenueEventConsumer>>& AnalyticsService::revenueEventConsumers()
{
    return Service().revenueEventConsumers;
}

const std::vector<std::shared_ptr<EventRecord>>& AnalyticsService::eventRecords()
{
    return Service().eventRecords;
}

void AnalyticsService::StoreRecord(std::shared_ptr<EventRecord> record)
{
    auto& records = Service().eventRecords;
    records.push_back(std::move(record));
    // Clamped before the cast, since a negative maximum would turn into a huge size and the
    // history would not be trimmed. With a maximum of 3, a fourth record pushes out the first.
    const auto limit = static_cast<std::size_t>(std::max(maximumEventRecords, 0));
    while (records.size() > limit)
    {
        // Held by value, because erasing destroys the list's pointer and Dispose still needs the
        // record. Disposing frees the bodies even while a delivery keeps the record alive.
        const auto oldest = records.front();
        records.erase(records.begin());
        oldest->Dispose();
    }
}

} // namespace Vantor
