/*
 * Drives the PlayFab client against a local back end and checks callbacks, sessions, errors and
 * shutdown. A test starts the application, usually logs in, makes a call with the callbacks of an
 * Outcome, and runs frames until that Outcome is done. Callbacks arrive on a later frame, not
 * inside the call, so nothing can be asserted about a reply before frames have run. The login
 * session is kept in PlayFabSettings::staticPlayer and shared by the calls that follow. Settings
 * such as the base URL are global too, so their order within a test matters.
 */
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "services/playfab/PlayFabFixture.h"
#include "services/playfab/PlayFabJson.h"

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

using namespace Services;
using Code = PlayFabErrorCode;

class PlayFabClient : public PlayFabTesting::PlayFabFixture
{
protected:
    /// The outcome of one call: which callbacks ran, how often, and on which frame.
    template <class Result>
    struct Outcome
    {
        // Gives the callbacks access to the current frame number.
        PlayFabClient* test;
        std::optional<Result> result;
        std::optional<PlayFabError> error;
        int callbacks = 0;
        // Stays -1 until a callback has run, so it cannot be mistaken for a real frame.
        std::int64_t frame = -1;

        PlayFabClientAPI::ResultCallback<Result> Success()
        {
            // The callback writes through this, so the Outcome must stay in place and alive until
            // the call is answered or dropped.
            return [this](const Result& value) {
                result = value;
                ++callbacks;
                frame = test->FrameCount();
            };
        }
        PlayFabClientAPI::ErrorCallback Failure()
        {
            return [this](const PlayFabError& value) {
                error = value;
                ++callbacks;
                frame = test->FrameCount();
            };
        }
        // True after success and failure alike, so that a wait ends in both cases; the tests then
        // check which one it was.
        bool Done() const { return callbacks > 0; }
    };

    template <class Result>
    Outcome<Result> Expect()
    {
        // The Outcome is built directly in the caller's variable without a move, and the pointers
        // taken later by Success and Failure stay valid.
        return Outcome<Result>{this};
    }

    /// Every file of the home folder, one text.
    std::string HomeFiles() const
    {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "home"))
            if (entry.is_regular_file())
            {
                // Binary mode keeps the bytes as they are on disk, so a search sees exactly what
                // was written.
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                // An empty file makes this insertion set the stream's fail bit, which does no harm
                // because each file gets a new stream.
                text << in.rdbuf();
                all += text.str();
            }
        return all;
    }
};

TEST(PlayFabJson, ReadsDatesWithAndWithoutZoneAsUtc)
{
    // The three texts name one moment: without a zone the time counts as UTC, and 17:00 at +02:00
    // is 15:00 UTC.
    const auto expected = Base::DateTime::FromParts({2016, 9, 30, 15, 0, 0}, Base::DateTimeKind::Utc);
    for (const auto* text : {"2016-09-30T15:00:00Z", "2016-09-30T15:00:00", "2016-09-30T17:00:00+02:00"})
    {
        const auto date = PlayFabJson::ReadDate(text);
        EXPECT_EQ(date, expected) << text;
        EXPECT_EQ(date.kind, Base::DateTimeKind::Utc) << text;
    }
    // A TimeSpan counts 10,000,000 units a second, so a quarter of a second is 2,500,000.
    EXPECT_EQ(PlayFabJson::ReadDate("2016-09-30T15:00:00.25Z"), expected + Base::TimeSpan{2'500'000});
    EXPECT_THROW(PlayFabJson::ReadDate("yesterday"), Base::FormatError);
}

