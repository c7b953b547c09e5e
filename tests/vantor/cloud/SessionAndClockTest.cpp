/*
 * Drives login, session checking, the clock and Game Center against a scripted back end, stepping
 * frames until an awaited condition holds. Each test starts a device, adds the components it
 * needs, provokes an answer or failure, and then reads call counts, log lines and messages to see
 * what the components did. Failures have to be cued before the request that is to meet them. The
 * back end's accounts outlast a run, so a test with several runs can see what carries over from
 * one to the next.
 */
#include "services/GameCenter.h"
#include "services/playfab/PlayFabClientAPI.h"
#include "vantor/cloud/CloudFixture.h"
#include "vantor/cloud/PlayFabConnectionValidator.h"
#include "vantor/cloud/PlayFabTimeProvider.h"
#include "vantor/device/Identity.h"
#include "vantor/time/DateTimeTools.h"
#include "vantor/time/TimeSystem.h"

namespace
{

using namespace Vantor;
using Runtime::LogType;
using System = CloudAuthenticationSystem;

class SessionAndClock : public CloudTesting::CloudFixture
{
protected:
    /// A run of the device that has logged in and finished loading.
    std::shared_ptr<System> LoggedIn(const std::string& device = "A")
    {
        StartDevice(device);
        auto system = AddLogin();
        // Waits for two conditions, since login and loading are tracked separately. EXPECT_TRUE is
        // used because the ASSERT macros return without a value, which a function returning a
        // pointer does not allow.
        EXPECT_TRUE(
            RunUntil([&] { return system->systemStatus() == SystemStatus::ready && loader->isLoadingComplete(); }));
        return system;
    }
    void RegainFocus()
    {
        // Focus is dropped first so that setting it to true is a real change.
        World().SetFocus(false);
        World().SetFocus(true);
    }
};

TEST_F(SessionAndClock, AnExpiredSessionIsForgottenWhenFocusReturns)
{
    struct Case
    {
        const char* name;
        // Called after the login has finished, so the cued failure meets the validator's call and
        // not the login.
        std::function<void()> cue;
        float maxSessionDuration;
        bool forgotten;
    };
    // The two 1123 rows differ in nothing but the limit: with 86400 the session is kept, with 1 it
    // is forgotten. The codes 1074 and 1328 end the session even under the long limit.
    const std::vector<Case> cases = {
        {"an expired session", [&] { backEnd.ExpireSessions(1074); }, 86400, true},
        {"an expired token", [&] { backEnd.ExpireSessions(1328); }, 86400, true},
        {"the back end down early in the run", [&] { backEnd.FailNext("ExecuteCloudScript", {1123}); }, 86400, false},
        {"the back end down after a whole session", [&] { backEnd.FailNext("ExecuteCloudScript", {1123}); }, 1, true},
        {"a valid session", [] {}, 86400, false},
    };
    for (const auto& each : cases)
    {
        auto system = LoggedIn();
        auto validator = Add<PlayFabConnectionValidator>(
            [&](PlayFabConnectionValidator& validator) { validator.maxSessionDuration = each.maxSessionDuration; });
        Frames(1);
        each.cue();
        // Taken before focus returns, because earlier cases have already added to the count.
        const auto scripts = backEnd.CallCount("ExecuteCloudScript");
        RegainFocus();
        // Waiting for the count alone could stop while the answer is still under way, and the
        // checks below would then read the state from before it.
        ASSERT_TRUE(RunUntil([&] {
            return backEnd.CallCount("ExecuteCloudScript") == scripts + 1 &&
                   Services::PlayFabClientAPI::PendingCalls() == 0;
        })) << each.name;
        EXPECT_EQ(!system->currentPlayFabID(), each.forgotten) << each.name;
        // Three of the cases expect exactly 1, so the message count has to start afresh with each
        // run.
        EXPECT_EQ(messages->Count("playFabTokenExpired"), each.forgotten ? 1u : 0u) << each.name;
        EXPECT_EQ(backEnd.Bodies("ExecuteCloudScript").back(), R"({"FunctionName":"TestFunction"})") << each.name;
        // Wrapped in a string_view to compare the text; two plain char pointers would compare
        // addresses.
        if (std::string_view(each.name) == "a valid session")
        {
            EXPECT_TRUE(log.Has(LogType::Info, "[PlayFabConnectionValidator] The token is still valid"));
        }
        EndRun();
    }
}

TEST_F(SessionAndClock, FocusDuringLoadingChecksNothing)
{
    StartDevice("A");
    AddLogin();
    Add<PlayFabConnectionValidator>();
    // Tried both before the first frame and after it, as loading has not been waited for in
    // either.
    RegainFocus();
    Frames(1);
    RegainFocus();
    EXPECT_EQ(backEnd.CallCount("ExecuteCloudScript"), 0u);
}

TEST_F(SessionAndClock, TheBackEndsClockRunsOnWithTheDeviceAndRetriesTokenErrorsOnceMore)
{
    StartDevice("A");
    auto timeSystem = Add<TimeSystem>();
    auto provider = Add<PlayFabTimeProvider>();
    Frames(1);
    ASSERT_EQ(timeSystem->GetTimeProvider("PlayFabClient").get(), static_cast<ITimeProvider*>(provider.get()));

    // Logged out: none, at once and without a call.
    std::vector<std::optional<Base::DateTime>> answers;
    provider->RequestTime([&](std::optional<Base::DateTime> time) { answers.push_back(time); });
    // No frame has passed since the request, so the callback must have run inside RequestTime.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]);

    auto system = AddLogin();
    ASSERT_TRUE(RunUntil([&] { return system->systemStatus() == SystemStatus::ready; }));
    const auto server = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    backEnd.SetTime(server);
    provider->RequestTime([&](std::optional<Base::DateTime> time) { answers.push_back(time); });
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    ASSERT_TRUE(answers[1]);
    // Ticks are 100 nanoseconds, ten million to a second, so the offset is 17,000,000,000,000,000.
    // The LL suffix keeps the product in 64 bits.
    const auto expected = Base::DateTime{Base::DateTime::UnixEpochTicks + 1'700'000'000LL * 10'000'000, {}};
    EXPECT_LT(std::abs((*answers[1] - expected).TotalSeconds()), 1.0);
    Frames(8);
    EXPECT_NEAR((*provider->currentTime() - *answers[1]).TotalSeconds(), 2.0, 0.5) << "eight frames of a quarter";

    struct Case
    {
        int code;
        // Counts the first call too: 5 means four retries, 4 means three.
        std::size_t calls;
    };
    // As many failures as calls are allowed: one call more would get the time.
    for (const auto& [code, calls] : {Case{1074, 5}, Case{1328, 5}, Case{1123, 4}})
    {
        backEnd.FailNext("GetTime", {code}, static_cast<int>(calls));
        const auto before = backEnd.CallCount("GetTime");
        // Emptied before the request, or the wait below would end at once on an old answer.
        answers.clear();
        provider->RequestTime([&](std::optional<Base::DateTime> time) { answers.push_back(time); });
        ASSERT_TRUE(RunUntil([&] { return !answers.empty(); })) << code;
        EXPECT_FALSE(answers[0]) << code;
        EXPECT_EQ(backEnd.CallCount("GetTime") - before, calls) << code;
    }
    EXPECT_TRUE(log.Has(LogType::Info, "[PlayfabTimeProvider] [RequestTime] error AuthTokenExpired    error report  "));
}

TEST_F(SessionAndClock, ADeviceWithoutAnIdentifierKeepsOneOfItsOwn)
{
    for (int run = 0; run < 2; ++run)
    {
        // Built by hand in place of StartDevice in order to set the identifier. Both runs share
        // one home folder, which lets the second find the id the first one stored.
        Runtime::ApplicationSettings settings;
        settings.packagePath = folder / "package";
        settings.homePath = folder / "home-A";
        settings.device.uniqueIdentifier = "n/a";
        application.emplace(std::move(settings));
        // The static player outlives the application, so its credentials are dropped to make the
        // second run log in anew.
        Services::PlayFabSettings::staticPlayer.ForgetAllCredentials();
        loader = Add<SystemLoader>();
        auto system = AddLogin();
        ASSERT_TRUE(RunUntil([&] { return system->systemStatus() == SystemStatus::ready; }));
        const auto fallback = application->GetPreferences().GetString("fallbackDeviceID");
        EXPECT_EQ(fallback.size(), 36u);
        EXPECT_EQ(deviceId->GetDeviceID(), fallback);
        EXPECT_TRUE(backEnd.AccountOfCustomId(fallback));
        EndRun();
    }
    // A fresh id on the second run would have made a second account.
    EXPECT_EQ(backEnd.AccountCount(), 1u) << "the same id on the later run";
}

TEST_F(SessionAndClock, GameCenterIsAskedOnceAndRefusesAnIdOutsideItsPattern)
{
    // The stand-in answers as the package scripts it.
    folder.Write("package/resources/outside-replies.jsonl",
                 R"({"sdk":"gamecenter","method":"Authenticate","object":"GameCenter","message":"OnAuthenticated",)"
                 R"("text":"{\"successful\":true,\"id\":\"G:12-34\"}"})"
                 "\n");
    StartDevice("A");
    auto system = AddLogin();
    std::vector<std::optional<AuthenticationData>> answers;
    gameCenter->Authenticate(false, [&](const std::optional<AuthenticationData>& data) { answers.push_back(data); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    ASSERT_TRUE(answers[0]);
    // The reply claims success, yet the id is refused: the callback still receives data, but data
    // that is not authenticated.
    EXPECT_FALSE(answers[0]->isAuthenticated());
    EXPECT_FALSE(gameCenter->isAuthenticated());
    EXPECT_TRUE(log.Has(LogType::Error, "[GameCenter] The player ID \"G:12-34\" does not match the acceptable regex"));

    gameCenter->Authenticate(true, [&](const std::optional<AuthenticationData>& data) { answers.push_back(data); });
    ASSERT_EQ(answers.size(), 2u) << "at once";
    EXPECT_FALSE(answers[1]->isAuthenticated());
    // One line for two requests shows that the second was answered without asking outside again.
    EXPECT_EQ(folder.Read("home-A/outside-calls.jsonl"),
              "{\"sdk\":\"gamecenter\",\"method\":\"Authenticate\",\"arguments\":[]}\n");
}

} // namespace
