/*
 * Plays the cloud login against a simulated back end, one app run at a time. Login starts a
 * device, adds the authentication system and steps the run until the system is ready or has
 * reported a failure or a ban; the tests then compare its state with the sent messages, the log
 * and the calls the back end counted. The accounts and the stored identity outlast EndRun, so a
 * second Login with the same device letter acts as a later launch on that device. Tests that must
 * step in before the login settles add the system themselves.
 */
#include "services/playfab/PlayFabClientAPI.h"
#include "vantor/cloud/CloudFixture.h"
#include "vantor/device/Identity.h"

namespace
{

using namespace Vantor;
using Runtime::LogType;
using System = CloudAuthenticationSystem;

class CloudLogin : public CloudTesting::CloudFixture
{
protected:
    /// A run of the device with the login, until the login is ready or its pass has ended.
    std::shared_ptr<System> Login(const std::string& device, std::function<void(System&)> configure = {})
    {
        StartDevice(device);
        auto system = AddLogin(std::move(configure));
        // A test may call Login several times, so the counts start again at zero and cover the
        // latest run alone.
        failed = banned = 0;
        connections.clear();
        // The handlers are attached once AddLogin has returned, so an event raised inside that
        // call would not be counted.
        connections.push_back(system->onLoginFailed.Connect([this] { ++failed; }));
        connections.push_back(system->onAccountBanned.Connect([this] { ++banned; }));
        // A failed or banned login stays in initializing, so waiting for ready alone would not end
        // there. The result of RunUntil is dropped, which leaves it to the caller to check how the
        // run ended.
        RunUntil([&] { return system->systemStatus() == SystemStatus::ready || failed > 0 || banned > 0; });
        return system;
    }

    int failed = 0;
    int banned = 0;
    // Kept in the fixture because the subscriptions are needed after Login returns; their handlers
    // write to the fixture's counters.
    std::vector<Base::Connection> connections;
};

TEST_F(CloudLogin, AFirstLoginCreatesTheAccountAndALaterRunFindsItAgain)
{
    auto system = Login("A");
    ASSERT_EQ(system->systemStatus(), SystemStatus::ready);
    // Device letter "A" logs in under the custom id "device-A".
    const auto account = backEnd.AccountOfCustomId("device-A");
    ASSERT_TRUE(account);
    EXPECT_EQ(Identity::cloudUserID(), account);
    EXPECT_EQ(system->currentPlayFabID(), account);
    // The whole list is compared, so an extra message or another order fails too.
    EXPECT_EQ(messages->names, (std::vector<std::string>{"cloudAuthenticationEvent:AccountCreated",
                                                         "cloudAuthenticationEvent:LoggedIn"}))
        << "a first id sends no change";
    EXPECT_TRUE(log.Has(LogType::Info, "[CloudAuthenticationSystem] Logged in with PF ID \"" + *account +
                                           "\" for authenticator \"Device ID\""));
    EXPECT_FALSE(system->hasLoginFailure());
    // The force-link refresh found the device linked already, and the Game Center authenticator is not supported
    // on this platform: it was neither asked nor tried.
    EXPECT_TRUE(RunUntil([&] { return backEnd.CallCount("GetAccountInfo") == 1; }));
    EXPECT_EQ(backEnd.CallCount("LoginWithGameCenter"), 0u);
    EXPECT_EQ(backEnd.CallCount("LinkCustomID"), 0u) << "no force link in this scene";
    EndRun();

    system = Login("A");
    ASSERT_EQ(system->systemStatus(), SystemStatus::ready);
    // The message list belongs to one run: AccountCreated from the first run is gone, and its
    // absence here shows that the account was found, not made.
    EXPECT_EQ(messages->names, (std::vector<std::string>{"cloudAuthenticationEvent:LoggedIn"}));
    EXPECT_EQ(backEnd.AccountCount(), 1u);
}

TEST_F(CloudLogin, WithoutTheBackEndThePlayerCanPlayOfflineAndRetryLater)
{
    // FailAll stays in force until it is given nullopt, so the failure covers every call up to
    // that point.
    backEnd.FailAll(Devkit::PlayFabBackEnd::Failure{1123});
    auto system = Login("A");
    ASSERT_EQ(failed, 1);
    EXPECT_EQ(system->systemStatus(), SystemStatus::initializing) << "the systems that need the login keep waiting";
    EXPECT_TRUE(system->hasLoginFailure());
    EXPECT_TRUE(log.Has(LogType::Warning, "[CloudAuthenticationSystem] Failed to log into \"Device ID\" with error"));

    system->ResolveLoginFailure(LoginFailedResolution::playOffline);
    // No frame runs between the resolution and this check: playing offline makes the system ready
    // within the call.
    EXPECT_EQ(system->systemStatus(), SystemStatus::ready);
    EXPECT_TRUE(system->hasLoginFailure()) << "kept until the next pass";
    EXPECT_EQ(messages->Count("loginFailureResolved"), 1u);
    EXPECT_EQ(messages->Parameter("loginFailureResolved", "resolution"), "playOffline");
    EXPECT_FALSE(Identity::cloudUserID());

    // The back end must answer again before the retry, or the new pass would fail like the first.
    backEnd.FailAll(std::nullopt);
    system->ResolveLoginFailure(LoginFailedResolution::retry);
    // The status has been ready since the offline choice and cannot show that the retry worked, so
    // the wait is for the PlayFab ID.
    ASSERT_TRUE(RunUntil([&] { return system->currentPlayFabID().has_value(); }));
    EXPECT_FALSE(system->hasLoginFailure());
    EXPECT_EQ(Identity::cloudUserID(), backEnd.AccountOfCustomId("device-A"));

    log.Clear();
    system->ResolveLoginFailure(LoginFailedResolution::retry);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "[CloudAuthenticationSystem] ResolveLoginFailure called when not expecting a resolution"));
    // One message for playOffline and one for the first retry; the refused call adds none.
    EXPECT_EQ(messages->Count("loginFailureResolved"), 2u);
}

