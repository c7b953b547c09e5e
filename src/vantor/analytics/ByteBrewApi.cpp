/*
 * Bridges the analytics service and the ByteBrew SDK. InitializeSystem switches the consumer on
 * with the flags from scene data, starts the SDK and then registers the consumer; from there on
 * events arrive through its two Log methods, which turn them into SDK calls. Identity messages
 * refresh the user attribute on a separate path.
 */
#include "vantor/analytics/ByteBrewApi.h"

#include "services/ByteBrew.h"
#include "vantor/device/Identity.h"
#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

void ByteBrewAnalyticsConsumer::InitializeConsumer(bool consumeCustomEvents, bool consumeRevenueEvents)
{
    _consumeCustomEvents = consumeCustomEvents;
    _consumeRevenueEvents = consumeRevenueEvents;
    _isInitialized = true;
}

void ByteBrewAnalyticsConsumer::LogCustomEvent(const std::string& eventName, const EventProperties& eventProperties)
{
    // An event that comes before InitializeConsumer is dropped here, not queued.
    if (!_isInitialized || !_consumeCustomEvents)
        return;
    Services::ByteBrew::Parameters parameters;
    parameters.reserve(eventProperties.size());
    for (const auto& [key, value] : eventProperties)
        parameters.emplace_back(key, value.IsNone() ? std::nullopt : std::optional<std::string>(value.ToString()));
    Services::ByteBrew::NewCustomEvent(eventName, parameters);
}

void ByteBrewAnalyticsConsumer::LogRevenueEvent(const RevenueEvent& revenueEvent, const EventProperties&)
{
    if (!_isInitialized || !_consumeRevenueEvents)
        return;
    // A float holds about seven significant digits: a price of 1234567.89 goes out as 1234567.875.
    const auto amount = static_cast<float>(revenueEvent.localizedPrice);
    const auto item = revenueEvent.purchaseItemID.ToString();
    // The record's dynamic type picks the call. A record of neither store type goes out under
    // "shop" without a receipt.
    if (const auto* apple = dynamic_cast<const iOSRevenueEvent*>(&revenueEvent))
        Services::ByteBrew::TrackiOSInAppPurchaseEvent("Apple App Store", revenueEvent.currencyCode, amount, item, item,
                                                       apple->singleItemReceipt);
    else if (const auto* google = dynamic_cast<const AndroidRevenueEvent*>(&revenueEvent))
        Services::ByteBrew::TrackGoogleInAppPurchaseEvent("Google Play Store", revenueEvent.currencyCode, amount, item,
                                                          item, google->receiptJson, google->receiptSignature);
    else
        Services::ByteBrew::TrackInAppPurchaseEvent("shop", revenueEvent.currencyCode, amount, item, item);
}

void ByteBrewApi::RegisterType()
{
    LoadableSystemTypes::Register<ByteBrewApi, BaseBehaviour>();
}

std::optional<std::string> ByteBrewApi::userID() const
{
    if (_vantorIdentityKey.empty())
        return std::nullopt;
    return Identity::GetID(_vantorIdentityKey);
}

void ByteBrewApi::InitializeSystem()
{
    SetSystemStatus(SystemStatus::initializing);
    // The order matters: RegisterConsumer may replay the stored events at once, so the consumer
    // must be switched on and the SDK started before it, or that replay would be lost.
    _analyticsConsumer->InitializeConsumer(_isCustomEventConsumer, _isRevenueEventConsumer);
    Services::ByteBrew::InitializeByteBrew();
    Services::ByteBrew::SetCustomUserDataAttribute(_vantorIdentityKey, userID());
    AnalyticsService::RegisterConsumer(*_analyticsConsumer);
    Messenger::RegisterObserver(Identity::MESSAGE_ID_CHANGED, *this,
                                [this](SmartDictionary& parameters) { OnIdentityChanged(parameters); });
    SetSystemStatus(SystemStatus::ready);
    // Goes straight to the SDK, past the service and the consumer's flags, so it is sent even when
    // custom events are switched off.
    if (_sendTechnicalTestMessages)
        Services::ByteBrew::NewCustomEvent("technicalTest",
                                           {{"technicalTestName", std::string("ByteBrew event test")}});
}

void ByteBrewApi::OnIdentityChanged(SmartDictionary& parameters)
{
    // The message names the identity kind that changed; a change of another kind leaves the
    // attribute alone.
    if (parameters.GetValue<HashedString>(Identity::PARAM_KIND) == HashedString(_vantorIdentityKey))
        Services::ByteBrew::SetCustomUserDataAttribute(_vantorIdentityKey, userID());
}

void ByteBrewApi::OnDestroy()
{
    // The consumer goes with its system; left registered, a framework reset would bring a second one beside it and
    // every event would be reported twice.
    AnalyticsService::RemoveConsumer(*_analyticsConsumer);
    BehaviourSystemWithExplicitDependencies<ByteBrewApi>::OnDestroy();
}

} // namespace Vantor
