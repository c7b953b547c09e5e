#pragma once

#include "base/Event.h"
#include "vantor/core/Listed.h"
#include "vantor/messaging/SmartDictionary.h"

#include <string>
#include <vector>

namespace Vantor
{

/// Hears every custom analytics event, with its name and properties.
class ICustomEventConsumer
{
public:
    virtual ~ICustomEventConsumer() = default;
    virtual void LogCustomEvent(const std::string& eventName, const SmartDictionary& properties) = 0;
};

/// Hears every revenue event, with its properties.
class IRevenueEventConsumer
{
public:
    virtual ~IRevenueEventConsumer() = default;
    virtual void LogRevenueEvent(const SmartDictionary& properties) = 0;
};

/// The process-wide analytics service: its consumer lists, the handlers that prepare every event, and the events it
/// has recorded. The framework core takes destroyed components out of the consumer lists and resets the service with
/// the framework.
class AnalyticsService
{
public:
    struct RecordedEvent
    {
        std::string name;
        SmartDictionary properties;
    };

    /// True from the start of the process; nothing in the client changes it. While it is false the device services
    /// do not ask for the advertising identifier.
    static inline bool canRequestAdvertisingIdentifier = true;

    /// Joins the consumer lists of the interfaces that `consumer` implements; an object of neither is refused.
    static void AddConsumer(Base::Object& consumer);
    /// Leaves both lists. True when it was in either.
    static bool RemoveConsumer(Base::Object& consumer);
    /// Forgets the recorded events always, the consumers and the preparing handlers on request.
    static void ResetService(bool clearConsumers, bool clearPreprocessors);

    /// Raised for every custom event before the consumers hear it, so that its properties can be changed.
    static Base::Event<const std::string&, SmartDictionary&>& onPreprocessCustomEvent();
    /// Raised to gather the properties that every event carries.
    static Base::Event<SmartDictionary&>& onCommonEventProperties();

    static const std::vector<Listed<ICustomEventConsumer>>& customEventConsumers();
    static const std::vector<Listed<IRevenueEventConsumer>>& revenueEventConsumers();
    static std::vector<RecordedEvent>& recordedEvents();
};

} // namespace Vantor