TEST_F(CloudLogin, ABannedAccountRaisesItsOwnEventAndNoFailure)
{
    Login("A");
    const auto account = *Identity::cloudUserID();
    EndRun();
    // The ban is set between the runs, so the account exists and the next login is the first to
    // meet it.
    backEnd.Ban(account);

    auto system = Login("A");
    EXPECT_EQ(banned, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(system->isBanned());
    EXPECT_FALSE(system->hasLoginFailure());
    EXPECT_EQ(system->systemStatus(), SystemStatus::initializing);
    EXPECT_FALSE(log.Has(LogType::Warning, "Failed to log into")) << "a ban is not logged as a failure";
}

TEST_F(CloudLogin, AnotherAccountThanTheStoredOneIsRefusedUnlessTheIdMayChange)
{
    Login("A");
    const auto account = *Identity::cloudUserID();
    // The stored id now names an account other than the one the back end keeps for "device-A", so
    // the next login succeeds there and then fails the comparison on the device.
    Identity::SetCloudUserID(std::string("0000000000000001"));
    EndRun();

    auto system = Login("A");
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(system->currentPlayFabID()) << "the credentials of the wrong account are forgotten";
    EXPECT_TRUE(log.Has(LogType::Info, "does not match the target PF ID \"0000000000000001\""));
    EndRun();

    system = Login("A", [](System& system) { system.allowCloudIdToChange = true; });
    ASSERT_TRUE(RunUntil([&] { return system->systemStatus() == SystemStatus::ready; }));
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Identity::cloudUserID(), account);
    ASSERT_EQ(messages->Count("cloudAuthenticationEvent:IdChanged"), 1u);
    EXPECT_EQ(messages->Parameter("cloudAuthenticationEvent:IdChanged", "previousID"), "0000000000000001");
    // The account dates from the first run, so the change leads to an existing account.
    EXPECT_EQ(messages->Parameter("cloudAuthenticationEvent:IdChanged", "isNew"), "False");
}

