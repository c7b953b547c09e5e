/*
 * Loads the packaged device list into a map keyed by lower-cased identifier, then asks the
 * platform for this device's advertising identifier and looks it up there. The map has to be
 * filled before the request, because the answer arrives through a callback that reads it. The
 * system becomes ready either at once, when no request is started, or in that callback; without a
 * usable list it fails and never asks.
 */
#include "vantor/device/KnownDeviceSystem.h"

#include "base/Text.h"
#include "base/TextFormat.h"
#include "runtime/device/DeviceServices.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/core/AnalyticsLink.h"
#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

void KnownDeviceSystem::RegisterType()
{
    LoadableSystemTypes::Register<KnownDeviceSystem, BaseBehaviour>();
}

void KnownDeviceSystem::DeclareDependencies(DependencyAttributes& attributes) const
{
    BehaviourSystemWithExplicitDependencies<KnownDeviceSystem>::DeclareDependencies(attributes);
    // InitializeSystem reads the list through the loader's instance straight away, so the loader
    // has to be up before this system.
    attributes.System<AssetLoader>();
}

void KnownDeviceSystem::InitializeSystem()
{
    const auto loader = AssetLoader::instance();
    const auto list = loader ? loader->LoadJson<std::vector<KnownDeviceModel>>(resourcePath) : std::nullopt;
    if (list)
    {
        knownDevices.emplace();
        for (const auto& device : *list)
        {
            // A record without an id names no device.
            if (HashedString::IsNullOrEmpty(device.id))
                continue;
            // Lower-casing here has to match the lower-casing in GetKnownDeviceModel. Ids "AB-1"
            // and "ab-1" share the key "ab-1", and the later record replaces the earlier one.
            knownDevices->insert_or_assign(HashedString(Base::ToLowerAscii(device.id.ToString())), device);
        }
    }
    else
        knownDevices.reset();
    // Also catches a list that loaded but held only records without an id.
    if (!knownDevices || knownDevices->empty())
    {
        SetSystemStatus(SystemStatus::failed);
        return;
    }
    // Once a request is started the status is left alone here; OnAdvertisingIdFound sets it to
    // ready.
    if (AnalyticsLink::CanRequestAdvertisingIdentifier() &&
        Runtime::DeviceServices::RequestAdvertisingIdentifierAsync(
            *this, Base::WhileAlive(*this, [this](const std::string& id, bool tracking, const std::string& error) {
                OnAdvertisingIdFound(id, tracking, error);
            })))
        return;
    SetSystemStatus(SystemStatus::ready);
    Runtime::Log::Info("[KnownDeviceSystem] This device does not allow Ad ID tracking");
}

std::optional<KnownDeviceModel> KnownDeviceSystem::GetKnownDeviceModel(const std::string& id) const
{
    if (!knownDevices || id.empty())
        return std::nullopt;
    const auto found = knownDevices->find(HashedString(Base::ToLowerAscii(id)));
    if (found == knownDevices->end())
        return std::nullopt;
    return found->second;
}

void KnownDeviceSystem::OnAdvertisingIdFound(const std::string& advertisingId, bool trackingEnabled,
                                             const std::string& errorMessage)
{
    // Stored before the status changes, so whoever reacts to ready already sees the result. An
    // error message does not fail the system; the device merely stays unknown.
    m_currentDeviceInfo = GetKnownDeviceModel(advertisingId);
    SetSystemStatus(SystemStatus::ready);
    if (VantorInfo::isProductionBuild)
        return;
    Runtime::Log::Info(Base::Format(
        "[KnownDeviceSystem] Ad ID is \"{0}\". Tracking is set to {1}. Device analytic name is: {2}\nError is: \"{3}\"",
        advertisingId.empty() ? std::string("unknown") : advertisingId, trackingEnabled,
        m_currentDeviceInfo ? m_currentDeviceInfo->analyticName.value_or("") : std::string(), errorMessage));
}

} // namespace Vantor
