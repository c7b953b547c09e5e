#pragma once

#include "vantor/analytics/AnalyticsService.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Vantor
{

/// Hands custom events and in-app purchases to the ByteBrew SDK, once its system has switched it on.
class ByteBrewAnalyticsConsumer : public Base::Object, public ICustomEventConsumer, public IRevenueEventConsumer
{
public:
    void InitializeConsumer(bool consumeCustomEvents, bool consumeRevenueEvents);

    /// Every value as its text ("True" and "False" for flags); none stays none.
    void LogCustomEvent(const std::string& eventName, const EventProperties& eventProperties) override;
    /// The store and the receipt follow the revenue event's platform; the properties are not sent.
    void LogRevenueEvent(const RevenueEvent& revenueEvent, const EventProperties& eventProperties) override;

    bool isInitialized() const { return _isInitialized; }

private:
    bool _isInitialized = false;
    bool _consumeCustomEvents = false;
    bool _consumeRevenueEvents = false;
};

/// Starts the ByteBrew SDK while the framework loads, keeps its user attribute equal to the identity of
/// `_vantorIdentityKey`, and registers its consumer with the analytics service, which it takes out again when it is
/// destroyed.
class ByteBrewApi : public BehaviourSystemWithExplicitDependencies<ByteBrewApi>, public IMessageObserver
{
public:
    static void RegisterType();

    void InitializeSystem() override;
    virtual void OnIdentityChanged(SmartDictionary& parameters);

    const std::shared_ptr<ByteBrewAnalyticsConsumer>& analyticsConsumer() const { return _analyticsConsumer; }

    // Set in scene data.
    std::string _vantorIdentityKey = "cloudUserID";
    bool _isCustomEventConsumer = true;
    bool _isRevenueEventConsumer = true;
    bool _sendTechnicalTestMessages = true;

protected:
    void OnDestroy() override;

private:
    std::optional<std::string> userID() const;

    std::shared_ptr<ByteBrewAnalyticsConsumer> _analyticsConsumer = std::make_shared<ByteBrewAnalyticsConsumer>();

    BOOST_DESCRIBE_CLASS(ByteBrewApi, (),
                         (_vantorIdentityKey, _isCustomEventConsumer, _isRevenueEventConsumer,
                          _sendTechnicalTestMessages),
                         (), ())
};

} // namespace Vantor
