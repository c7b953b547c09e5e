#pragma once

#include "base/DateTime.h"
#include "vantor/analytics/AnalyticsService.h"
#include "vantor/systems/BehaviourSystem.h"
#include "vantor/time/IContinuousTimeTracker.h"

#include <boost/describe/class.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Vantor
{

/// The observers' way to the analytics service. It supplies the common properties of every event (device, platform,
/// build, install age, play time, release scheme), stamps every custom event with its own name in the delivered
/// copy, keeps the observers' events until it is ready and knows the device and install facts that they report.
/// When the scene has a known-device system it waits for it, and fails with it.
class AnalyticsObserverManager : public BehaviourSystemWithExplicitDependencies<AnalyticsObserverManager>
{
public:
    static constexpr std::int32_t ANALYTIC_TRUE = 1;
    static constexpr std::int32_t ANALYTIC_FALSE = 2;
    static constexpr std::string_view ANALYTIC_UNKNOWN = "unknown";
    static constexpr std::string_view INSTALL_DATE_PLAYERPREF_KEY = "installDate";
    static constexpr std::string_view BUILD_SETTINGS_KEY_BUILD_NAME = "buildName";
    static constexpr std::string_view COMMON_PARAM_DEVICE_TYPE = "deviceType";
    static constexpr std::string_view COMMON_PARAM_OPERATING_SYSTEM = "operatingSystem";
    static constexpr std::string_view COMMON_PARAM_PLATFORM = "platform";
    static constexpr std::string_view COMMON_PARAM_BUNDLE_ID = "bundle_id";
    static constexpr std::string_view COMMON_PARAM_DAYS_SINCE_INSTALL = "days_since_install";
    static constexpr std::string_view COMMON_PARAM_ENGINE_VERSION = "engine_version";
    static constexpr std::string_view COMMON_PARAM_GAME_ID = "game_id";
    static constexpr std::string_view COMMON_PARAM_GAME_VERSION = "game_version";
    static constexpr std::string_view COMMON_PARAM_RELEASE_SCHEME = "release_scheme";
    static constexpr std::string_view COMMON_PARAM_TIME_PLAYED_MINUTES = "time_played_minutes";
    static constexpr std::string_view COMMON_PARAM_EVENT_NAME = "client_event_name";
    // Declared for the game's own events; the framework sets none of them.
    static constexpr std::string_view COMMON_PARAM_OPERATING_SYSTEM_VERSION = "operatingSystemVersion";
    static constexpr std::string_view COMMON_PARAM_PLAYER_NAME = "player_name";
    static constexpr std::string_view COMMON_PARAM_SDK_VERSION = "sdkVersion";
    static constexpr std::string_view COMMON_PARAM_TIMEZONE_OFFSET = "timezoneOffset";
    static constexpr std::string_view COMMON_PARAM_TITLE_ID = "title_id";
    static constexpr std::string_view COMMON_PARAM_USER_COUNTRY = "userCountry";
    static constexpr std::string_view COMMON_PARAM_USER_LANGUAGE = "userLanguage";

    /// The version of the engine layer that the client runs on, as "engine_version" reports it.
    static constexpr std::string_view ENGINE_VERSION = "1.0.0";

    static void RegisterType();

    void DeclareDependencies(DependencyAttributes& attributes) const override;
    void InitializeSystem() override;

    /// To the analytics service once ready; until then queued (or dropped while `cacheEventsBeforeSystemLoaded` is
    /// off).
    void SendCustomEvent(const std::string& eventName, std::shared_ptr<EventProperties> eventBody);

    virtual std::string DeviceName() const;
    virtual std::string DeviceModel() const;
    /// Not known on any platform.
    virtual std::optional<std::string> DeviceManufacturer() const { return std::nullopt; }
    /// "Handheld" on phones, "Desktop" elsewhere.
    virtual std::string DeviceType() const;
    /// The operating-system family: "Other" on phones.
    virtual std::string OperatingSystem() const;
    /// "Android", "IPhonePlayer", "WindowsPlayer", or the editor's name.
    virtual std::string Platform() const;
    /// The base scheme, with "_editor" in the editor or "_" and the known device's name on a known device.
    virtual std::string ReleaseScheme() const;
    /// Now minus the install date.
    virtual Base::TimeSpan TimeSinceInstall() const;
    /// None when the device names no operator.
    virtual std::optional<std::string> NetworkCarrier() const;
    /// "wifi" while the device lists a network interface beside loopback, else "none".
    virtual std::optional<std::string> InternetReachabilityString() const;
    /// Whole days since install, toward zero.
    virtual std::int32_t DaysSinceInstall() const;

    const std::deque<std::pair<std::string, std::shared_ptr<EventProperties>>>& QueuedEvents() const
    {
        return m_queuedEvents;
    }

    // Set in scene data.
    std::optional<std::string> gameID;
    bool cacheEventsBeforeSystemLoaded = true;

protected:
    /// Takes its common properties and its preprocessor off the service.
    void OnDestroy() override;

    /// "development" in a development build, else "publicRelease", unless the build settings name the scheme.
    virtual std::string ReleaseSchemeUnmodified() const;
    /// The first save's time when a save system exists (now while nothing was loaded); otherwise the stored
    /// preference, made now when missing or unreadable.
    virtual Base::DateTime InstallDate() const;

    virtual void RegisterAnalyticsServiceEvents();
    virtual void SendAndFlushQueue();
    virtual AnalyticsService::CommonEventProperties GetCommonEventProperties() const;

private:
    std::shared_ptr<IContinuousTimeTracker> _continuousTimeTracker;
    std::deque<std::pair<std::string, std::shared_ptr<EventProperties>>> m_queuedEvents;
    // Held, so that a destroyed manager adds nothing to later events.
    Base::Connection m_commonProperties;
    Base::Connection m_preprocessor;

    BOOST_DESCRIBE_CLASS(AnalyticsObserverManager, (), (gameID, cacheEventsBeforeSystemLoaded), (), ())
};

} // namespace Vantor