TEST_F(PlayFabClient, LogsInOnALaterFrameAndCarriesTheSessionToTheDataCalls)
{
    Start();
    auto login = Expect<LoginResult>();
    // Noted before the call, so the callback's frame can be shown to be strictly later.
    const auto madeIn = FrameCount();
    PlayFabClientAPI::LoginWithCustomID({"device-1", true}, login.Success(), login.Failure());
    EXPECT_FALSE(login.Done()) << "never inside the call";
    ASSERT_TRUE(RunUntil([&] { return login.Done(); }));
    EXPECT_GT(login.frame, madeIn);
    // The report is only built when the assertion fails, and then the error is present because the
    // call is done.
    ASSERT_TRUE(login.result) << login.error->GenerateErrorReport();
    EXPECT_TRUE(login.result->NewlyCreated);
    EXPECT_EQ(PlayFabSettings::staticPlayer.PlayFabId(), login.result->PlayFabId);
    EXPECT_TRUE(PlayFabClientAPI::IsClientLoggedIn());
    // The login names the title in its body; the data call below carries only its data.
    EXPECT_EQ(backEnd.Bodies("LoginWithCustomID").at(0),
              R"({"CustomId":"device-1","CreateAccount":true,"TitleId":"ZENTHA"})");

    UpdateUserDataRequest update;
    update.Data["save_data"] = "package";
    // A key without a value is sent as null, not left out of the body.
    update.Data["gone"] = std::nullopt;
    auto updated = Expect<UpdateUserDataResult>();
    PlayFabClientAPI::UpdateUserData(update, updated.Success(), updated.Failure());
    ASSERT_TRUE(RunUntil([&] { return updated.Done(); }));
    ASSERT_TRUE(updated.result);
    EXPECT_EQ(backEnd.Bodies("UpdateUserData").at(0), R"({"Data":{"save_data":"package","gone":null}})");

    auto read = Expect<GetUserDataResult>();
    // Nothing was ever stored under split, so the reply has one entry for two requested keys.
    PlayFabClientAPI::GetUserData({std::vector<std::string>{"save_data", "split"}, {}}, read.Success(), read.Failure());
    ASSERT_TRUE(RunUntil([&] { return read.Done(); }));
    ASSERT_TRUE(read.result);
    ASSERT_EQ(read.result->Data.size(), 1u) << "a key without data is left out";
    EXPECT_EQ(read.result->Data.at("save_data").Value, "package");
    // Nothing was written between the update and this read, so the version is the same.
    EXPECT_EQ(read.result->DataVersion, updated.result->DataVersion);

    // The same identity again finds the same account.
    PlayFabSettings::staticPlayer.ForgetAllCredentials();
    auto again = Expect<LoginResult>();
    // With CreateAccount false the login can only succeed if the account already exists.
    PlayFabClientAPI::LoginWithCustomID({"device-1", false}, again.Success(), again.Failure());
    ASSERT_TRUE(RunUntil([&] { return again.Done(); }));
    ASSERT_TRUE(again.result);
    EXPECT_FALSE(again.result->NewlyCreated);
    EXPECT_EQ(again.result->PlayFabId, login.result->PlayFabId);
    // One more frame gives a repeated callback the chance to show up in the count.
    Frame();
    EXPECT_EQ(login.callbacks + updated.callbacks + read.callbacks + again.callbacks, 4) << "one callback a call";
}

TEST_F(PlayFabClient, KeepsTheSessionTicketOutOfTheLogAndTheHomeFolder)
{
    std::string logged;
    // Connected before Start, so that messages logged while starting are searched as well.
    const auto connection =
        Runtime::Log::ConnectMessageLogged([&](Runtime::LogType, std::string_view text) { logged += text; });
    Start();
    const auto id = LogIn();
    // The back end's tickets begin with the account's id and a hyphen.
    auto failed = Expect<GetTimeResult>();
    backEnd.FailNext("GetTime", {1123});
    PlayFabClientAPI::GetTime({}, failed.Success(), failed.Failure());
    ASSERT_TRUE(RunUntil([&] { return failed.Done(); }));
    // The error report could also carry the ticket, so it is added to the searched text.
    logged += failed.error->GenerateErrorReport();
    // The application ends before the search, so whatever it writes to the home folder on its way
    // out is included.
    application.reset();
    // The id alone may appear; only the id followed by a hyphen marks a ticket.
    EXPECT_EQ(logged.find(id + "-"), std::string::npos);
    EXPECT_EQ(HomeFiles().find(id + "-"), std::string::npos);
}

TEST_F(PlayFabClient, ACallWithoutALoginAnswersNotAuthenticatedOnALaterFrameAndSendsNothing)
{
    Start();
    auto time = Expect<GetTimeResult>();
    PlayFabClientAPI::GetTime({}, time.Success(), time.Failure());
    EXPECT_FALSE(time.Done());
    // The call counts as pending although it was refused, because its error is still to be
    // delivered.
    EXPECT_EQ(PlayFabClientAPI::PendingCalls(), 1u);
    // A single frame is enough, as there is no reply from the network to wait for.
    Frame();
    ASSERT_TRUE(time.Done());
    ASSERT_TRUE(time.error);
    EXPECT_EQ(time.error->Error, Code::NotAuthenticated);
    EXPECT_EQ(time.error->Error, static_cast<Code>(1074));
    // The error is made by the client itself: the back end saw no request.
    EXPECT_TRUE(backEnd.Calls().empty());
}

