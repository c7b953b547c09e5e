/*
 * Reports sessions, finished loads, notable errors, notifications and technical tests as custom
 * events. Most of these arrive as messages that Start connects to handlers, which read the
 * dictionary and build the body. Sessions take a longer path: regaining focus after a long enough
 * pause sets a new session ID, the identity's message comes back to OnIdentityChanged, and a
 * routine then reports a load for the new session. The fields suspendedTime and isFirstSession
 * link these steps, so the order in which they are written matters.
 */
#include "vantor/analytics/GeneralAnalyticsObserver.h"

#include "base/TextFormat.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/device/Identity.h"
#include "vantor/messaging/CommonMessages.h"
#include "vantor/time/DateTimeTools.h"

namespace Vantor
{

namespace
{

using Text = std::optional<std::string>;

} // namespace

void GeneralAnalyticsObserver::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<GeneralAnalyticsObserver, BaseBehaviour>("Vantor");
}

void GeneralAnalyticsObserver::Start()
{
    // Wraps a member function as a message listener. The handler is captured by value because the
    // listener runs long after this helper has gone out of scope.
    const auto listen = [this](const HashedString& name, void (GeneralAnalyticsObserver::*handler)(SmartDictionary&)) {
        Messenger::RegisterObserver(name, *this,
                                    MessageListenerWithParameters([this, handler](SmartDictionary& parameters) {
                                        (this->*handler)(parameters);
                                    }));
    };
    listen(Identity::MESSAGE_ID_CHANGED, &GeneralAnalyticsObserver::OnIdentityChanged);
    listen(CommonMessages::MESSAGE_NOTABLE_ERROR, &GeneralAnalyticsObserver::OnNotableError);
    listen(CommonMessages::MESSAGE_USER_NOTIFICATION_INTERACTION,
           &GeneralAnalyticsObserver::OnUserNotificationInteraction);
    listen(CommonMessages::MESSAGE_LOCAL_NOTIFICATION_RECEIVED, &GeneralAnalyticsObserver::OnLocalNotificationReceived);
    listen(CommonMessages::MESSAGE_TECHNICAL_TEST, &GeneralAnalyticsObserver::OnTechnicalTest);
}

void GeneralAnalyticsObserver::OnApplicationFocus(bool isFocused)
{
    const auto now = DateTimeTools::LocalNow();
    if (!isFocused)
    {
        // Noted even when controlVantorSession is off, so a pause is measured correctly if the
        // flag is turned on before focus returns.
        suspendedTime = now;
        return;
    }
    if (!controlVantorSession)
        return;
    const auto elapsed = DateTimeTools::Subtract(now, suspendedTime);
    Runtime::Log::Info("[AnalyticsObserver] The app has been suspended for " + Base::FormatSpan(elapsed, "c"));
    // The limit is in minutes and the span in seconds. With maxSessionMinutes at 30 the bound is
    // 1800: a pause of 1799 seconds keeps the session, and one of exactly 1800 starts a new one.
    if (elapsed.TotalSeconds() < static_cast<double>(maxSessionMinutes) * 60.0)
        return;
    Runtime::Log::Info("[AnalyticsObserver] The app has been suspended long enough to start a new session");
    // A suspendedTime still equal to a default DateTime means that no loss of focus has been
    // recorded, so this is the opening session and not a return. It has to be read before the next
    // line overwrites it, and set before the session ID changes, because OnSessionChanged depends
    // on it.
    isFirstSession = suspendedTime.ticks == Base::DateTime().ticks;
    // Restarts the measurement, so a second gain of focus with no loss in between does not count
    // the same pause again.
    suspendedTime = now;
    // The identity tells the change, which reaches `OnIdentityChanged`.
    Identity::SetSessionID(Identity::CreateID(IdType::randomGUID));
}

void GeneralAnalyticsObserver::OnIdentityChanged(SmartDictionary& parameters)
{
    // The message covers every kind of ID; only a new session ID matters here.
    if (parameters.GetValue<HashedString>(Identity::PARAM_KIND) == Identity::KIND_SESSION_ID)
        OnSessionChanged();
}

void GeneralAnalyticsObserver::OnSessionChanged()
{
    const auto manager = Manager();
    // The load is reported only when the system is ready and this is not the first session. A
    // session ID set elsewhere takes this path too, not just one set by OnApplicationFocus.
    if (manager && manager->systemStatus() == SystemStatus::ready && !isFirstSession)
        StartRoutine(OnNewSessionRoutine());
    // Cleared whether or not a report was started, so the exemption covers a single session
    // change.
    isFirstSession = false;
}

Runtime::Routine GeneralAnalyticsObserver::OnNewSessionRoutine()
{
    // Puts the report off by a frame, so it is not sent from within the handling of the ID change.
    co_await Runtime::NextFrame();
    // Nothing was actually loaded, so both durations are 0 and the context alone marks this as a
    // new session.
    OnLoadComplete(std::string(LOAD_CONTEXT_NEW_SESSION), 0, 0);
}

