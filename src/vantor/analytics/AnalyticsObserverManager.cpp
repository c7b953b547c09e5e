/*
 * Connects the observers to the analytics service. Observers call SendCustomEvent, which queues
 * until InitializeSystem has hooked the manager into the service and emptied the queue, and passes
 * events straight on afterwards. The service then calls back into the two hooks at each custom
 * delivery: one appends the common properties, the other writes the event name. Most facts come
 * from virtual getters that read the application, the build info, the save system or the
 * preferences at the moment of the call, so a subclass can replace one and the common properties
 * follow.
 */
#include "vantor/analytics/AnalyticsObserverManager.h"

#include "base/TextFormat.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/device/KnownDeviceSystem.h"
#include "vantor/device/NativeDevice.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/systems/LoadableSystemTypes.h"
#include "vantor/time/DateTimeTools.h"

namespace Vantor
{

namespace
{

Runtime::PlatformKind CurrentPlatform()
{
    return Runtime::Application::Current().Platform();
}

bool IsPhone()
{
    const auto platform = CurrentPlatform();
    return platform == Runtime::PlatformKind::Android || platform == Runtime::PlatformKind::IPhone;
}

} // namespace

void AnalyticsObserverManager::RegisterType()
{
    LoadableSystemTypes::Register<AnalyticsObserverManager, BaseBehaviour>();
}

void AnalyticsObserverManager::DeclareDependencies(DependencyAttributes& attributes) const
{
    BehaviourSystemWithExplicitDependencies<AnalyticsObserverManager>::DeclareDependencies(attributes);
    // ReleaseScheme reads the known device, and both the log line in InitializeSystem and the
    // flushed events use that scheme.
    attributes.System<KnownDeviceSystem>(true);
}

void AnalyticsObserverManager::InitializeSystem()
{
    Runtime::Log::Info("[AnalyticsSystem] The current scheme is \"" + ReleaseScheme() + "\"");
    _continuousTimeTracker = ServiceProvider::DefaultProvider()->TryGetService<IContinuousTimeTracker>();
    // The order matters. The hooks must be connected before the flush, or queued events would go
    // out without common properties and name. The status turns ready last, so an event sent
    // through SendCustomEvent during the flush joins the back of the queue, if caching is on, and
    // the same loop sends it in its turn.
    RegisterAnalyticsServiceEvents();
    SendAndFlushQueue();
    SetSystemStatus(SystemStatus::ready);
}

void AnalyticsObserverManager::RegisterAnalyticsServiceEvents()
{
    // The handler holds a bare `this`, so OnDestroy has to disconnect it before the manager goes
    // away. The getter runs at each raise, which keeps values such as play time current.
    m_commonProperties =
        AnalyticsService::onGetCommonEventProperties().Connect([this](AnalyticsService::CommonEventProperties& pairs) {
            for (auto& pair : GetCommonEventProperties())
                pairs.push_back(std::move(pair));
        });
    m_preprocessor = AnalyticsService::AddCustomEventPreprocessor(
        [](ICustomEventConsumer*, const std::string& eventName, EventProperties& properties) {
            // Overwrites a value that the caller put under the same key. Returning true lets the
            // event through; this preprocessor vetoes nothing.
            properties.insert_or_assign(std::string(COMMON_PARAM_EVENT_NAME), eventName);
            return true;
        });
}

void AnalyticsObserverManager::OnDestroy()
{
    m_commonProperties.Disconnect();
    m_preprocessor.Disconnect();
    BehaviourSystemWithExplicitDependencies<AnalyticsObserverManager>::OnDestroy();
}

void AnalyticsObserverManager::SendAndFlushQueue()
{
    // One at a time off the front: what an error leaves behind stays queued.
    while (!m_queuedEvents.empty())
    {
        auto [name, body] = m_queuedEvents.front();
        AnalyticsService::LogCustomEvent(name, body);
        m_queuedEvents.pop_front();
    }
}

void AnalyticsObserverManager::SendCustomEvent(const std::string& eventName, std::shared_ptr<EventProperties> eventBody)
{
    if (systemStatus() == SystemStatus::ready)
        AnalyticsService::LogCustomEvent(eventName, std::move(eventBody));
    else if (cacheEventsBeforeSystemLoaded)
    {
        Runtime::Log::Info("[AnalyticsObserver] Queueing event \"" + eventName +
                           "\" for when this system is initialized");
        m_queuedEvents.emplace_back(eventName, std::move(eventBody));
    }
}

AnalyticsService::CommonEventProperties AnalyticsObserverManager::GetCommonEventProperties() const
{
    // The pairs are merged in this order, so a later pair with the same key would win. Building
    // the list can have a side effect: DaysSinceInstall may store the install date on its first
    // call.
    AnalyticsService::CommonEventProperties pairs;
    pairs.emplace_back(COMMON_PARAM_DEVICE_TYPE, DeviceType());
    pairs.emplace_back(COMMON_PARAM_OPERATING_SYSTEM, OperatingSystem());
    pairs.emplace_back(COMMON_PARAM_PLATFORM, Platform());
    pairs.emplace_back(COMMON_PARAM_BUNDLE_ID, Runtime::Application::Current().Settings().identifier);
    pairs.emplace_back(COMMON_PARAM_DAYS_SINCE_INSTALL, DaysSinceInstall());
    pairs.emplace_back(COMMON_PARAM_ENGINE_VERSION, ENGINE_VERSION);
    pairs.emplace_back(COMMON_PARAM_GAME_ID, gameID);
    pairs.emplace_back(COMMON_PARAM_GAME_VERSION, VantorInfo::gameVersion());
    pairs.emplace_back(COMMON_PARAM_RELEASE_SCHEME, ReleaseScheme());
    // Without a tracker the key is left out rather than sent as zero. Minutes keep their fraction:
    // 90 seconds become 1.5.
    if (_continuousTimeTracker)
        pairs.emplace_back(COMMON_PARAM_TIME_PLAYED_MINUTES,
                           _continuousTimeTracker->InGameTime().TotalSeconds() / 60.0);
    return pairs;
}

std::string AnalyticsObserverManager::DeviceName() const
{
    return Runtime::Application::Current().Device().name;
}

std::string AnalyticsObserverManager::DeviceModel() const
{
    return Runtime::Application::Current().Device().model;
}

std::string AnalyticsObserverManager::DeviceType() const
{
    return IsPhone() ? "Handheld" : "Desktop";
}

std::string AnalyticsObserverManager::OperatingSystem() const
{
    switch (CurrentPlatform())
    {
    case Runtime::PlatformKind::Windows:
        return "Windows";
    case Runtime::PlatformKind::Editor:
        // The editor runs on this machine.
        return "Linux";
    default:
        return "Other";
    }
}

std::string AnalyticsObserverManager::Platform() const
{
    switch (CurrentPlatform())
    {
    case Runtime::PlatformKind::Android:
        return "Android";
    case Runtime::PlatformKind::IPhone:
        return "IPhonePlayer";
    case Runtime::PlatformKind::Windows:
        return "WindowsPlayer";
    case Runtime::PlatformKind::Editor:
        return "LinuxEditor";
    }
    // Reached only by a value that matches no case above. With no default label, a compiler can
    // warn when a new platform is missing from the switch.
    return "Android";
}

std::string AnalyticsObserverManager::ReleaseSchemeUnmodified() const
{
    // The default stands unless the info instance, its settings and the build name are all there;
    // a missing link anywhere in the chain keeps it.
    std::string scheme = VantorInfo::isProductionBuild ? "publicRelease" : "development";
    if (const auto info = VantorInfo::instance())
        if (const auto settings = info->buildSettings())
            if (const auto name = settings->GetValue<std::optional<std::string>>(BUILD_SETTINGS_KEY_BUILD_NAME))
                scheme = *name;
    return scheme;
}

std::string AnalyticsObserverManager::ReleaseScheme() const
{
    auto scheme = ReleaseSchemeUnmodified();
    // The editor wins over a known device, so only one suffix is added: "development" becomes
    // "development_editor" even on a known device.
    if (CurrentPlatform() == Runtime::PlatformKind::Editor)
        return scheme + "_editor";
    if (KnownDeviceSystem::exists())
        if (const auto devices = KnownDeviceSystem::instance(); devices->isKnownDevice())
            return scheme + "_" + devices->currentDeviceInfo()->analyticName.value_or("");
    return scheme;
}

Base::DateTime AnalyticsObserverManager::InstallDate() const
{
    if (SaveSystem::exists())
    {
        const auto& loaded = SaveSystem::instance()->lastLoadedData;
        // While nothing is loaded the age is about zero. That date is not stored, so the first
        // save's time takes over as soon as data is there.
        return loaded ? loaded->firstSaveTimestamp() : DateTimeTools::LocalNow();
    }
    auto& preferences = Runtime::Application::Current().GetPreferences();
    const auto stored = preferences.GetString(INSTALL_DATE_PLAYERPREF_KEY);
    // Text that does not parse, or that gives the same ticks as a default DateTime, counts as
    // missing and is replaced below.
    if (!stored.empty())
        if (const auto date = Base::TryParseDate(stored); date && date->ticks != Base::DateTime().ticks)
            return *date;
    const auto now = DateTimeTools::LocalNow();
    // The text must be one that TryParseDate reads back, or the install date would start anew at
    // each call. It is saved at once so that later runs find it.
    preferences.SetString(INSTALL_DATE_PLAYERPREF_KEY, Base::ToText(now));
    preferences.Save();
    return now;
}

Base::TimeSpan AnalyticsObserverManager::TimeSinceInstall() const
{
    return DateTimeTools::LocalNow() - InstallDate();
}

std::int32_t AnalyticsObserverManager::DaysSinceInstall() const
{
    // Integer division drops the part day: 47 hours give 1, and an install date 5 hours ahead of
    // the clock gives 0, not -1.
    return static_cast<std::int32_t>(TimeSinceInstall().ticks / Base::TimeSpan::TicksPerDay);
}

std::optional<std::string> AnalyticsObserverManager::NetworkCarrier() const
{
    auto name = NativeDevice::GetNetworkOperatorName();
    // An empty name and a missing one become the same answer, so callers have one case to test.
    if (!name || name->empty())
        return std::nullopt;
    return name;
}

std::optional<std::string> AnalyticsObserverManager::InternetReachabilityString() const
{
    // This device has no carrier data network: reachable means through a local network.
    for (const auto& network : Runtime::Application::Current().Device().networkInterfaces)
        if (network.description != "lo")
            return "wifi";
    return "none";
}

} // namespace Vantor
