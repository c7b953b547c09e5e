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

    static AnalyticsLink& Get();
};

} // namespace Vantor
