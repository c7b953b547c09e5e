/*
 * Records the calls of the analytics component and registers the service types. `StartAnalytics`
 * and `FirstProjectInDebugMode` read the configured id and mode; the other calls pass on just what
 * they are given. Calls with properties share one helper that turns them into text.
 */
#include "services/ProductAnalytics.h"

#include "base/Json.h"
#include "runtime/types/TypeRegistry.h"
#include "services/OutsideCalls.h"
#include "services/PublisherSdk.h"
#include "services/Singular.h"
#include "services/playfab/PlayFabSettings.h"

namespace Services
{

namespace
{

// The properties go out as one text argument holding JSON, not as a nested tree: an object with
// level 3 is recorded as the string {"level":3}.
void Record(std::string_view method, const boost::json::object& properties)
{
    RecordCall("analytics", method, {Base::WriteJson(properties)});
}

} // namespace

bool ProductAnalytics::FirstProjectInDebugMode() const
{
    // Without an id the answer is false whatever the mode; with one, any text other than exactly
    // "normal" counts as debug.
    return !appId.empty() && mode != "normal";
}

void ProductAnalytics::StartAnalytics()
{
    RecordCall("analytics", "StartAnalytics", {appId, mode});
}

void ProductAnalytics::EnableLog(bool enabled)
{
    RecordCall("analytics", "EnableLog", {enabled});
}

void ProductAnalytics::Login(const std::string& accountId)
{
    RecordCall("analytics", "Login", {accountId});
}

void ProductAnalytics::SetSuperProperties(const boost::json::object& properties)
{
    Record("SetSuperProperties", properties);
}

void ProductAnalytics::UserSet(const boost::json::object& properties)
{
    Record("UserSet", properties);
}

void ProductAnalytics::UserSetOnce(const boost::json::object& properties)
{
    Record("UserSetOnce", properties);
}

void ProductAnalytics::UserAdd(const boost::json::object& properties)
{
    Record("UserAdd", properties);
}

void ProductAnalytics::EnableAutoTrack(const std::vector<std::string>& events)
{
    // Each event name becomes an argument of its own, so an empty list records a call without
    // arguments.
    Base::ValueList names(events.begin(), events.end());
    RecordCall("analytics", "EnableAutoTrack", names);
}

void RegisterTypes()
{
    Runtime::TypeRegistry::Instance().Register<ProductAnalytics, Runtime::Component>("Services");
    Runtime::TypeRegistry::Instance().Register<PlayFabSettingsComponent, Runtime::Component>("Services");
    Runtime::TypeRegistry::Instance().Register<SingularSDK, Runtime::Component>("Services");
    RegisterAndroidStandIns();
}

} // namespace Services
