/*
 * Declares the observer of the cloud login together with the event names, parameter names and
 * fixed values it reports. Start makes the subscriptions and the virtual handlers do the
 * reporting, so a derived observer can change one event without touching the subscriptions.
 */
#pragma once

#include "vantor/analytics/AnalyticsObserverBase.h"

#include <string>
#include <string_view>

namespace Vantor
{

/// Reports the cloud login's turns: how a failed login was resolved, accounts made, linked and unlinked, how a
/// conflict between saves was resolved, and changes of the cloud user id.
class CloudAnalyticsObserver : public AnalyticsObserverBase<CloudAnalyticsObserver>
{
public:
    // These texts reach the analytics consumers as they stand; changing one separates new events
    // from those already collected under the old name.
    static constexpr std::string_view EVENT_CLOUD_LOGIN_FAIL_RESOLVED = "cloudLoginFailResolved";
    static constexpr std::string_view EVENT_CLOUD_SAVE_CONNECT_ACTION = "cloudSaveConnectAction";
    static constexpr std::string_view EVENT_CLOUD_SAVE_RESOLVED = "cloudSaveResolved";
    static constexpr std::string_view EVENT_CLOUD_USER_ID_CHANGED = "cloudUserIDChanged";
    static constexpr std::string_view PARAM_CLOUD_LOGIN_FAIL_RESOLUTION = "cloud_login_fail_resolution";
    static constexpr std::string_view PARAM_CLOUD_CONNECT_PLATFORM = "cloud_connect_platform";
    static constexpr std::string_view PARAM_CLOUD_CONNECT_ACTION = "cloud_connect_action";
    static constexpr std::string_view PARAM_CLOUD_SAVE_RESOLVE_REASON = "cloud_save_resolve_reason";
    static constexpr std::string_view PARAM_PREVIOUS_CLOUD_USER_ID = "previous_cloud_user_id";
    static constexpr std::string_view PARAM_CLOUD_USER_ID_CHANGE_REASON = "cloud_user_id_change_reason";
    // The values of cloud_connect_action, one for each account message.
    static constexpr std::string_view AUTH_EVENT_NEW_ACCOUNT = "newAccount";
    static constexpr std::string_view AUTH_EVENT_LINK_ACCOUNT = "linkAccount";
    static constexpr std::string_view AUTH_EVENT_UNLINK_ACCOUNT = "unlinkAccount";
    // The values of cloud_user_id_change_reason, chosen by the message's flag for a new user.
    static constexpr std::string_view ID_CHANGE_REASON_NEW_USER = "newID";
    static constexpr std::string_view ID_CHANGE_REASON_RETURNING_USER = "returnID";

    static void RegisterType();

protected:
    // An override has to call this one, or none of the cloud messages is heard.
    void Start() override;

    virtual void OnCloudLoginFailResolved(SmartDictionary& arguments);
    virtual void OnCloudAuthenticationLinked(SmartDictionary& arguments);
    virtual void OnCloudAuthenticationUnlinked(SmartDictionary& arguments);
    virtual void OnCloudAuthenticationNewAccount(SmartDictionary& arguments);
    // The three account handlers end here, so one override changes all of them; they pass one of
    // the AUTH_EVENT texts as the kind.
    virtual void OnCloudAuthenticationEvent(SmartDictionary& arguments, std::string_view kind);
    virtual void OnCloudUserIDChanged(SmartDictionary& arguments);
    virtual void OnCloudConflictResolved(SmartDictionary& arguments);
};

} // namespace Vantor