void GeneralAnalyticsObserver::OnLoadComplete(const std::string& loadContext, float seconds,
                                              float secondsRequiredUserInteraction)
{
    const auto manager = Manager();
    // The device and network values all come from the manager; without it the event is sent with
    // no body, and the given context and durations are left out.
    if (!manager)
        return SendCustomEvent(std::string(EVENT_LOAD_COMPLETE), nullptr);
    auto body = Body({
        {std::string(PARAM_SECONDS_SINCE_LOAD_STARTED), seconds},
        {std::string(PARAM_SECONDS_REQUIRED_USER_INTERACTION), secondsRequiredUserInteraction},
        {std::string(PARAM_LOAD_CONTEXT), loadContext},
        {std::string(PARAM_DEVICE_NAME), manager->DeviceName()},
        {std::string(PARAM_HARDWARE_VERSION), manager->DeviceModel()},
        {std::string(PARAM_MOBILE_CARRIER), manager->NetworkCarrier().value_or("none")},
        {std::string(PARAM_NETWORK_REACHABILITY), manager->InternetReachabilityString()},
    });
    // The manufacturer's key is left out when unknown, unlike the carrier, which is then reported
    // as "none".
    if (const auto manufacturer = manager->DeviceManufacturer())
        body->insert_or_assign(std::string(PARAM_MANUFACTURER), *manufacturer);
    SendCustomEvent(std::string(EVENT_LOAD_COMPLETE), std::move(body));
}

void GeneralAnalyticsObserver::OnNotableError(SmartDictionary& parameters)
{
    const auto type = parameters.GetValue<Text>(CommonMessages::PARAM_ERROR_TYPE);
    // An error without a type is dropped, whereas a missing description does not stop the report.
    if (!type)
        return;
    SendCustomEvent(std::string(EVENT_NOTABLE_ERROR),
                    Body({{std::string(PARAM_ERROR_TYPE), *type},
                          {std::string(PARAM_ERROR_DESCRIPTION),
                           parameters.GetValue<Text>(CommonMessages::PARAM_ERROR_DESCRIPTION)}}));
}

void GeneralAnalyticsObserver::OnUserNotificationInteraction(SmartDictionary& parameters)
{
    using Messages = CommonMessages;
    // Defaults stand in for missing parameters: the name becomes an empty text, and the launch
    // flag counts as true.
    auto body = Body({
        {std::string(PARAM_NOTIFICATION_NAME), parameters.GetValue<std::string>(Messages::PARAM_NOTIFICATION_NAME, "")},
        {std::string(PARAM_NOTIFICATION_LAUNCH), parameters.GetValue<bool>(Messages::PARAM_NOTIFICATION_LAUNCH, true)},
        {std::string(PARAM_NOTIFICATION_COMMUNICATION_STATE),
         Messages::FormatEnum(Messages::NotificationCommunicationState::OPEN)},
    });
    const auto sender = parameters.GetValue<std::string>(Messages::PARAM_COMMUNICATION_SENDER, "");
    // The sender decides whether campaign and cohort details are added. Without one the body keeps
    // its three basic fields, even if the message carries a campaign ID.
    if (!sender.empty())
    {
        const auto text = [&](const HashedString& key) { return parameters.GetValue<std::string>(key, ""); };
        body->insert_or_assign("communicationSender", sender);
        // An ID absent from the message is reported as -100, so the key is present whenever there
        // is a sender.
        body->insert_or_assign("campaignId", parameters.GetValue<std::int32_t>(Messages::PARAM_CAMPAIGN_ID, -100));
        body->insert_or_assign("campaignName", text(Messages::PARAM_CAMPAIGN_NAME));
        body->insert_or_assign("cohortGroup", text(Messages::PARAM_COHORT_GROUP));
        body->insert_or_assign("cohortId", parameters.GetValue<std::int32_t>(Messages::PARAM_COHORT_ID, -100));
        body->insert_or_assign("cohortName", text(Messages::PARAM_COHORT_NAME));
    }
    SendCustomEvent(std::string(EVENT_NOTIFICATION_OPENED), std::move(body));
}

void GeneralAnalyticsObserver::OnLocalNotificationReceived(SmartDictionary& parameters)
{
    using Messages = CommonMessages;
    // Shares its event name with OnUserNotificationInteraction; the communication state, DELIVERED
    // here and OPEN there, tells the two apart. Campaign details are not read for local
    // notifications.
    SendCustomEvent(std::string(EVENT_NOTIFICATION_OPENED),
                    Body({
                        {std::string(PARAM_NOTIFICATION_NAME),
                         parameters.GetValue<std::string>(Messages::PARAM_NOTIFICATION_NAME, "")},
                        {std::string(PARAM_NOTIFICATION_LAUNCH),
                         parameters.GetValue<bool>(Messages::PARAM_NOTIFICATION_LAUNCH, true)},
                        {std::string(PARAM_NOTIFICATION_COMMUNICATION_STATE),
                         Messages::FormatEnum(Messages::NotificationCommunicationState::DELIVERED)},
                    }));
}

void GeneralAnalyticsObserver::OnTechnicalTest(SmartDictionary& parameters)
{
    TechnicalTest(parameters.GetValue<Text>(CommonMessages::PARAM_TECHNICAL_TEST_NAME),
                  parameters.GetValue<Text>(CommonMessages::PARAM_TECHNICAL_TEST_MESSAGE));
}

// Takes plain texts rather than a dictionary, so a test can be reported without sending a message.
// Either text may be empty, and the event is sent regardless.
void GeneralAnalyticsObserver::TechnicalTest(const std::optional<std::string>& testName,
                                             const std::optional<std::string>& testMessage)
{
    SendCustomEvent(std::string(EVENT_TECHNICAL_TEST),
                    Body({{std::string(PARAM_TECHNICAL_TEST_NAME), testName},
                          {std::string(PARAM_TECHNICAL_TEST_MESSAGE), testMessage}}));
}

} // namespace Vantor