TEST_F(CloudLogin, PassesThatMayChangeTheIdRetryOneAFrameWhenTheyFailAtOnce)
{
    // No authenticator to try: a pass fails within its first step. Without a frame between passes this would
    // recurse until the stack ran out.
    StartDevice("A");
    auto system = AddLogin([](System& system) {
        system.allowCloudIdToChange = true;
        // Both lists are cleared because authenticationGroups can also be filled from groups, as
        // TheSceneDataGroupsShareOneAuthenticatorPerName shows.
        system.authenticationGroups.clear();
        system.groups.clear();
    });
    int failures = 0;
    const auto connection = system->onLoginFailed.Connect([&] { ++failures; });
    Frames(20);
    // With allowCloudIdToChange set, a failed pass is resolved by the system itself and the
    // failure event is not raised. AnEmptyGroupListFailsAtOnce has the same empty lists without
    // the flag and gets the event.
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(system->systemStatus(), SystemStatus::initializing);
    // Each automatic retry sends loginFailureResolved, so its count stands for the passes. At one
    // a frame, 20 frames allow at most 20; three or more show that the retries go on.
    const auto passes = messages->Count("loginFailureResolved");
    EXPECT_GE(passes, 3u);
    EXPECT_LE(passes, 20u);
}

TEST_F(CloudLogin, TheSystemNotesAFocusLostWhileStartingAndTheTimeSpentAuthenticating)
{
    // The Game Center answer is written before the device starts, and stays unused until the link
    // below asks for it.
    folder.Write("package/resources/outside-replies.jsonl",
                 R"({"sdk":"gamecenter","method":"Authenticate","after":3,"object":"GameCenter",)"
                 R"("message":"OnAuthenticated","text":"{\"successful\":true,\"id\":\"G:1234abcd5678\"}"})"
                 "\n");
    StartDevice("A");
    auto system = AddLogin();
    // One frame lets the system begin its start-up, so that the focus is lost during it and not
    // before.
    Frames(1);
    World().SetFocus(false);
    World().SetFocus(true);
    EXPECT_TRUE(system->didLoseFocusDuringStartUp());
    ASSERT_TRUE(RunUntil([&] { return system->systemStatus() == SystemStatus::ready; }));
    EXPECT_TRUE(log.Has(LogType::Info, "[CloudAuthenticationSystem] Initializing Device ID"));
    EXPECT_TRUE(log.Has(LogType::Info, "[CloudAuthenticationSystem] Initializing GameCenter")) << "supported or not";
    EXPECT_FALSE(log.Has(LogType::Info, "Attempting to authenticate")) << "the device id always is; Game Center is "
                                                                          "not on this platform";
    EXPECT_EQ(system->timeSpentAuthenticating().count(), 0.0);

    // A link authenticates whatever the platform; the stopwatch runs until the answer.
    system->StartRoutine(system->LinkOrLoginToAuthenticator(gameCenter));
    ASSERT_TRUE(RunUntil([&] { return messages->Count("cloudAuthenticationEvent:Linked") == 1; }));
    EXPECT_TRUE(log.Has(LogType::Info, "[CloudAuthenticationSystem] Attempting to authenticate GameCenter (silent = "
                                       "False)"));
    EXPECT_TRUE(log.Has(LogType::Info, "[CloudAuthenticationSystem] Successfully authenticated GameCenter"));
    const auto spent = system->timeSpentAuthenticating();
    EXPECT_GT(spent.count(), 0.0);
    Frames(2);
    // Exact equality is meant: two more frames would have added time to a running stopwatch.
    EXPECT_EQ(system->timeSpentAuthenticating(), spent) << "stopped by the answer";

    World().SetFocus(false);
    World().SetFocus(true);
    EXPECT_TRUE(system->didLoseFocusDuringStartUp()) << "never cleared";
}

