/*
 * Converts script values to JSON and routes them to two receivers: properties go to the analytics
 * component on the same scene object, events go to the publisher bridge as an AfEventBean.
 * StartSDK has to run first for the properties, because it stores the weak reference that those
 * calls go through; without a live component they send nothing. Pending properties collect in
 * tempProperties and go out with the next user-property call, and StartSDK makes two such calls
 * itself.
 */
#include "game/sdk/GameSdkManager.h"

#include "base/Json.h"
#include "corvane/core/Environment.h"
#include "game/sdk/Beans.h"
#include "game/sdk/PelloranSdkManager.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneObject.h"
#include "services/ProductAnalytics.h"

#include <boost/json.hpp>

namespace Game
{

namespace
{

/// The channel that the product analytics tell this build by.
constexpr const char* CHANNEL_LABEL = "pelloran";

// Lists are converted item by item, so nested lists stay nested arrays. A value of no kind tested
// here ends up as its text.
boost::json::value ToJson(const Base::Value& value)
{
    if (value.IsNone())
        return nullptr;
    if (value.Is<boost::json::value>())
        return value.Get<boost::json::value>();
    if (value.Is<bool>())
        return value.As<bool>();
    // Tested before the general number case, so that a whole 5 stays an integer and does not
    // become a double.
    if (value.Is<std::int32_t>() || value.Is<std::int64_t>())
        return value.As<std::int64_t>();
    if (value.IsNumber())
        return value.As<double>();
    if (value.Is<Base::ValueList>())
    {
        boost::json::array list;
        for (const auto& item : value.Get<Base::ValueList>())
            list.push_back(ToJson(item));
        return list;
    }
    return boost::json::string(value.ToString());
}

/// A Lua table of names, or none; an empty table arrives as an empty list.
std::optional<boost::json::object> Properties(const Base::Value& value)
{
    if (value.IsNone())
        return std::nullopt;
    const auto json = ToJson(value);
    // ToJson builds no object of its own, so a table of names gets through only when the value
    // already holds a JSON object.
    if (const auto* object = json.if_object())
        return *object;
    if (const auto* list = json.if_array(); list && list->empty())
        return boost::json::object{};
    throw Base::ArgumentError("Properties are a table of names");
}

} // namespace

bool GameSdkManager::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    const bool initialized = SdkManager::Initialize(facade);
    // Read only after the base class reports success; StartSDK later sends it as device_id.
    if (initialized)
        deviceID = Runtime::Application::Current().Device().uniqueIdentifier;
    return initialized;
}

std::shared_ptr<Services::ProductAnalytics> GameSdkManager::Analytics() const
{
    return analyticsApi.lock();
}

void GameSdkManager::StartSDK()
{
    if (!CorvaneEngine::Environment::SDK_MODE)
        return;
    const auto analytics = Owner().GetComponent<Services::ProductAnalytics>();
    // Stored before the check, so a missing component also clears a reference kept from an earlier
    // call.
    analyticsApi = analytics;
    if (!analytics)
        // The switch is on unless envconf says otherwise, so a package that never asked for analytics meets this.
        return Runtime::Log::Warning("StartSDK: the product-analytics SDK is not started, because " + Owner().Name() +
                                     " has no ProductAnalytics component; OpenSDK, on unless envconf says "
                                     "OpenSDK=0, asks for it");
    // The flag adds one member to both property sets below; when it is off the member is left out,
    // not sent as false.
    const bool inner = analytics->FirstProjectInDebugMode();
    analytics->StartAnalytics();
    boost::json::object super;
    if (inner)
        super["is_inner_acount"] = true;
    super["channel_id"] = CHANNEL_LABEL;
    super["version_type"] = 3;
    analytics->SetSuperProperties(super);
    analytics->EnableAutoTrack({"appStart", "appEnd", "appCrash", "appInstall", "sceneLoad", "sceneUnload"});
    boost::json::object once;
    if (inner)
        once["is_inner_acount"] = true;
    once["device_id"] = deviceID;
    once["channel_id"] = CHANNEL_LABEL;
    // This call goes through Merged, so properties left pending before StartSDK are sent with this
    // set and are gone by the next call.
    SetUserProperties_Once(boost::json::value(std::move(once)));
    SetUserProperties(boost::json::value(
        boost::json::object{{"client_version", Runtime::Application::Current().Settings().version}}));
}

void GameSdkManager::SetLogEnabled(bool value)
{
    if (const auto analytics = Analytics())
        analytics->EnableLog(value);
}

void GameSdkManager::Login(const std::string& accountID)
{
    if (const auto analytics = Analytics())
        analytics->Login(accountID);
}

void GameSdkManager::SetSuperProperties(const Base::Value& properties)
{
    if (const auto analytics = Analytics())
        analytics->SetSuperProperties(Properties(properties).value_or(boost::json::object{}));
}

// A pending property wins over a passed one of the same name: passed a=1, b=2 with b=3 pending
// gives a=1, b=3. Properties runs first and may throw, in which case the pending ones are still
// there for the next call.
boost::json::object GameSdkManager::Merged(const Base::Value& properties)
{
    auto merged = Properties(properties);
    if (tempProperties.empty())
        return merged.value_or(boost::json::object{});
    if (!merged)
        merged.emplace();
    for (const auto& [name, value] : tempProperties)
        (*merged)[name] = value;
    tempProperties.clear();
    return *merged;
}

void GameSdkManager::SetUserProperties(const Base::Value& properties)
{
    // Merged before the component is looked up, so the pending properties are used up even when no
    // analytics takes them.
    auto merged = Merged(properties);
    if (const auto analytics = Analytics())
        analytics->UserSet(merged);
}

void GameSdkManager::SetUserProperties_Once(const Base::Value& properties)
{
    auto merged = Merged(properties);
    if (const auto analytics = Analytics())
        analytics->UserSetOnce(merged);
}

void GameSdkManager::AddUserProperties(const Base::Value& properties)
{
    // Pending properties stay out of this call and keep waiting.
    if (const auto analytics = Analytics())
        analytics->UserAdd(Properties(properties).value_or(boost::json::object{}));
}

void GameSdkManager::SetTempProperties(const std::string& name, const Base::Value& value)
{
    // A second value under the same name replaces the first.
    tempProperties[name] = ToJson(value);
}

void GameSdkManager::SetTempProperties_IntList(const std::string& name, const std::vector<std::int32_t>& value)
{
    tempProperties[name] = boost::json::array(value.begin(), value.end());
}

void GameSdkManager::SetTempProperties_FloatList(const std::string& name, const std::vector<float>& value)
{
    tempProperties[name] = boost::json::array(value.begin(), value.end());
}

void GameSdkManager::Event(const std::string& eventId, const Base::Value& properties)
{
    AfEventBean bean;
    bean.eventKey = eventId;
    // Without properties valuse stays unset and is written as null, while an empty table gives the
    // text of an empty object. The properties become JSON text inside a member, so they are
    // encoded a second time when the bean is written.
    if (const auto json = Properties(properties))
        bean.valuse = Base::WriteJson(*json, Base::JsonStyle::Indented());
    Pelloran_SDK_Manager::Instance().afEvent(bean);
}

void GameSdkManager::TimeEvent(const std::string& eventId)
{
    AfEventBean bean;
    bean.eventKey = eventId;
    Pelloran_SDK_Manager::Instance().afEvent(bean);
}

} // namespace Game