TEST_F(PlayFabClient, AFailedRequestOrAnUnreadableReplyIsAnErrorNeverASuccess)
{
    Start();
    LogIn();
    struct Case
    {
        const char* name;
        // Prepares the failure and is run just before the call it is meant for.
        std::function<void()> cue;
        Code code;
        int httpCode;
    };
    // The order matters. The first two cases need the back end, while the later ones point the
    // base URL elsewhere and do not put it back. An HTTP code of 0 means that no HTTP reply was
    // received.
    const std::vector<Case> cases = {
        {"an error envelope", [&] { backEnd.FailNext("GetTitleData", {1123}); }, Code::ServiceUnavailable, 503},
        {"a gateway page",
         [&] {
             // The reply has status 502 but no PlayFab error in it, so it counts as a connection
             // error that keeps its HTTP code.
             backEnd.FailNext("GetTitleData", {0, 502});
         },
         Code::ConnectionError, 502},
        {"a closed port",
         [&] {
             // The server is gone when this lambda returns. What stays in the settings is the URL
             // of a port that nobody listens on.
             Devkit::HttpLoopbackServer closed;
             PlayFabSettings::BaseUrl = closed.Url("");
         },
         Code::ConnectionError, 0},
        {"plain HTTP to another machine", [&] { PlayFabSettings::BaseUrl = "http://192.0.2.1:8080"; },
         Code::ConnectionError, 0},
    };
    for (const auto& each : cases)
    {
        each.cue();
        auto data = Expect<GetTitleDataResult>();
        PlayFabClientAPI::GetTitleData({}, data.Success(), data.Failure());
        ASSERT_TRUE(RunUntil([&] { return data.Done(); })) << each.name;
        EXPECT_EQ(data.callbacks, 1) << each.name;
        ASSERT_TRUE(data.error) << each.name;
        // A failure must not leave a result as well.
        EXPECT_FALSE(data.result) << each.name;
        EXPECT_EQ(data.error->Error, each.code) << each.name << ": " << data.error->GenerateErrorReport();
        EXPECT_EQ(data.error->HttpCode, each.httpCode) << each.name;
    }
    // The two calls are those of the first two cases; the other two never reached the back end.
    EXPECT_EQ(backEnd.CallCount("GetTitleData"), 2u) << "nothing sent in the clear to another machine";
}

TEST_F(PlayFabClient, AFailedLoginKeepsTheSessionAndABanFailsEveryCall)
{
    Start();
    const auto id = LogIn();
    auto unknown = Expect<LoginResult>();
    // The account does not exist and may not be created, so the login fails.
    PlayFabClientAPI::LoginWithCustomID({"nobody", false}, unknown.Success(), unknown.Failure());
    ASSERT_TRUE(RunUntil([&] { return unknown.Done(); }));
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->Error, Code::AccountNotFound);
    // The player from the earlier login is still in place after the failed one.
    EXPECT_EQ(PlayFabSettings::staticPlayer.PlayFabId(), id);

    // The ban comes while the session is open, and the next data call already fails.
    backEnd.Ban(id);
    auto info = Expect<GetAccountInfoResult>();
    PlayFabClientAPI::GetAccountInfo({}, info.Success(), info.Failure());
    ASSERT_TRUE(RunUntil([&] { return info.Done(); }));
    ASSERT_TRUE(info.error);
    EXPECT_EQ(info.error->Error, Code::AccountBanned);
    // The old session is dropped first, so the last check shows that the refused login did not
    // open a new one.
    PlayFabSettings::staticPlayer.ForgetAllCredentials();
    auto banned = Expect<LoginResult>();
    PlayFabClientAPI::LoginWithCustomID({"device-1", true}, banned.Success(), banned.Failure());
    ASSERT_TRUE(RunUntil([&] { return banned.Done(); }));
    ASSERT_TRUE(banned.error);
    EXPECT_EQ(banned.error->Error, Code::AccountBanned);
    EXPECT_EQ(banned.error->ErrorName, "AccountBanned");
    EXPECT_FALSE(PlayFabClientAPI::IsClientLoggedIn());
}