TEST_F(CloudLogin, WithoutAccountInfoTheForcedLinksAreLeftAsTheyAre)
{
    backEnd.FailNext("GetAccountInfo", {1123});
    auto system = Login("A", [](System& system) { system.authenticationGroups[0].forceLinkToAccount = true; });
    ASSERT_EQ(system->systemStatus(), SystemStatus::ready);
    // The system is ready before the account info is answered. Without this wait, the count of
    // zero links could merely mean that the refresh was still on its way.
    ASSERT_TRUE(RunUntil([&] { return Services::PlayFabClientAPI::PendingCalls() == 0; }));
    EXPECT_TRUE(log.Has(LogType::Warning,
                        "[CloudAuthenticationSystem] Could not get user account info to refresh forced links"));
    EXPECT_EQ(backEnd.CallCount("LinkCustomID"), 0u);

    // Without a session nothing is asked: the answer is none, at once.
    Services::PlayFabSettings::staticPlayer.ForgetAllCredentials();
    std::vector<bool> answers;
    system->GetPlayFabUserAccountInfo([&](const auto& info) { answers.push_back(info.has_value()); });
    // Checked with no frame in between, so the callback must have run inside the call, and once.
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The one call is the failed refresh during the login.
    EXPECT_EQ(backEnd.CallCount("GetAccountInfo"), 1u);
}

TEST_F(CloudLogin, AnEmptyGroupListFailsAtOnce)
{
    auto system = Login("A", [](System& system) {
        system.authenticationGroups.clear();
        system.groups.clear();
    });
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(backEnd.Calls().empty());
}

TEST_F(CloudLogin, TheSceneDataGroupsShareOneAuthenticatorPerName)
{
    StartDevice("A");
    auto system = Add<System>([](System& system) {
        system.groups = {{"Implicit", true, true, false, false, {{"DeviceId", "Device ID", ""}}},
                         {"Fallback", true, true, false, true, {{"DeviceId", "Device ID", ""}, {"Sundial", "x", ""}}}};
    });
    ASSERT_TRUE(RunUntil([&] { return system->systemStatus() == SystemStatus::ready; }));
    ASSERT_EQ(system->authenticationGroups.size(), 2u);
    ASSERT_EQ(system->authenticationGroups[1].authenticators.size(), 1u);
    // Compares the pointers: both groups hold the same authenticator object, not two equal ones.
    EXPECT_EQ(system->authenticationGroups[0].authenticators[0], system->authenticationGroups[1].authenticators[0]);
    EXPECT_TRUE(log.Has(LogType::Error, "Unknown authenticator kind \"Sundial\""));
    // The second group repeats an authenticator that has already succeeded, so it causes no second
    // login.
    EXPECT_EQ(backEnd.CallCount("LoginWithCustomID"), 1u);
}

} // namespace

namespace
{

TEST_F(CloudLogin, ALoginAnsweredAfterTheSystemIsGoneDoesNothing)
{
    StartDevice("A");
    auto system = AddLogin();
    // Waits until the login request is out and unanswered, the moment at which the system is to
    // disappear.
    ASSERT_TRUE(RunUntil([&] { return Services::PlayFabClientAPI::PendingCalls() == 1; }));
    World().Destroy(system->Owner());
    // The test's own pointer would keep the system alive past Destroy, and the late answer would
    // still find it.
    system.reset();
    ASSERT_TRUE(RunUntil([&] { return Services::PlayFabClientAPI::PendingCalls() == 0; }));
    // Further frames give anything the answer may have queued the time to show up before the
    // checks.
    Frames(2);
    EXPECT_FALSE(Vantor::Identity::cloudUserID());
    EXPECT_TRUE(messages->names.empty());
}

} // namespace
