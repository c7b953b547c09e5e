#pragma once

#include "base/Object.h"

namespace Vantor
{

/// What the core asks of the analytics service, which sits above it: the service fills these in when the framework's
/// types are registered. Until then the core has no analytics to tell.
struct AnalyticsLink
{
    /// Takes a destroyed component out of the consumer lists; true when it was in one.
    bool (*removeConsumer)(Base::Object& consumer) = nullptr;
    /// Resets the service with the framework.
    void (*resetService)(bool clearConsumers, bool clearPreprocessors) = nullptr;
    /// Whether the device services may ask for the advertising identifier.
    bool (*canRequestAdvertisingIdentifier)() = nullptr;

    static AnalyticsLink& Get();

    /// The service's switch, which is on from the start of the process.
    static bool CanRequestAdvertisingIdentifier()
    {
        const auto ask = Get().canRequestAdvertisingIdentifier;
        return !ask || ask();
    }
};

} // namespace Vantor
