// The links of `CloudAuthenticationSystem`, and the account conflict that a link can reveal.

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "services/playfab/PlayFabSettings.h"
#include "vantor/cloud/CloudAuthenticationSystem.h"
#include "vantor/device/Identity.h"
#include "vantor/messaging/LenientCast.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/save/SaveSystem.h"

namespace Vantor
{

namespace
{

// The flag is shared between the waiting routine and the callback that clears it, so it lives as
// long as either needs it. Every callback has to clear it, or the routine never resumes.
Runtime::Routine WaitWhile(std::shared_ptr<bool> waiting)
{
    auto cleared = Runtime::WaitUntil([waiting] { return !*waiting; });
    co_await cleared;
}

std::string NameOf(CloudConflictResolution resolution)
{
    return EnumToValue(resolution).ToString();
}

// Takes or releases both save locks under one holder name, so a release has to use the same name
// as the matching take. Without a live save system it does nothing.
void Lock(bool held)
{
    const auto saveSystem = SaveSystem::instance();
    if (!saveSystem || !saveSystem->IsAlive())
        return;
    const auto& holder = CloudAuthenticationSystem::SAVE_LOCK_LINKING_CLOUD_PROVIDER;
    if (held)
    {
        saveSystem->saveLock.Add(holder);
        saveSystem->loadLock.Add(holder);
    }
    else
    {
        saveSystem->saveLock.Remove(holder);
        saveSystem->loadLock.Remove(holder);
    }
}

} // namespace

// Tries a plain link first. If that fails for whatever reason, it logs in with the authenticator's
// identity and compares the account reached with the one stored in `Identity`. Different ids are a
// conflict that the resolver decides; equal ids are settled as `useLocal`, which also releases the
// locks. An authenticator that stays unauthenticated ends the routine with a warning only.
Runtime::Routine
CloudAuthenticationSystem::LinkOrLoginToAuthenticator(std::shared_ptr<PlayFabAuthenticator> authenticator)
{
    auto authenticate = AuthenticateIfNecessary(false, authenticator);
    co_await authenticate;
    if (!authenticator->isAuthenticated())
    {
        Runtime::Log::Warning("[CloudAuthenticationSystem] Cannot link/login to " + authenticator->name() +
                              " because it is not authenticated");
        co_return;
    }
    auto linked = std::make_shared<bool>(false);
    auto link = TryLinkingAuthenticator(false, authenticator, linked);
    co_await link;
    if (*linked)
        co_return;

    // Saving and loading are locked before the login, because it can move the client to another
    // account while the local data still belongs to the old one. `useLocal` and `abort` release
    // the locks again.
    Lock(true);
    auto login = TryLoginWithAuthenticator(false, authenticator, CreateConflictLoginCallback(authenticator));
    co_await login;
    if (currentPlayFabID() != Identity::cloudUserID())
    {
        // Cleared beforehand, so that only an abort from this resolution can raise the error
        // below; `useLocal` and `useRemote` do not write the flag.
        m_conflictAbortedUnasked = false;
        auto resolve = ResolveConflictedLoginRoutine();
        co_await resolve;
        // The player did not choose this: the other account's save could not be seen, or nothing could decide.
        if (std::exchange(m_conflictAbortedUnasked, false))
            throw CloudLinkError("[CloudAuthenticationSystem] Could not link " + authenticator->name() +
                                 ": its identity belongs to another account, whose conflict could not be decided, so "
                                 "the client stays on its own account");
    }
    else
        ResolveConflictedLogin(CloudConflictResolution::useLocal, false);
}

// Starts the link and waits until its callback has run, then leaves the outcome in `isSuccessful`.
// A failure is logged, not thrown, so a caller that needs the outcome must read the flag.
Runtime::Routine CloudAuthenticationSystem::TryLinkingAuthenticator(bool forceLink,
                                                                    std::shared_ptr<PlayFabAuthenticator> authenticator,
                                                                    std::shared_ptr<bool> isSuccessful)
{
    // Callers that do not need the outcome pass null, as `RefreshForceLinks` does; the callback
    // can then write without a check.
    if (!isSuccessful)
        isSuccessful = std::make_shared<bool>(false);
    Runtime::Log::Warning("[CloudAuthenticationSystem] Attempting to link " + authenticator->name() + " to " +
                          currentPlayFabID().value_or(""));
    // Set before `Link` is called, since the callback could run inside that call.
    auto waiting = std::make_shared<bool>(true);
    authenticator->Link(forceLink, [weak = Weak(), waiting, isSuccessful,
                                    authenticator](const std::optional<Services::PlayFabError>& error) {
        *isSuccessful = !error;
        *waiting = false;
        // Both flags are written before this test, so the waiting routine is released even when
        // the system is gone. Only the logging and the event need the system.
        const auto self = weak.lock();
        if (!self || !self->IsAlive())
            return;
        const auto current = self->currentPlayFabID().value_or("");
        if (error)
        {
            const auto text = Base::Format("[CloudAuthenticationSystem] Failed to link {0} to {1}, with error\n{2}",
                                           authenticator->name(), current, error->GenerateErrorReport());
            // An identity that already belongs to another account is an expected outcome, which
            // `LinkOrLoginToAuthenticator` follows with a login, so it is only a warning.
            if (error->Error == Services::PlayFabErrorCode::LinkedAccountAlreadyClaimed)
                Runtime::Log::Warning(text);
            else
                Runtime::Log::Error(text);
            return;
        }
        Runtime::Log::Info("[CloudAuthenticationSystem] Successfully linked " + authenticator->name() + " to " +
                           current);
        self->OnAuthenticationEvent(MESSAGE_LINKED, authenticator);
    });
    auto wait = WaitWhile(waiting);
    co_await wait;
}

// The callback holds the system weakly and does nothing once it is gone, so a late login answer
// does not keep the system alive.
PlayFabAuthenticatorResultCallback<Services::LoginResult>
CloudAuthenticationSystem::CreateConflictLoginCallback(std::shared_ptr<PlayFabAuthenticator> authenticator)
{
    return [weak = Weak(), authenticator](const std::optional<Services::LoginResult>& result,
                                          const std::optional<Services::PlayFabError>& error) {
        const auto self = weak.lock();
        if (!self || !self->IsAlive())
            return;
        if (error)
        {
            Runtime::Log::Error(Base::Format("[CloudAuthenticationSystem] Encountered error while logging in "
                                             "authenticator.\n{0}",
                                             error->GenerateErrorReport()));
            return;
        }
        // A missing result counts as an existing account. The flag is read later, when `useLocal`
        // or `useRemote` passes it to `SetNewCloudID`.
        self->isCloudConflictForNewAccount = result && result->NewlyCreated;
        if (self->isCloudConflictForNewAccount)
            self->OnAuthenticationEvent(MESSAGE_ACCOUNT_CREATED, authenticator);
    };
}

Runtime::Routine CloudAuthenticationSystem::ResolveConflictedLoginRoutine()
{
    // Without a decision the locks would stay held and the client on the other account: the conflict is aborted.
    if (!cloudConflictResolver)
    {
        Runtime::Log::Error("cloudConflictResolver cannot be null");
        ResolveConflictedLogin(CloudConflictResolution::abort, false);
        co_return;
    }
    // The flag does two jobs: it keeps this routine waiting, and it marks the conflict as
    // undecided so that only the first report counts.
    auto waiting = std::make_shared<bool>(true);
    try
    {
        cloudConflictResolver->ResolveCloudConflict(
            [weak = Weak(), waiting](CloudConflictResolution resolution, bool isUserInvoked) {
                // A second report of the same conflict decides nothing.
                if (!*waiting)
                    return;
                // The decision is carried out before the flag is cleared, so the routine resumes
                // only after the locks and the cloud id have been dealt with.
                if (const auto self = weak.lock(); self && self->IsAlive())
                    self->ResolveConflictedLogin(resolution, isUserInvoked);
                *waiting = false;
            });
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error(std::string("[CloudAuthenticationSystem] The conflict resolver failed: ") + error.what());
        // A resolver may report and then throw; its decision then stands. If it threw undecided,
        // the flag is cleared first, so a late report is ignored, and the conflict is aborted.
        if (*waiting)
        {
            *waiting = false;
            ResolveConflictedLogin(CloudConflictResolution::abort, false);
        }
    }
    auto wait = WaitWhile(waiting);
    co_await wait;
}

// Carries out the decision. `isUserInvoked` does not change the chosen action; it controls whether
// the message is sent and whether an abort counts as unasked.
void CloudAuthenticationSystem::ResolveConflictedLogin(CloudConflictResolution resolution, bool isUserInvoked)
{
    Runtime::Log::Info(
        Base::Format("[CloudAuthenticationSystem] Resolved conflict with resolution {0}, user invoked: {1}",
                     NameOf(resolution), isUserInvoked ? "True" : "False"));
    switch (resolution)
    {
    case CloudConflictResolution::useLocal:
        ResolveConflictWithLocal();
        break;
    case CloudConflictResolution::useRemote:
        ResolveConflictWithRemote();
        break;
    case CloudConflictResolution::abort:
        // A missing resolver arrives here as an abort with false, sets the flag and makes
        // `LinkOrLoginToAuthenticator` throw. An abort by the player leaves the flag false and
        // ends that routine without an error.
        m_conflictAbortedUnasked = !isUserInvoked;
        ResolveConflictWithAbort();
        break;
    }
    // Sent after the action, so listeners find the new cloud id already set and, for `useLocal`,
    // the locks released.
    if (isUserInvoked)
        Messenger::DispatchWithNamedParameters(MESSAGE_CLOUD_CONFLICT_RESOLVED,
                                               {PARAM_RESOLUTION.ToString(), EnumToValue(resolution)});
}

// Keeps the local data and adopts the account now logged in. The order matters: the id is set
// first, and the lock is released before `Save`, which this system's own lock would otherwise hold
// back.
void CloudAuthenticationSystem::ResolveConflictWithLocal()
{
    SetNewCloudID(currentPlayFabID(), isCloudConflictForNewAccount);
    Lock(false);
    if (const auto saveSystem = SaveSystem::instance(); saveSystem && saveSystem->IsAlive())
        saveSystem->Save(SAVE_REASON_CLOUD_CONFLICT_RESOLVED);
}

// Adopts the account now logged in and drops the local data. Clearing comes before `ResetGame`, so
// the restarted game does not pick up the old local data.
void CloudAuthenticationSystem::ResolveConflictWithRemote()
{
    SetNewCloudID(currentPlayFabID(), isCloudConflictForNewAccount);
    // The locks stay held: the game restarts on the remote save, and nothing of this run may overwrite it.
    if (const auto saveSystem = SaveSystem::instance(); saveSystem && saveSystem->IsAlive())
        saveSystem->ClearLocalData();
    if (cloudConflictResolver)
        cloudConflictResolver->ResetGame();
}

// Returns to the account stored in `Identity`. If that is A and the login reached B, the
// credentials of B are forgotten first and a login as A follows.
void CloudAuthenticationSystem::ResolveConflictWithAbort()
{
    Services::PlayFabSettings::staticPlayer.ForgetAllCredentials();
    Lock(false);
    // The login is started but not awaited, so the routine that asked for the resolution can
    // finish before the client is back on its account.
    StartRoutine(LoginRoutine(false, Identity::cloudUserID()));
}

// Waits for the authenticator's answer and reports it twice: first to the caller's callback, with
// the error or none, and then, on success only, as an event.
Runtime::Routine CloudAuthenticationSystem::UnlinkAuthenticator(std::shared_ptr<PlayFabAuthenticator> authenticator,
                                                                PlayFabAuthenticatorCallback callback)
{
    Runtime::Log::Info("[CloudAuthenticationSystem] Unlinking " + authenticator->name());
    auto waiting = std::make_shared<bool>(true);
    auto succeeded = std::make_shared<bool>(false);
    // The callback captures only shared flags and copies, not the system, so it needs no liveness
    // test.
    authenticator->Unlink(
        [waiting, succeeded, authenticator, callback](const std::optional<Services::PlayFabError>& error) {
            *waiting = false;
            if (error)
                Runtime::Log::Error(Base::Format("[CloudAuthenticationSystem] Failed to unlink {0}. Reason: {1}",
                                                 authenticator->name(), error->GenerateErrorReport()));
            else
            {
                *succeeded = true;
                Runtime::Log::Info("[CloudAuthenticationSystem] Successfully unlinked " + authenticator->name());
            }
            if (callback)
                callback(error);
        });
    auto wait = WaitWhile(waiting);
    co_await wait;
    // Runs when the routine resumes, so the caller's callback has already been called by the time
    // `MESSAGE_UNLINKED` goes out.
    if (*succeeded)
        OnAuthenticationEvent(MESSAGE_UNLINKED, authenticator);
}

// Fetches the account's current links and then starts the routine below with them. If the
// information cannot be read, no link is attempted, because it would be unknown which ones are
// missing.
void CloudAuthenticationSystem::RefreshForceLinks()
{
    GetPlayFabUserAccountInfo([weak = Weak()](const std::optional<Services::UserAccountInfo>& info) {
        const auto self = weak.lock();
        if (!self || !self->IsAlive())
            return;
        if (!info)
        {
            Runtime::Log::Warning(
                "[CloudAuthenticationSystem] Could not get user account info to refresh forced links");
            return;
        }
        // The routine takes the information by value, so its frame owns a copy that outlives this
        // callback.
        self->StartRoutine(self->RefreshForceLinks(*info));
    });
}

// Links each authenticated authenticator of the groups marked `forceLinkToAccount` that the
// account does not have yet. The account information is a snapshot and is not read again between
// links.
Runtime::Routine CloudAuthenticationSystem::RefreshForceLinks(Services::UserAccountInfo userAccountInfo)
{
    // The loop suspends at each link, and the member could change meanwhile; iterating over a copy
    // keeps the iterators valid.
    const auto all = authenticationGroups;
    for (const auto& group : all)
    {
        if (!group.forceLinkToAccount)
            continue;
        for (const auto& authenticator : group.authenticators)
        {
            if (!authenticator || !authenticator->isAuthenticated() ||
                authenticator->AccountHasMatchingLinkType(userAccountInfo))
                continue;
            // Links run one after another, with force. The outcome is not read, so a failed link
            // is logged and the loop goes on to the next authenticator.
            auto link = TryLinkingAuthenticator(true, authenticator, nullptr);
            co_await link;
        }
    }
}

} // namespace Vantor
