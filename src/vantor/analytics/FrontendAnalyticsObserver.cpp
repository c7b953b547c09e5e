/*
 * Listens for two messages, the end of the core tutorial and a user-interface interaction, and
 * sends each on as a custom event. Start does the registering, so nothing is reported from
 * messages before it has run. Prompts have no message here: game code calls OnPromptTriggered
 * directly.
 */
#include "vantor/analytics/FrontendAnalyticsObserver.h"

#include "runtime/types/TypeRegistry.h"
#include "vantor/messaging/CommonMessages.h"

namespace Vantor
{

namespace
{

using Text = std::optional<std::string>;

} // namespace

void FrontendAnalyticsObserver::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<FrontendAnalyticsObserver, BaseBehaviour>("Vantor");
}

void FrontendAnalyticsObserver::Start()
{
    // The tutorial message needs no parameters, hence the plain listener type. Both lambdas hold a
    // raw this, so the registrations must not outlive the observer.
    Messenger::RegisterObserver(CommonMessages::MESSAGE_CORE_TUTORIAL_FINISHED, *this,
                                MessageListener([this] { OnCoreTutorialFinished(); }));
    Messenger::RegisterObserver(
        CommonMessages::MESSAGE_UI_INTERACTION, *this,
        MessageListenerWithParameters([this](SmartDictionary& parameters) { OnUIInteraction(parameters); }));
}

void FrontendAnalyticsObserver::OnCoreTutorialFinished()
{
    const auto manager = Manager();
    // Without a manager the install time is unknown, so the event still goes out, but with no
    // body.
    if (!manager)
        return SendCustomEvent(std::string(EVENT_TUTORIAL_CORE_FINISHED), nullptr);
    // Dividing by 60.0 keeps the fraction: 90 seconds since the install give 1.5 minutes.
    const auto minutes = static_cast<float>(manager->TimeSinceInstall().TotalSeconds() / 60.0);
    SendCustomEvent(std::string(EVENT_TUTORIAL_CORE_FINISHED), Body({{"real_minutes_since_install", minutes}}));
}

void FrontendAnalyticsObserver::OnUIInteraction(SmartDictionary& parameters)
{
    // Reading each value as an optional text lets an interaction that lacks, say, a location still
    // be reported. The four arguments select the public overload, so messages and direct calls end
    // in the same event.
    OnUIInteraction(parameters.GetValue<Text>(CommonMessages::PARAM_UI_ACTION),
                    parameters.GetValue<Text>(CommonMessages::PARAM_UI_LOCATION),
                    parameters.GetValue<Text>(CommonMessages::PARAM_UI_NAME),
                    parameters.GetValue<Text>(CommonMessages::PARAM_UI_TYPE));
}

void FrontendAnalyticsObserver::OnUIInteraction(const std::optional<std::string>& action,
                                                const std::optional<std::string>& location,
                                                const std::optional<std::string>& name,
                                                const std::optional<std::string>& type)
{
    SendCustomEvent(std::string(EVENT_UI_INTERACTION), Body({{std::string(PARAM_UI_ACTION), action},
                                                             {std::string(PARAM_UI_LOCATION), location},
                                                             {std::string(PARAM_UI_NAME), name},
                                                             {std::string(PARAM_UI_TYPE), type}}));
}

void FrontendAnalyticsObserver::OnPromptTriggered(const std::optional<std::string>& reason,
                                                  const std::optional<std::string>& id,
                                                  std::optional<std::int32_t> timeLimitInitial,
                                                  std::optional<std::int32_t> timeLimitRemaining)
{
    const std::string unknown(AnalyticsObserverManager::ANALYTIC_UNKNOWN);
    auto body = Body({{std::string(PARAM_PROMPT_REASON), reason.value_or(unknown)},
                      {std::string(PARAM_PROMPT_ID), id.value_or(unknown)}});
    // The test is for presence, not value: a limit of 0 minutes is still reported, while an absent
    // one leaves its key out of the body.
    if (timeLimitInitial)
        body->insert_or_assign(std::string(PARAM_PROMPT_TIME_LIMIT_MINUTES_INITIAL), *timeLimitInitial);
    if (timeLimitRemaining)
        body->insert_or_assign(std::string(PARAM_PROMPT_TIME_LIMIT_MINUTES_REMAIN), *timeLimitRemaining);
    SendCustomEvent(std::string(EVENT_PROMPT_TRIGGERED), std::move(body));
}

} // namespace Vantor
