/*
 * Runs the login as a chain of routines: initialize the authenticators one by one, authenticate
 * the supported ones, then try each authenticated one until the client has a current player. Each
 * step hands a callback to an authenticator and waits on a shared flag which that callback clears,
 * so the steps run strictly in sequence. The login callback judges the account and stores its id,
 * while the loop that started the login learns the outcome from the client's current player and
 * the ban flag. A pass that runs out of authenticators sets the failure flag, and
 * ResolveLoginFailure acts only while that flag is set.
 */
#include "vantor/cloud/CloudAuthenticationSystem.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "services/playfab/PlayFabClientAPI.h"
#include "services/playfab/PlayFabSettings.h"
#include "vantor/cloud/DeviceIdAuthenticator.h"
#include "vantor/cloud/GameCenterAuthenticator.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/device/Identity.h"
#include "vantor/messaging/LenientCast.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/LoadableSystemTypes.h"

#include <map>

namespace Vantor
{

namespace
{

const char* TrueOrFalse(bool value)
{
    return value ? "True" : "False";
}

// A missing id and an empty one both print as "", so the log does not tell them apart.
std::string Quoted(const std::optional<std::string>& text)
{
    return "\"" + text.value_or("") + "\"";
}

/// Waits until the flag is cleared, checked once a frame.
Runtime::Routine WaitWhile(std::shared_ptr<bool> waiting)
{
    // The condition holds its own share of the flag. An answer that came before the wait began is
    // not lost, because the flag is already false at the first check.
    auto cleared = Runtime::WaitUntil([waiting] { return !*waiting; });
    co_await cleared;
}

} // namespace

void CloudAuthenticationSystem::RegisterType()
{
    LoadableSystemTypes::Register<CloudAuthenticationSystem, BaseBehaviour>();
}

// List order matters, since the login tries groups from first to last. Explicit comes first and
// does not allow account creation, so an existing account is sought before Implicit or Fallback
// may create one. Only Fallback is marked for forced linking.
CloudAuthenticationSystem::CloudAuthenticationSystem()
{
    // A new system's groups; the scene's list replaces them.
    groups = {{"Explicit", false, true, true, false, {}},
              {"Implicit", true, true, false, false, {}},
              {"Fallback", true, true, false, true, {}}};
}

// Needs a shared_ptr that already owns the system, so it cannot be called from the constructor.
// The cast is there because shared_from_this yields a base type.
std::weak_ptr<CloudAuthenticationSystem> CloudAuthenticationSystem::Weak()
{
    return std::static_pointer_cast<CloudAuthenticationSystem>(shared_from_this());
}

// Appends to authenticationGroups without clearing it, so it is meant for an empty list.
void CloudAuthenticationSystem::BuildGroupsFromData()
{
    // One authenticator a name, however many groups list it.
    std::map<std::string, std::shared_ptr<PlayFabAuthenticator>> made;
    for (const auto& data : groups)
    {
        AuthenticationGroup group{data.name,
                                  data.allowAccountCreation,
                                  data.loginSilentlyOnStartup,
                                  data.loginSilentlyOnRetry,
                                  data.forceLinkToAccount,
                                  {}};
        for (const auto& each : data.authenticators)
        {
            // The key joins kind and name: "DeviceId/Main" in two groups gives both the same
            // object, while "GameCenter/Main" is another. The first lookup inserts a null pointer,
            // and the reference lets the code below fill that entry in place.
            auto& authenticator = made[each.kind + "/" + each.name];
            if (!authenticator)
            {
                if (each.kind == "DeviceId")
                    authenticator = std::make_shared<DeviceIdAuthenticator>();
                else if (each.kind == "GameCenter")
                {
                    auto gameCenter = std::make_shared<GameCenterAuthenticator>();
                    if (!each.acceptableIdRegex.empty())
                        gameCenter->acceptableIdRegex = each.acceptableIdRegex;
                    authenticator = gameCenter;
                }
                else
                {
                    Runtime::Log::Error("[CloudAuthenticationSystem] Unknown authenticator kind \"" + each.kind +
                                        "\" in group " + data.name);
                    // The entry stays null and the group goes on without it. The same unknown pair
                    // in a later group comes here again and is logged again.
                    continue;
                }
                authenticator->assetName = each.name;
            }
            group.authenticators.push_back(authenticator);
        }
        authenticationGroups.push_back(std::move(group));
    }
}

std::optional<std::string> CloudAuthenticationSystem::currentPlayFabID() const
{
    return Services::PlayFabSettings::staticPlayer.PlayFabId();
}

// The result is a snapshot of copies, so a routine can stay suspended in a loop over it while
// authenticationGroups changes. An authenticator listed in two groups appears twice, each time
// with that group's flags.
std::vector<CloudAuthenticationSystem::GroupAndAuthenticator> CloudAuthenticationSystem::supportedAuthenticators() const
{
    std::vector<GroupAndAuthenticator> supported;
    for (const auto& group : authenticationGroups)
        for (const auto& authenticator : group.authenticators)
            if (authenticator && authenticator->isPlatformSupported())
                supported.emplace_back(group, authenticator);
    return supported;
}

// Adds the running interval to the finished ones: with 3 s stored and a stopwatch started 2 s ago
// it returns 5 s. Reading it does not stop the watch.
std::chrono::duration<double> CloudAuthenticationSystem::timeSpentAuthenticating() const
{
    auto total = m_authenticationTime;
    if (m_stopwatchStart)
        total += std::chrono::steady_clock::now() - *m_stopwatchStart;
    return total;
}

// A start while the watch is running is ignored, which keeps the earlier starting point.
void CloudAuthenticationSystem::StartStopwatch()
{
    if (!m_stopwatchStart)
        m_stopwatchStart = std::chrono::steady_clock::now();
}

void CloudAuthenticationSystem::StopStopwatch()
{
    // The exchange takes the start and clears it in one step, so a second stop adds nothing. That
    // matters because both the authentication callback and the exception path stop the watch.
    if (m_stopwatchStart)
        m_authenticationTime += std::chrono::steady_clock::now() - *std::exchange(m_stopwatchStart, std::nullopt);
}

// Groups already set in code win, and the scene's list is then not read. The login goes on in a
// routine; the status turns ready later, on a successful login or on the choice to play offline.
void CloudAuthenticationSystem::InitializeSystem()
{
    if (authenticationGroups.empty())
        BuildGroupsFromData();
    StartRoutine(InitializationRoutine());
}

Runtime::Routine CloudAuthenticationSystem::InitializationRoutine()
{
    auto initialize = InitializeAuthenticators();
    co_await initialize;
    // Started only after every authenticator has reported back from its initialization. The stored
    // cloud id becomes the target, so a different account is turned down; without a stored id any
    // account will do.
    auto login = LoginRoutine(false, Identity::cloudUserID());
    co_await login;
}

Runtime::Routine CloudAuthenticationSystem::InitializeAuthenticators()
{
    // Copied: a group list changed meanwhile does not move under the walk.
    const auto all = authenticationGroups;
    // An authenticator shared by two groups is initialized once for each listing, the second time
    // after the first has finished.
    for (const auto& group : all)
        for (const auto& authenticator : group.authenticators)
        {
            if (!authenticator)
                continue;
            auto one = InitializeAuthenticator(authenticator);
            co_await one;
        }
}

// The authenticator must call back, because the rest of the walk and the login behind it wait for
// that. The pointer is taken by value so that the routine keeps the object alive while suspended.
Runtime::Routine CloudAuthenticationSystem::InitializeAuthenticator(std::shared_ptr<PlayFabAuthenticator> authenticator)
{
    Runtime::Log::Info("[CloudAuthenticationSystem] Initializing " + authenticator->name());
    auto waiting = std::make_shared<bool>(true);
    authenticator->Initialize([waiting] { *waiting = false; });
    auto wait = WaitWhile(waiting);
    co_await wait;
}

Runtime::Routine CloudAuthenticationSystem::LoginRoutine(bool isRetry, std::optional<std::string> targetPlayFabID)
{
    // Cleared before anything else, so the check below sees only this pass's outcome, and a call
    // to ResolveLoginFailure during the pass is refused.
    m_hasLoginFailure = false;
    auto authenticate = Authenticate(isRetry);
    co_await authenticate;
    auto login = TryLoginWithAuthorizedAuthenticators(targetPlayFabID);
    co_await login;
    // The flag is also false after a ban, which has its own event; a banned player therefore gets
    // neither the automatic retry nor onLoginFailed.
    if (!m_hasLoginFailure)
        co_return;
    if (allowCloudIdToChange)
    {
        // The next pass starts a frame later, so that a pass that fails at once cannot recurse without end.
        auto nextFrame = Runtime::NextFrame();
        co_await nextFrame;
        ResolveLoginFailure(LoginFailedResolution::retryAny);
    }
    else
        onLoginFailed.Raise();
}

Runtime::Routine CloudAuthenticationSystem::Authenticate(bool isRetry)
{
    for (const auto& [group, authenticator] : supportedAuthenticators())
    {
        auto one =
            AuthenticateIfNecessary(isRetry ? group.loginSilentlyOnRetry : group.loginSilentlyOnStartup, authenticator);
        co_await one;
    }
}

Runtime::Routine CloudAuthenticationSystem::AuthenticateIfNecessary(bool isSilent,
                                                                    std::shared_ptr<PlayFabAuthenticator> authenticator)
{
    // Makes a second listing or a retry cheap: what is already authenticated is not asked again.
    // If the first listing failed, the second tries once more, with its own group's silent flag.
    if (authenticator->isAuthenticated())
        co_return;
    Runtime::Log::Info(Base::Format("[CloudAuthenticationSystem] Attempting to authenticate {0} (silent = {1})",
                                    authenticator->name(), TrueOrFalse(isSilent)));
    StartStopwatch();
    auto waiting = std::make_shared<bool>(true);
    const auto weak = Weak();
    try
    {
        // Success is read from the authenticator's state, not from the data passed in. The flag is
        // cleared whether or not the system still exists, while the stopwatch is touched only if
        // it does.
        authenticator->Authenticate(isSilent, [weak, waiting, authenticator](const std::optional<AuthenticationData>&) {
            if (authenticator->isAuthenticated())
                Runtime::Log::Info("[CloudAuthenticationSystem] Successfully authenticated " + authenticator->name());
            else
                Runtime::Log::Warning("[CloudAuthenticationSystem] Failed to authenticate " + authenticator->name());
            *waiting = false;
            if (const auto self = weak.lock(); self && self->IsAlive())
                self->StopStopwatch();
        });
    }
    catch (const std::exception& error)
    {
        // A throw may mean that the callback will not come, so the flag and the stopwatch are
        // settled here; otherwise the wait below would not end.
        Runtime::Log::Error("[CloudAuthenticationSystem] " + authenticator->name() + ": " + error.what());
        *waiting = false;
        StopStopwatch();
    }
    auto wait = WaitWhile(waiting);
    co_await wait;
}

// Tries the authenticated authenticators in list order and stops at the first accepted account or
// at a ban. With target "A1", a login that lands on "B2" is dropped by the callback and the loop
// moves on; one that lands on "A1" ends it.
Runtime::Routine
CloudAuthenticationSystem::TryLoginWithAuthorizedAuthenticators(std::optional<std::string> targetPlayFabID)
{
    for (const auto& [group, authenticator] : supportedAuthenticators())
    {
        if (!authenticator->isAuthenticated())
            continue;
        Runtime::Log::Info("[CloudAuthenticationSystem] Attempting to log in with " + authenticator->name());
        auto attempt = TryLoginWithAuthenticator(group.allowAccountCreation, authenticator,
                                                 CreateNormalLoginCallback(targetPlayFabID, authenticator));
        co_await attempt;
        // The callback returns nothing, so the outcome is read from the client: it drops the
        // credentials of an unwanted account, which leaves no current player here.
        if (const auto current = currentPlayFabID(); current && !current->empty())
        {
            OnLoginSuccessful(group, authenticator);
            co_return;
        }
        if (m_isBanned)
        {
            onAccountBanned.Raise();
            co_return;
        }
    }
    // Reached when the list is exhausted, which includes an empty list and one where nothing is
    // authenticated.
    m_hasLoginFailure = true;
}

Runtime::Routine
CloudAuthenticationSystem::TryLoginWithAuthenticator(bool allowAccountCreation,
                                                     std::shared_ptr<PlayFabAuthenticator> authenticator,
                                                     PlayFabAuthenticatorResultCallback<Services::LoginResult> callback)
{
    auto waiting = std::make_shared<bool>(true);
    try
    {
        // The flag is cleared before the callback runs, yet the waiting routine checks it only
        // once a frame, so the callback has done its work by the time the routine resumes.
        authenticator->Login(allowAccountCreation,
                             [waiting, callback](const std::optional<Services::LoginResult>& result,
                                                 const std::optional<Services::PlayFabError>& error) {
                                 *waiting = false;
                                 if (callback)
                                     callback(result, error);
                             });
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error(std::string("[CloudAuthenticationSystem] ") + error.what());
        *waiting = false;
    }
    auto wait = WaitWhile(waiting);
    co_await wait;
}

PlayFabAuthenticatorResultCallback<Services::LoginResult>
CloudAuthenticationSystem::CreateNormalLoginCallback(std::optional<std::string> targetPlayFabID,
                                                     std::shared_ptr<PlayFabAuthenticator> authenticator)
{
    return [weak = Weak(), targetPlayFabID, authenticator](const std::optional<Services::LoginResult>& result,
                                                           const std::optional<Services::PlayFabError>& error) {
        const auto self = weak.lock();
        if (!self || !self->IsAlive())
            return;
        if (error)
        {
            if (error->Error == Services::PlayFabErrorCode::AccountBanned)
                self->m_isBanned = true;
            else
                Runtime::Log::Warning("[CloudAuthenticationSystem] Failed to log into \"" + authenticator->name() +
                                      "\" with error " + error->GenerateErrorReport());
            return;
        }
        if (!result)
            return;
        // Remembered before the target check and before SetNewCloudID, whose second argument looks
        // the account up in this set.
        if (result->NewlyCreated)
        {
            self->OnAuthenticationEvent(MESSAGE_ACCOUNT_CREATED, authenticator);
            self->m_newlyCreatedAccounts.insert(HashedString(result->PlayFabId));
        }
        const auto current = self->currentPlayFabID();
        // An absent or empty target accepts any account.
        if (targetPlayFabID && !targetPlayFabID->empty() && targetPlayFabID != current)
        {
            Runtime::Log::Info("[CloudAuthenticationSystem] The current PF ID " + Quoted(current) +
                               " does not match the target PF ID " + Quoted(targetPlayFabID) + " for authenticator " +
                               Quoted(authenticator->name()));
            // Without this the rejected account would remain the current player and the login loop
            // would take it for a success.
            Services::PlayFabSettings::staticPlayer.ForgetAllCredentials();
            return;
        }
        Runtime::Log::Info("[CloudAuthenticationSystem] Logged in with PF ID " + Quoted(current) +
                           " for authenticator " + Quoted(authenticator->name()));
        // The id is stored before the logged-in message goes out, so its listeners already find
        // the new cloud id.
        self->SetNewCloudID(current, self->m_newlyCreatedAccounts.contains(HashedString(result->PlayFabId)));
        self->OnAuthenticationEvent(MESSAGE_LOGGED_IN, authenticator);
    };
}

void CloudAuthenticationSystem::SetNewCloudID(const std::optional<std::string>& cloudID, bool isForNewAccount)
{
    if (!cloudID || cloudID->empty() || cloudID == Identity::cloudUserID())
        return;
    // Read before the id is overwritten, because the message carries the old value. The first id
    // ever stored replaces nothing and is not announced as a change.
    const auto previous = Identity::cloudUserID();
    Identity::SetCloudUserID(cloudID);
    m_newlyCreatedAccounts.erase(HashedString(*cloudID));
    if (previous && !previous->empty())
        Messenger::DispatchWithNamedParameters(
            MESSAGE_ID_CHANGED, {PARAM_IS_NEW.ToString(), isForNewAccount, PARAM_PREVIOUS_ID.ToString(), *previous});
}

void CloudAuthenticationSystem::OnLoginSuccessful(const AuthenticationGroup&,
                                                  const std::shared_ptr<PlayFabAuthenticator>&)
{
    // Ready comes first, so systems waiting for this one are not held up by the linking that
    // follows.
    SetSystemStatus(SystemStatus::ready);
    RefreshForceLinks();
}

void CloudAuthenticationSystem::OnAuthenticationEvent(const HashedString& message,
                                                      const std::shared_ptr<PlayFabAuthenticator>& authenticator)
{
    Messenger::DispatchWithNamedParameters(message, {PARAM_AUTHENTICATOR.ToString(), authenticator});
}

void CloudAuthenticationSystem::ResolveLoginFailure(LoginFailedResolution resolution)
{
    // Guards against an answer when no failure is pending, which could start a second login pass
    // beside a running one.
    if (!m_hasLoginFailure)
    {
        Runtime::Log::Error("[CloudAuthenticationSystem] ResolveLoginFailure called when not expecting a resolution");
        return;
    }
    switch (resolution)
    {
    case LoginFailedResolution::retry:
        RetryLogin();
        break;
    case LoginFailedResolution::retryAny:
        ForgetAndRetryLogin();
        break;
    case LoginFailedResolution::playOffline:
        PlayOffline();
        break;
    default:
        // Nothing to do, and announced all the same.
        break;
    }
    Messenger::DispatchWithNamedParameters(MESSAGE_LOGIN_FAILURE_RESOLVED,
                                           {PARAM_RESOLUTION.ToString(), EnumToValue(resolution)});
}

// Keeps the stored cloud id as the target, so a login to another account is still turned down.
void CloudAuthenticationSystem::RetryLogin()
{
    StartRoutine(LoginRoutine(true, Identity::cloudUserID()));
}

// Erases nothing itself: it only drops the target. If the pass lands on another account,
// SetNewCloudID replaces the stored id then and announces the old one.
void CloudAuthenticationSystem::ForgetAndRetryLogin()
{
    StartRoutine(LoginRoutine(true, std::nullopt));
}

// Ready here does not imply a player, so code that runs after it must still handle an empty
// currentPlayFabID.
void CloudAuthenticationSystem::PlayOffline()
{
    SetSystemStatus(SystemStatus::ready);
}

void CloudAuthenticationSystem::GetPlayFabUserAccountInfo(
    std::function<void(const std::optional<Services::UserAccountInfo>&)> callback)
{
    // Without a player the callback runs before this method returns; otherwise it runs when the
    // service answers. The answer handlers hold the callback but not the system, so a caller must
    // guard whatever its callback refers to.
    const auto current = currentPlayFabID();
    if (!current || current->empty())
    {
        if (callback)
            callback(std::nullopt);
        return;
    }
    Services::PlayFabClientAPI::GetAccountInfo(
        {},
        [callback](const Services::GetAccountInfoResult& result) {
            if (callback)
                callback(result.AccountInfo);
        },
        [callback](const Services::PlayFabError&) {
            if (callback)
                callback(std::nullopt);
        });
}

void CloudAuthenticationSystem::OnApplicationFocus(bool focused)
{
    // Stays set once the focus was lost before the system was ready; regaining the focus does not
    // clear it.
    if (!focused && systemStatus() != SystemStatus::ready)
        m_didLoseFocusDuringStartUp = true;
}

} // namespace Vantor