TEST_F(PlayFabClient, AScriptErrorArrivesInsideASuccessfulReply)
{
    Start();
    LogIn();
    // Prepares the named function to fail; the call itself still succeeds, and the failure lies
    // inside its result.
    backEnd.FailScript("SaveCloudData", "JavascriptException", "The store is full");
    struct Case
    {
        const char* function;
        std::optional<std::string> error;
    };
    // The empty entry means that no error is expected: TestFunction runs through and must return a
    // value.
    for (const auto& [function, error] : std::vector<Case>{
             {"SaveCloudData", "JavascriptException"}, {"NoSuchFunction", "CloudScriptNotFound"}, {"TestFunction", {}}})
    {
        auto script = Expect<ExecuteCloudScriptResult>();
        PlayFabClientAPI::ExecuteCloudScript({function, boost::json::object{{"Data", "x"}}, true}, script.Success(),
                                             script.Failure());
        ASSERT_TRUE(RunUntil([&] { return script.Done(); }));
        ASSERT_TRUE(script.result) << function;
        // Both the script error and the name inside it are optional, so a missing error is turned
        // into nullopt to compare with the table.
        EXPECT_EQ(script.result->Error ? script.result->Error->Error : std::nullopt, error) << function;
        // Either there is an error or there is a function result, not both and not neither.
        EXPECT_EQ(script.result->FunctionResult.has_value(), !error) << function;
    }
    auto canSave = Expect<ExecuteCloudScriptResult>();
    // A refusal to save is an ordinary answer of the function, so it arrives as a result and not
    // as a script error.
    backEnd.SetCanSave(false, "Too soon");
    PlayFabClientAPI::ExecuteCloudScript({"CanSaveCloudData", std::nullopt, true}, canSave.Success(),
                                         canSave.Failure());
    ASSERT_TRUE(RunUntil([&] { return canSave.Done(); }));
    ASSERT_TRUE(canSave.result && canSave.result->FunctionResult);
    EXPECT_EQ(boost::json::serialize(*canSave.result->FunctionResult), R"({"result":false,"reason":"Too soon"})");
}

TEST_F(PlayFabClient, CallsMadeAsTheApplicationEndsAreCarriedToTheirEndWithTheCallsTheyLeadTo)
{
    Start();
    const auto id = LogIn();
    // A save at teardown: the question first, the upload in its callback.
    struct Saver : Runtime::Component
    {
        void OnDestroy() override
        {
            // Sent while the world is being torn down. The upload is made only in the callback, so
            // it reaches the back end only if the client also carries calls made during its own
            // shutdown.
            PlayFabClientAPI::ExecuteCloudScript({"CanSaveCloudData", std::nullopt, true},
                                                 [](const ExecuteCloudScriptResult&) {
                                                     UpdateUserDataRequest update;
                                                     update.Data["save_data"] = "made at teardown";
                                                     // Empty callbacks are allowed: nobody waits for this
                                                     // answer, and the test looks at the stored data
                                                     // instead.
                                                     PlayFabClientAPI::UpdateUserData(update, {}, {});
                                                 },
                                                 {});
        }
    };
    application->GetWorld().CreateObject("Saver")->AddComponent<Saver>();
    // And one sent in the last frame: no frame delivers its answer, the end does.
    auto time = Expect<GetTimeResult>();
    PlayFabClientAPI::GetTime({}, time.Success(), time.Failure());
    // Destroys the Saver, which asks its question, and then carries the open calls to their end.
    // The local time is still alive here, so its callback has somewhere to write.
    application.reset();
    EXPECT_TRUE(time.result);
    // The check goes to the back end's own account data, since the application no longer exists.
    const auto account = backEnd.FindAccount(id);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->data.at("save_data"), "made at teardown");
}

TEST_F(PlayFabClient, CallsOpenWhenTheClientGoesAwayCallNothing)
{
    Start();
    LogIn();
    auto time = Expect<GetTimeResult>();
    PlayFabClientAPI::GetTime({}, time.Success(), time.Failure());
    // The client's calls are driven by a scene object with this name, and destroying it stands for
    // the client going away.
    auto* pump = application->GetWorld().Find("PlayFabClient");
    ASSERT_TRUE(pump);
    application->GetWorld().Destroy(*pump);
    // Twenty frames leave time for a late reply to arrive and wrongly run a callback.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FALSE(time.Done());
    // The open call is forgotten without success or failure, so callers must not count on an
    // answer in this case.
    EXPECT_EQ(PlayFabClientAPI::PendingCalls(), 0u);

    auto later = Expect<GetTimeResult>();
    PlayFabClientAPI::GetTime({}, later.Success(), later.Failure());
    // The login outlives the destroyed object, so the new call needs no second LogIn.
    ASSERT_TRUE(RunUntil([&] { return later.Done(); })) << "a new call brings a new pump";
    EXPECT_TRUE(later.result);
}

} // namespace

