/*
 * Gathers shared message names, parameter names and one asset id as ready-made keys, together with
 * the notification state enum and its text form. The keys are inline statics, so every source file
 * that includes the header uses the same objects, and their hashes are not computed again at each
 * use. Keys match by hash, which makes the quoted text the real identity and the constant's name a
 * mere handle.
 */
#pragma once

#include "vantor/messaging/HashedString.h"

#include <boost/describe/enum.hpp>

#include <string>

namespace Vantor
{

/// The message and parameter names that several parts of the framework share.
struct CommonMessages
{
    enum class NotificationCommunicationState
    {
        CLICK = 0,
        DELIVERED = 1,
        DUPLICATE = 2,
        FAIL = 3,
        OPEN = 4,
        OPTED_OUT = 5,
        SENT = 6,
        TRANSIENT_FAIL = 7,
        UNSUBSCRIBE = 8,
    };
    // FormatEnum finds names through this list, so an enumerator added above must be added here
    // too; otherwise it is printed as its number. OPEN gives "OPEN", while an undefined 9 gives
    // "9".
    BOOST_DESCRIBE_NESTED_ENUM(NotificationCommunicationState, CLICK, DELIVERED, DUPLICATE, FAIL, OPEN, OPTED_OUT, SENT,
                               TRANSIENT_FAIL, UNSUBSCRIBE)

    /// "OPEN", "DELIVERED", ...; the number for a value that is no member.
    static std::string FormatEnum(NotificationCommunicationState state);

    // Changing a text changes its hash, so code that still builds the key from the old text no
    // longer matches it.
    static inline const HashedString MESSAGE_NOTABLE_ERROR{"notableError"};
    static inline const HashedString MESSAGE_REQUEST_NOTIFICATIONS_PERMISSION{"requestNotificationsPermission"};
    static inline const HashedString MESSAGE_NOTIFICATION_AUTHORIZATION_RESULT{"notificationAuthorizationResult"};
    static inline const HashedString MESSAGE_PUSH_NOTIFICATION_RECEIVED{"pushNotificationReceived"};
    static inline const HashedString MESSAGE_LOCAL_NOTIFICATION_RECEIVED{"localNotificationReceived"};
    static inline const HashedString MESSAGE_USER_NOTIFICATION_INTERACTION{"userNotificationInteraction"};
    static inline const HashedString MESSAGE_CORE_TUTORIAL_FINISHED{"coreTutorialFinished"};
    static inline const HashedString MESSAGE_UI_INTERACTION{"uiInteraction"};
    static inline const HashedString MESSAGE_TECHNICAL_TEST{"technicalTest"};
    static inline const HashedString MESSAGE_ASSETS_DOWNLOADED_OR_UPDATED{"assetsDownloadedOrUpdated"};
    // An ordinary key whose text is the word "empty"; IsNullOrEmpty answers false for it.
    static inline const HashedString UI_ASSET_ID_EMPTY{"empty"};

    // Parameter keys have the same type as the message keys above, so the compiler does not notice
    // one passed in place of the other.
    static inline const HashedString PARAM_SUCCESSFUL{"successful"};
    static inline const HashedString PARAM_PUSH_TOKEN{"pushToken"};
    static inline const HashedString PARAM_REGISTRATION_ID{"registrationId"};
    static inline const HashedString PARAM_NOTIFICATION_INTENT_DATA{"notificationIntentData"};
    static inline const HashedString PARAM_NOTIFICATION_LAUNCH{"notificationLaunch"};
    static inline const HashedString PARAM_NOTIFICATION_NAME{"notificationName"};
    static inline const HashedString PARAM_CAMPAIGN_ID{"campaignId"};
    static inline const HashedString PARAM_CAMPAIGN_NAME{"campaignName"};
    static inline const HashedString PARAM_COHORT_GROUP{"cohortGroup"};
    static inline const HashedString PARAM_COHORT_ID{"cohortId"};
    static inline const HashedString PARAM_COHORT_NAME{"cohortName"};
    static inline const HashedString PARAM_COMMUNICATION_SENDER{"communicationSender"};
    static inline const HashedString PARAM_ERROR_TYPE{"errorType"};
    static inline const HashedString PARAM_ERROR_DESCRIPTION{"errorDescription"};
    static inline const HashedString PARAM_UI_ACTION{"uiAction"};
    static inline const HashedString PARAM_UI_LOCATION{"uiLocation"};
    static inline const HashedString PARAM_UI_TYPE{"uiType"};
    static inline const HashedString PARAM_UI_NAME{"uiName"};
    static inline const HashedString PARAM_TECHNICAL_TEST_NAME{"technicalTestName"};
    static inline const HashedString PARAM_TECHNICAL_TEST_MESSAGE{"technicalTestMessage"};
};

} // namespace Vantor
