#pragma once

#include "base/Errors.h"
#include "base/Event.h"
#include "runtime/routines/Routine.h"
#include "vantor/cloud/ICloudConflictResolver.h"
#include "vantor/cloud/PlayFabAuthenticator.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Vantor
{

enum class LoginFailedResolution : std::int32_t
{
    retry = 0,
    retryAny = 1,
    playOffline = 2,
};
BOOST_DESCRIBE_ENUM(LoginFailedResolution, retry, retryAny, playOffline)

/// An authenticator as scene data names it: its kind ("DeviceId" or "GameCenter") and its name. Listed in two groups
/// under one name, it is one authenticator.
struct AuthenticatorData
{
    std::string kind;
    std::string name;
    /// Game Center only; empty for the default.
    std::string acceptableIdRegex;
};
BOOST_DESCRIBE_STRUCT(AuthenticatorData, (), (kind, name, acceptableIdRegex))

/// A group of authenticators and how the login treats them.
struct AuthenticationGroup
{
    std::string name;
    bool allowAccountCreation = false;
    bool loginSilentlyOnStartup = false;
    bool loginSilentlyOnRetry = false;
    /// After every successful login, link this group's authenticated authenticators to the account, with force.
    bool forceLinkToAccount = false;
    std::vector<std::shared_ptr<PlayFabAuthenticator>> authenticators;
};

/// The scene's form of a group.
struct AuthenticationGroupData
{
    std::string name;
    bool allowAccountCreation = false;
    bool loginSilentlyOnStartup = false;
    bool loginSilentlyOnRetry = false;
    bool forceLinkToAccount = false;
    std::vector<AuthenticatorData> authenticators;
};
BOOST_DESCRIBE_STRUCT(AuthenticationGroupData, (),
                      (name, allowAccountCreation, loginSilentlyOnStartup, loginSilentlyOnRetry, forceLinkToAccount,
                       authenticators))

/// A link that was left undone: the identity belongs to another account and the conflict ended without the player's
/// choice.
struct CloudLinkError : Base::Error
{
    using Error::Error;
};

/// Logs the player into the back end while the framework's systems load: it initializes the authenticators of its
/// groups, authenticates those the platform supports and tries them in list order until one lands on an acceptable
/// account (the stored cloud user id, when there is one). The account becomes the cloud user id, and the system
/// becomes ready, which releases the systems that wait for it. A pass that finds no account raises `onLoginFailed`
/// (or, with `allowCloudIdToChange`, retries with any account on the next frame); the game's UI answers with
/// `ResolveLoginFailure`. A banned account raises `onAccountBanned`.
///
/// It also links and unlinks authenticators and resolves the account conflict that a link can reveal: while the
/// identity's other account is being decided on, the save system neither saves nor loads. Main thread only.
class CloudAuthenticationSystem : public BehaviourSystemWithExplicitDependencies<CloudAuthenticationSystem>
{
public:
    static inline const HashedString MESSAGE_LOGGED_IN{"cloudAuthenticationEvent:LoggedIn"};
    static inline const HashedString MESSAGE_ACCOUNT_CREATED{"cloudAuthenticationEvent:AccountCreated"};
    static inline const HashedString MESSAGE_LINKED{"cloudAuthenticationEvent:Linked"};
    static inline const HashedString MESSAGE_UNLINKED{"cloudAuthenticationEvent:Unlinked"};
    static inline const HashedString MESSAGE_ID_CHANGED{"cloudAuthenticationEvent:IdChanged"};
    static inline const HashedString MESSAGE_CLOUD_CONFLICT_RESOLVED{"cloudConflictResolved"};
    static inline const HashedString MESSAGE_LOGIN_FAILURE_RESOLVED{"loginFailureResolved"};
    static inline const HashedString PARAM_AUTHENTICATOR{"authenticator"};
    static inline const HashedString PARAM_IS_NEW{"isNew"};
    static inline const HashedString PARAM_PREVIOUS_ID{"previousID"};
    static inline const HashedString PARAM_RESOLUTION{"resolution"};
    static inline const HashedString SAVE_LOCK_LINKING_CLOUD_PROVIDER{"linkingCloudProvider"};
    static inline const HashedString SAVE_REASON_CLOUD_CONFLICT_RESOLVED{"cloudConflictResolved"};

    using GroupAndAuthenticator = std::pair<AuthenticationGroup, std::shared_ptr<PlayFabAuthenticator>>;

    static void RegisterType();

    CloudAuthenticationSystem();

    /// Set in code; made from `groups` at the system's creation when left empty.
    std::vector<AuthenticationGroup> authenticationGroups;
    /// Scene data.
    std::vector<AuthenticationGroupData> groups;
    bool allowCloudIdToChange = false;
    Base::Event<> onLoginFailed;
    Base::Event<> onAccountBanned;
    std::shared_ptr<ICloudConflictResolver> cloudConflictResolver;
    bool isCloudConflictForNewAccount = false;

    /// The client's current player, or none.
    std::optional<std::string> currentPlayFabID() const;
    /// The groups' authenticators that the platform supports, in order, each with a copy of its group.
    std::vector<GroupAndAuthenticator> supportedAuthenticators() const;
    bool isBanned() const { return m_isBanned; }
    bool hasLoginFailure() const { return m_hasLoginFailure; }
    bool didLoseFocusDuringStartUp() const { return m_didLoseFocusDuringStartUp; }
    std::chrono::duration<double> timeSpentAuthenticating() const;

    void InitializeSystem() override;

    // For the game's UI and the scene's wiring.
    virtual void ResolveLoginFailure(LoginFailedResolution resolution);
    /// Calls back with the account's information, or none without a player or on an error.
    virtual void
    GetPlayFabUserAccountInfo(std::function<void(const std::optional<Services::UserAccountInfo>&)> callback);
    /// Links the authenticator to the current account, or moves to the account that holds its identity and has the
    /// conflict resolved. A routine for the caller to start. A conflict aborted without the player's choice (the other
    /// account's save could not be downloaded, or nothing could decide) ends it with `CloudLinkError`, once the
    /// client is back on its own account's way with the locks released.
    virtual Runtime::Routine LinkOrLoginToAuthenticator(std::shared_ptr<PlayFabAuthenticator> authenticator);
    virtual Runtime::Routine UnlinkAuthenticator(std::shared_ptr<PlayFabAuthenticator> authenticator,
                                                 PlayFabAuthenticatorCallback callback);
    /// Fetches the account's information and links the force-link groups' authenticators that it lacks.
    virtual void RefreshForceLinks();

protected:
    void OnApplicationFocus(bool focused) override;

    virtual void OnAuthenticationEvent(const HashedString& message,
                                       const std::shared_ptr<PlayFabAuthenticator>& authenticator);
    virtual void SetNewCloudID(const std::optional<std::string>& cloudID, bool isForNewAccount);
    virtual Runtime::Routine InitializeAuthenticators();
    virtual Runtime::Routine InitializeAuthenticator(std::shared_ptr<PlayFabAuthenticator> authenticator);
    virtual PlayFabAuthenticatorResultCallback<Services::LoginResult>
    CreateConflictLoginCallback(std::shared_ptr<PlayFabAuthenticator> authenticator);
    virtual Runtime::Routine ResolveConflictedLoginRoutine();
    virtual void ResolveConflictedLogin(CloudConflictResolution resolution, bool isUserInvoked);
    virtual void ResolveConflictWithLocal();
    virtual void ResolveConflictWithRemote();
    virtual void ResolveConflictWithAbort();
    virtual Runtime::Routine RefreshForceLinks(Services::UserAccountInfo userAccountInfo);
    virtual Runtime::Routine TryLinkingAuthenticator(bool forceLink,
                                                     std::shared_ptr<PlayFabAuthenticator> authenticator,
                                                     std::shared_ptr<bool> isSuccessful);
    virtual void ForgetAndRetryLogin();
    virtual void RetryLogin();
    virtual void PlayOffline();
    virtual Runtime::Routine LoginRoutine(bool isRetry, std::optional<std::string> targetPlayFabID);
    virtual Runtime::Routine TryLoginWithAuthorizedAuthenticators(std::optional<std::string> targetPlayFabID);
    virtual Runtime::Routine
    TryLoginWithAuthenticator(bool allowAccountCreation, std::shared_ptr<PlayFabAuthenticator> authenticator,
                              PlayFabAuthenticatorResultCallback<Services::LoginResult> callback);
    virtual PlayFabAuthenticatorResultCallback<Services::LoginResult>
    CreateNormalLoginCallback(std::optional<std::string> targetPlayFabID,
                              std::shared_ptr<PlayFabAuthenticator> authenticator);
    virtual void OnLoginSuccessful(const AuthenticationGroup& group,
                                   const std::shared_ptr<PlayFabAuthenticator>& authenticator);
    virtual Runtime::Routine Authenticate(bool isRetry);
    virtual Runtime::Routine AuthenticateIfNecessary(bool isSilent,
                                                     std::shared_ptr<PlayFabAuthenticator> authenticator);

    /// The system as its callbacks hold it: weakly, so that an answer after its end does nothing.
    std::weak_ptr<CloudAuthenticationSystem> Weak();

private:
    Runtime::Routine InitializationRoutine();
    void BuildGroupsFromData();
    void StartStopwatch();
    void StopStopwatch();

    std::unordered_set<HashedString, HashedString::Hasher> m_newlyCreatedAccounts;
    bool m_conflictAbortedUnasked = false;
    bool m_isBanned = false;
    bool m_hasLoginFailure = false;
    bool m_didLoseFocusDuringStartUp = false;
    std::chrono::steady_clock::duration m_authenticationTime{};
    std::optional<std::chrono::steady_clock::time_point> m_stopwatchStart;

    BOOST_DESCRIBE_CLASS(CloudAuthenticationSystem, (), (groups, allowCloudIdToChange), (), ())
};

} // namespace Vantor