namespace
{

TEST_F(PlayFabClient, ReadsTitleDataNewsAccountInfoReadOnlyDataAndWritesEvents)
{
    Start();
    const auto id = LogIn();
    backEnd.SetTitleData("motd", "hello");
    backEnd.SetTitleData("other", "x");
    // Added in the order first, second, and expected back the other way round.
    backEnd.AddNews("first", R"({"guid":"a"})");
    backEnd.AddNews("second", R"({"guid":"b"})");

    auto title = Expect<GetTitleDataResult>();
    // Only motd is requested, so other must be missing from the reply.
    PlayFabClientAPI::GetTitleData({std::vector<std::string>{"motd"}}, title.Success(), title.Failure());
    auto news = Expect<GetTitleNewsResult>();
    PlayFabClientAPI::GetTitleNews({}, news.Success(), news.Failure());
    auto saved = Expect<ExecuteCloudScriptResult>();
    // The script stores this text, which is read back further down as read-only data; that read
    // must therefore wait until this call is done.
    PlayFabClientAPI::ExecuteCloudScript({"SaveCloudData", boost::json::object{{"Data", "package"}}, std::nullopt},
                                         saved.Success(), saved.Failure());
    auto event = Expect<WriteEventResponse>();
    PlayFabClientAPI::WritePlayerEvent({"level_up", {{"level", 3}}, std::nullopt}, event.Success(), event.Failure());
    auto name = Expect<UpdateUserTitleDisplayNameResult>();
    PlayFabClientAPI::UpdateUserTitleDisplayName({"Al"}, name.Success(), name.Failure());
    // Five calls are open together. Each has its own Outcome, so the replies may come in any
    // order.
    ASSERT_TRUE(RunUntil([&] { return title.Done() && news.Done() && saved.Done() && event.Done() && name.Done(); }));

    ASSERT_TRUE(title.result);
    EXPECT_EQ(title.result->Data.size(), 1u);
    EXPECT_EQ(title.result->Data.at("motd"), "hello");
    ASSERT_TRUE(news.result);
    ASSERT_EQ(news.result->News.size(), 2u);
    EXPECT_EQ(news.result->News[0].Body, R"({"guid":"b"})") << "the newest first";
    EXPECT_TRUE(news.result->News[0].Timestamp);
    ASSERT_TRUE(event.result);
    EXPECT_TRUE(event.result->EventId);
    ASSERT_EQ(backEnd.Events().size(), 1u);
    EXPECT_EQ(backEnd.Events()[0].name, "level_up");
    // This is the one call of the five that has to fail: the name Al is refused as an invalid
    // parameter.
    ASSERT_TRUE(name.error);
    EXPECT_EQ(name.error->Error, Code::InvalidParams);

    auto readOnly = Expect<GetUserDataResult>();
    // Started only after the wait above, when the saved package is already stored.
    PlayFabClientAPI::GetUserReadOnlyData({}, readOnly.Success(), readOnly.Failure());
    auto info = Expect<GetAccountInfoResult>();
    PlayFabClientAPI::GetAccountInfo({}, info.Success(), info.Failure());
    ASSERT_TRUE(RunUntil([&] { return readOnly.Done() && info.Done(); }));
    ASSERT_TRUE(readOnly.result);
    EXPECT_EQ(readOnly.result->Data.at("save_data").Value, "package") << "the script keeps the package read-only";
    ASSERT_TRUE(info.result && info.result->AccountInfo);
    EXPECT_EQ(info.result->AccountInfo->PlayFabId, id);
    // The identity used for the login is reported back, while one that was never linked, such as
    // Game Center, stays empty.
    ASSERT_TRUE(info.result->AccountInfo->CustomIdInfo);
    EXPECT_EQ(info.result->AccountInfo->CustomIdInfo->CustomId, "device-1");
    EXPECT_FALSE(info.result->AccountInfo->GameCenterInfo);
}

} // namespace
