#pragma once

#include "vantor/analytics/AnalyticsObserverBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor
{

/// Reports the player's way through the front end: the end of the core tutorial, user-interface interactions, and
/// the prompts that game code reports.
class FrontendAnalyticsObserver : public AnalyticsObserverBase<FrontendAnalyticsObserver>
{
public:
    static constexpr std::string_view EVENT_PROMPT_TRIGGERED = "promptTriggered";
    static constexpr std::string_view EVENT_TUTORIAL_CORE_FINISHED = "tutorialCoreFinished";
    static constexpr std::string_view EVENT_UI_INTERACTION = "uiInteraction";
    static constexpr std::string_view PARAM_PROMPT_REASON = "prompt_reason";
    static constexpr std::string_view PARAM_PROMPT_ID = "prompt_id";
    static constexpr std::string_view PARAM_PROMPT_TIME_LIMIT_MINUTES_INITIAL = "prompt_time_limit_minutes_initial";
    static constexpr std::string_view PARAM_PROMPT_TIME_LIMIT_MINUTES_REMAIN = "prompt_time_limit_minutes_remain";
    static constexpr std::string_view PARAM_UI_ACTION = "ui_action";
    static constexpr std::string_view PARAM_UI_LOCATION = "ui_location";
    static constexpr std::string_view PARAM_UI_NAME = "ui_name";
    static constexpr std::string_view PARAM_UI_TYPE = "ui_type";

    static void RegisterType();

    /// For game code: a missing reason or id is reported as "unknown"; a time limit only when given.
    virtual void OnPromptTriggered(const std::optional<std::string>& reason, const std::optional<std::string>& id,
                                   std::optional<std::int32_t> timeLimitInitial,
                                   std::optional<std::int32_t> timeLimitRemaining);
    virtual void OnUIInteraction(const std::optional<std::string>& action, const std::optional<std::string>& location,
                                 const std::optional<std::string>& name, const std::optional<std::string>& type);

protected:
    void Start() override;

    virtual void OnCoreTutorialFinished();
    virtual void OnUIInteraction(SmartDictionary& parameters);
};

} // namespace Vantor
