#pragma once

#include "vantor/messaging/HashedString.h"
#include "vantor/systems/BehaviourSystem.h"
#include "vantor/time/ITimeProvider.h"

#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor
{

/// The framework's one answer to "what time is it": the providers it knows by name and the active one. It registers
/// the device and NTP providers itself; others add themselves. Each request of the active provider ends with
/// "timeChanged" carrying the provider's time then ("currentTime", none when it has none), and the system is ready
/// after its first request whatever that found. Losing focus makes the provider forget its time, and gaining focus
/// asks again when it has none.
class TimeSystem : public BehaviourSystemWithExplicitDependencies<TimeSystem>
{
public:
    static inline const HashedString MESSAGE_TIME_CHANGED{"timeChanged"};
    static inline const HashedString PARAM_CURRENT_TIME{"currentTime"};

    static void RegisterType();

    /// The provider under the active name, or none.
    std::shared_ptr<ITimeProvider> timeProvider() const;
    /// None for a null or empty name.
    std::shared_ptr<ITimeProvider> GetTimeProvider(const HashedString& name) const;
    /// Replaces a provider of the same name.
    void AddTimeProvider(std::shared_ptr<ITimeProvider> provider);
    const HashedString& activeTimeProviderName() const { return m_activeTimeProviderName; }

    void InitializeSystem() override;
    /// Makes the named provider the active one and asks it for the time; a name without a provider leaves the system
    /// with none, silently.
    void ChangeProvider(const std::string& providerName);
    /// Where every request of the system ends.
    void OnTimeChanged(std::optional<Base::DateTime> currentTime);

    std::string _activeTimeProviderName = "Device";
    bool dropInternetTimeInEditor = true;
    /// The SNTP servers that the NTP provider asks, and their port.
    std::vector<std::string> ntpServers;
    std::uint16_t ntpPort = 123;

    TimeSystem();

protected:
    void OnApplicationFocus(bool focused) override;

private:
    TimeRequestCallback RequestCallback();

    HashedString m_activeTimeProviderName;
    std::unordered_map<HashedString, std::shared_ptr<ITimeProvider>, HashedString::Hasher> m_timeProviders;

    BOOST_DESCRIBE_CLASS(TimeSystem, (), (_activeTimeProviderName, dropInternetTimeInEditor, ntpServers, ntpPort), (),
                         ())
};

} // namespace Vantor
