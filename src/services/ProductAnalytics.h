#pragma once

#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <string>
#include <vector>

namespace Services
{

/// Stand-in of the product-analytics SDK's component, configured in the scene: each call is recorded as a call of
/// the SDK "analytics"; it sends nothing anywhere.
class ProductAnalytics : public Runtime::Component
{
public:
    /// The first configured project's mode: "normal", or one of the SDK's debug modes ("debug", "debugOnly").
    bool FirstProjectInDebugMode() const;

    void StartAnalytics();
    void EnableLog(bool enabled);
    void Login(const std::string& accountId);
    void SetSuperProperties(const boost::json::object& properties);
    void UserSet(const boost::json::object& properties);
    void UserSetOnce(const boost::json::object& properties);
    void UserAdd(const boost::json::object& properties);
    void EnableAutoTrack(const std::vector<std::string>& events);

    /// The configured project's id; none configured when empty.
    std::string appId;
    std::string mode = "normal";
    BOOST_DESCRIBE_CLASS(ProductAnalytics, (Runtime::Component), (appId, mode), (), ())
};

/// The stand-ins' types for scene data, and their Android classes.
void RegisterTypes();

} // namespace Services
