#pragma once

#include "vantor/messaging/HashedString.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Vantor
{

struct KnownDeviceModel
{
    /// The advertising identifier.
    HashedString id;
    /// Unset when the entry names none, and then written as null.
    std::optional<std::string> analyticName;
};
BOOST_DESCRIBE_STRUCT(KnownDeviceModel, (), (id, analyticName))

/// Tells whether this device is one of the packaged list of known devices ("StaticData/KnownDevices", a JSON array of
/// {"id", "analyticName"}), by its advertising identifier, without regard to case. Fails when the list is missing or
/// empty; entries without an id are skipped.
class KnownDeviceSystem : public BehaviourSystemWithExplicitDependencies<KnownDeviceSystem>
{
public:
    using KnownDevices = std::unordered_map<HashedString, KnownDeviceModel, HashedString::Hasher>;

    static void RegisterType();

    void DeclareDependencies(DependencyAttributes& attributes) const override;
    void InitializeSystem() override;
    /// The entry of the lower-cased id; none when absent.
    std::optional<KnownDeviceModel> GetKnownDeviceModel(const std::string& id) const;
    /// The platform's answer. A missing identifier matches no device.
    void OnAdvertisingIdFound(const std::string& advertisingId, bool trackingEnabled, const std::string& errorMessage);

    const std::optional<KnownDeviceModel>& currentDeviceInfo() const { return m_currentDeviceInfo; }
    bool isKnownDevice() const { return m_currentDeviceInfo.has_value(); }

    std::string resourcePath = "StaticData/KnownDevices";
    std::optional<KnownDevices> knownDevices = KnownDevices();

private:
    std::optional<KnownDeviceModel> m_currentDeviceInfo;

    BOOST_DESCRIBE_CLASS(KnownDeviceSystem, (), (resourcePath), (), ())
};

} // namespace Vantor
