#pragma once

#include "base/DateTime.h"
#include "runtime/routines/Routine.h"
#include "vantor/analytics/AnalyticsObserverBase.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Vantor
{

/// Reports the framework's general happenings: new sessions (and a load event one frame after each but the first),
/// notable errors, notifications and technical tests. While `controlVantorSession` is on it starts a new session id
/// whenever the application returns after at least `maxSessionMinutes` away.
class GeneralAnalyticsObserver : public AnalyticsObserverBase<GeneralAnalyticsObserver>
{
public:
    static constexpr std::string_view EVENT_LOAD_COMPLETE = "loadComplete";
    static constexpr std::string_view EVENT_NOTABLE_ERROR = "notableError";
    static constexpr std::string_view EVENT_NOTIFICATION_OPENED = "notificationOpened";
    static constexpr std::string_view EVENT_TECHNICAL_TEST = "technicalTest";
    static constexpr std::string_view PARAM_SECONDS_SINCE_LOAD_STARTED = "seconds_since_load_started";
    static constexpr std::string_view PARAM_SECONDS_REQUIRED_USER_INTERACTION = "seconds_require_user_interaction";
    static constexpr std::string_view PARAM_LOAD_CONTEXT = "load_context";
    static constexpr std::string_view PARAM_DEVICE_NAME = "deviceName";
    static constexpr std::string_view PARAM_HARDWARE_VERSION = "hardwareVersion";
    static constexpr std::string_view PARAM_MANUFACTURER = "manufacturer";
    static constexpr std::string_view PARAM_MOBILE_CARRIER = "mobile_carrier";
    static constexpr std::string_view PARAM_NETWORK_REACHABILITY = "network_reachability";
    static constexpr std::string_view PARAM_ERROR_TYPE = "error_type";
    static constexpr std::string_view PARAM_ERROR_DESCRIPTION = "error_description";
    static constexpr std::string_view PARAM_REAL_MINUTES_SINCE_INSTALL = "real_minutes_since_install";
    static constexpr std::string_view PARAM_NOTIFICATION_NAME = "notificationName";
    static constexpr std::string_view PARAM_NOTIFICATION_LAUNCH = "notificationLaunch";
    static constexpr std::string_view PARAM_NOTIFICATION_COMMUNICATION_STATE = "communicationState";
    static constexpr std::string_view PARAM_TECHNICAL_TEST_NAME = "technical_test_name";
    static constexpr std::string_view PARAM_TECHNICAL_TEST_MESSAGE = "technical_test_message";
    // Declared for the game's own events; the framework sends none of them.
    static constexpr std::string_view PARAM_GAME_START_CONTEXT = "game_start_context";
    static constexpr std::string_view PARAM_PUSH_NOTIFICATION_TOKEN = "pushNotificationToken";
    static constexpr std::string_view PARAM_ANDROID_REGISTRATION_ID = "androidRegistrationID";

    static constexpr std::string_view LOAD_CONTEXT_NEW_SESSION = "new session";

    static void RegisterType();

    /// For game code: sends "technicalTest".
    virtual void TechnicalTest(const std::optional<std::string>& testName,
                               const std::optional<std::string>& testMessage);
    virtual void OnLoadComplete(const std::string& loadContext, float seconds, float secondsRequiredUserInteraction);

    // Set in scene data.
    bool controlVantorSession = true;
    float maxSessionMinutes = 5;

    /// When the application last lost focus; the minimum date until then.
    Base::DateTime suspendedTime;
    bool isFirstSession = true;

protected:
    void Start() override;
    void OnApplicationFocus(bool isFocused) override;

    virtual void OnIdentityChanged(SmartDictionary& parameters);
    virtual void OnTechnicalTest(SmartDictionary& parameters);
    virtual void OnSessionChanged();
    virtual Runtime::Routine OnNewSessionRoutine();
    virtual void OnNotableError(SmartDictionary& parameters);
    virtual void OnUserNotificationInteraction(SmartDictionary& parameters);
    virtual void OnLocalNotificationReceived(SmartDictionary& parameters);

    BOOST_DESCRIBE_CLASS(GeneralAnalyticsObserver, (), (controlVantorSession, maxSessionMinutes), (), ())
};

} // namespace Vantor
