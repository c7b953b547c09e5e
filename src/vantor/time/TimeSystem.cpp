/*
 * Keeps time providers by name and turns the active one's answers into one message for the rest of
 * the program. Initialisation, a change of provider and regained focus all pass the same kind of
 * callback to `RequestTime`, and it leads to `OnTimeChanged`, which dispatches the message and
 * marks the system ready. The active name is held twice, as editable text and as the hash that
 * lookups use, so the two must change together.
 */
#include "vantor/time/TimeSystem.h"

#include "runtime/Application.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/LoadableSystemTypes.h"
#include "vantor/time/NTPTimeProvider.h"

namespace Vantor
{

void TimeSystem::RegisterType()
{
    LoadableSystemTypes::Register<TimeSystem, BaseBehaviour>();
}

TimeSystem::TimeSystem() : ntpServers(NTPTimeProvider::defaultServers()) {}

std::shared_ptr<ITimeProvider> TimeSystem::timeProvider() const
{
    return GetTimeProvider(m_activeTimeProviderName);
}

std::shared_ptr<ITimeProvider> TimeSystem::GetTimeProvider(const HashedString& name) const
{
    if (HashedString::IsNullOrEmpty(name))
        return nullptr;
    const auto found = m_timeProviders.find(name);
    return found == m_timeProviders.end() ? nullptr : found->second;
}

void TimeSystem::AddTimeProvider(std::shared_ptr<ITimeProvider> provider)
{
    if (!provider)
        throw Base::ArgumentError("A time provider cannot be null");
    const HashedString name(provider->name());
    m_timeProviders[name] = std::move(provider);
}

void TimeSystem::InitializeSystem()
{
    // The name, the servers and the port are read in this method, so values set between
    // construction and this call still count.
    m_activeTimeProviderName = HashedString(_activeTimeProviderName);
    AddTimeProvider(std::make_shared<DeviceTimeProvider>());
    // `NTPTimeProvider` keeps its host weakly, so the system and its provider do not own each
    // other in a circle.
    const auto self =
        std::static_pointer_cast<Runtime::Component>(Base::Share(static_cast<Runtime::Component&>(*this)));
    AddTimeProvider(std::make_shared<NTPTimeProvider>(self, ntpServers, ntpPort));

    if (const auto provider = timeProvider())
    {
        // The device provider answers within this call, while the NTP provider answers only once
        // its worker is done.
        provider->RequestTime(RequestCallback());
        return;
    }
    Runtime::Log::Error("[TimeSystem] No default time provider was set. Consider using \"Device\" or \"NTP\".");
    SetSystemStatus(SystemStatus::failed);
}

void TimeSystem::ChangeProvider(const std::string& providerName)
{
    _activeTimeProviderName = providerName;
    // Both forms of the name change before the request, since `OnTimeChanged` may run inside it
    // and looks the active provider up again.
    m_activeTimeProviderName = HashedString(providerName);
    if (const auto provider = timeProvider())
        provider->RequestTime(RequestCallback());
}

void TimeSystem::OnTimeChanged(std::optional<Base::DateTime> /*currentTime*/)
{
    // The time sent is the active provider's at this moment, which need not be the one that answered.
    const auto provider = timeProvider();
    auto parameters = std::make_shared<SmartDictionary>();
    parameters->Set(PARAM_CURRENT_TIME, Base::Value(provider ? provider->currentTime() : std::nullopt));
    Messenger::Dispatch(MESSAGE_TIME_CHANGED, std::move(parameters));
    SetSystemStatus(SystemStatus::ready);
}

void TimeSystem::OnApplicationFocus(bool focused)
{
    const auto provider = timeProvider();
    if (!provider)
        return;
    if (focused)
    {
        // A device clock always has a time, so this asks nothing of it; an NTP provider that
        // forgot its offset or never got one starts a request.
        if (!provider->currentTime())
            provider->RequestTime(RequestCallback());
        return;
    }
    // Outside the editor the time is always dropped. An NTP time follows the device clock, so one
    // kept in the background would be wrong if that clock were moved meanwhile.
    const bool inEditor =
        Runtime::Application::Exists() && Runtime::Application::Current().Platform() == Runtime::PlatformKind::Editor;
    if (!inEditor || dropInternetTimeInEditor)
        provider->ForgetTime();
}

TimeRequestCallback TimeSystem::RequestCallback()
{
    // The lambda holds a bare `this`, and an NTP answer can come long after the request, so it
    // must not run once the system is gone.
    return Base::WhileAlive(*this, [this](std::optional<Base::DateTime> currentTime) { OnTimeChanged(currentTime); });
}

} // namespace Vantor
