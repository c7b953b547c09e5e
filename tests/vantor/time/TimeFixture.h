/*
 * Starts an application with a time system and records each "timeChanged" message in order, for
 * tests to compare by index or count.
 */
#pragma once

#include "vantor/assets/SystemFixture.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/time/TimeSystem.h"

#include <optional>
#include <vector>

namespace VantorTesting
{

/// A system loader with a time system, and the "timeChanged" messages that it sends.
class TimeFixture : public SystemFixture
{
protected:
    struct Listener : Vantor::IMessageObserver
    {};

    template <class Configure>
    std::shared_ptr<Vantor::TimeSystem> StartTimeSystem(Configure configure, Runtime::ApplicationSettings settings = {})
    {
        Start(std::move(settings));
        // Registered before the system is added, so that a message sent during its start is not
        // missed.
        Vantor::Messenger::RegisterObserver(
            Vantor::TimeSystem::MESSAGE_TIME_CHANGED, listener, [this](Vantor::SmartDictionary& parameters) {
                const auto& value = parameters.At(Vantor::TimeSystem::PARAM_CURRENT_TIME);
                // A message without a time is kept as an empty entry, which tells "no time" apart
                // from "no message".
                timeChanges.push_back(value.IsNone() ? std::nullopt : std::optional(value.As<Base::DateTime>()));
            });
        return Add<Vantor::TimeSystem>(configure);
    }
    std::shared_ptr<Vantor::TimeSystem> StartTimeSystem()
    {
        return StartTimeSystem([](Vantor::TimeSystem&) {});
    }

    Listener listener;
    std::vector<std::optional<Base::DateTime>> timeChanges;
};

} // namespace VantorTesting
