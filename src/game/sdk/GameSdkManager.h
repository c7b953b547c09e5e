#pragma once

#include "base/Value.h"
#include "game/sdk/SdkManager.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Services
{
class ProductAnalytics;
}

namespace Game
{

/// The game's SDK manager ("__SDKManager" to scripts and scenes): starts the product-analytics SDK with its super
/// and user properties, and sends Lua's analytics events to the publisher SDK's event tracking.
class GameSdkManager : public SdkManager
{
public:
    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;

    void StartSDK();
    void StartWithAppKeyAndChannelId(const std::string&, const std::string&) {}
    void SetLogEnabled(bool value);
    void Login(const std::string& accountID);
    /// Property maps are what Lua passes: a table of names, or none.
    void SetSuperProperties(const Base::Value& properties);
    /// The pending properties are merged in first, and then cleared.
    void SetUserProperties(const Base::Value& properties);
    void SetUserProperties_Once(const Base::Value& properties);
    void AddUserProperties(const Base::Value& properties);
    /// One pending property, kept until the next `SetUserProperties` or `SetUserProperties_Once`.
    void SetTempProperties(const std::string& name, const Base::Value& value);
    void SetTempProperties_IntList(const std::string& name, const std::vector<std::int32_t>& value);
    void SetTempProperties_FloatList(const std::string& name, const std::vector<float>& value);
    void Event(const std::string& eventId, const Base::Value& properties = {});
    void TimeEvent(const std::string& eventId);
    void SingularEvent(const std::string& eventId) { TimeEvent(eventId); }

    std::string deviceID;

private:
    boost::json::object Merged(const Base::Value& properties);
    std::shared_ptr<Services::ProductAnalytics> Analytics() const;

    boost::json::object tempProperties;
    std::weak_ptr<Services::ProductAnalytics> analyticsApi;
};

} // namespace Game
