#pragma once

#include "runtime/io/Log.h"
#include "vantor/analytics/AnalyticsObserverManager.h"
#include "vantor/core/BehaviourSingleton.h"
#include "vantor/messaging/Messenger.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace Vantor
{

/// The base of the analytics observers: one live instance per observer class T, listening on the message bus from
/// its start, and sending its events through the observer manager. Without a manager its events are dropped with an
/// error.
template <class T>
class AnalyticsObserverBase : public BehaviourSingleton<T>, public IMessageObserver
{
public:
    virtual void SendCustomEvent(const std::string& eventName, std::shared_ptr<EventProperties> eventBody)
    {
        if (const auto manager = Manager())
            manager->SendCustomEvent(eventName, std::move(eventBody));
        else
            Runtime::Log::Error(
                "[" + Base::ClassName(typeid(*this)) +
                "] Could not send custom event because the AnalyticsObserverManager could not be found");
    }

protected:
    /// The live manager, or none.
    static std::shared_ptr<AnalyticsObserverManager> Manager()
    {
        return AnalyticsObserverManager::exists() ? AnalyticsObserverManager::instance() : nullptr;
    }

    /// A body from its pairs, in their order.
    static std::shared_ptr<EventProperties> Body(std::initializer_list<std::pair<std::string, Base::Value>> pairs)
    {
        auto body = std::make_shared<EventProperties>();
        for (const auto& [key, value] : pairs)
            body->insert_or_assign(key, value);
        return body;
    }
};

} // namespace Vantor
