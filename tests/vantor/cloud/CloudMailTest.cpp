/*
 * Follows letters into the mailbox from three sources: the account's read-only "mail" entry, which
 * gives non-persistent letters, the title news, which gives persistent ones, and the copies kept
 * in the cloud save. A letter's GUID ties the sources together, so most tests let the same GUID
 * arrive twice and check which object, date, read mark or award remains. They prepare the back
 * end, start a run and wait until it settles; HoldAnswers and ReleaseHeld set the order in which
 * answers come in. Accounts and saves outlast EndRun, so one test can span several runs.
 */
#include "vantor/cloud/CloudDataFixture.h"

namespace
{

using namespace Vantor;
using Runtime::LogType;

// Builds one letter record as JSON. The arguments are inserted without escaping, so they must not
// contain quotes or backslashes. The fixed quantity reappears in the awards: kind "coins" is
// granted as "coins, x10".
std::string Letter(const std::string& guid, const std::string& kind)
{
    return R"({"guid":")" + guid + R"(","awardables":[{"kind":")" + kind +
           R"(","quantity":10}],"localizedTitleStrings":[{"language":"en","value":"Hi"}]})";
}

// Lower case and without braces, the form in which the mailbox reports a GUID, so the tests can
// compare the strings directly.
const std::string FIRST = "00000000-0000-0000-0000-0000000000a1";
const std::string SECOND = "00000000-0000-0000-0000-0000000000a2";

class CloudMail : public CloudTesting::CloudDataFixture
{
protected:
    /// Plays once so that the phone has an account; answers it.
    std::string FirstRun()
    {
        // The back end files mail under an account, and the account comes into being with the
        // first login, so tests that prepare server mail need this run first.
        StartGame("A", "phone");
        EXPECT_TRUE(RunUntilSettled());
        auto account = Account();
        EndRun();
        return account;
    }
    std::vector<std::string> Claims() const
    {
        auto bodies = backEnd.Bodies("ExecuteCloudScript");
        // Saves go through ExecuteCloudScript as well, so the bodies are narrowed to those that
        // name ClaimMail.
        std::erase_if(bodies, [](const std::string& body) { return body.find("ClaimMail") == std::string::npos; });
        return bodies;
    }
};

TEST_F(CloudMail, ServerMailArrivesAsNonPersistentLettersAndABadRecordLosesNoOther)
{
    const auto account = FirstRun();
    // Four records: a good one, a null, one whose guid is a number, and a good one. The last shows
    // that reading goes on after the bad ones.
    backEnd.SetReadOnlyData(account, "mail",
                            "[" + Letter(FIRST, "coins") + ",null,{\"guid\":5}," + Letter(SECOND, "gem") + "]");
    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    ASSERT_EQ(mail->nonpersistentLetters().size(), 2u);
    EXPECT_EQ(mail->nonpersistentLetters().front()->guid, FIRST);
    EXPECT_TRUE(std::dynamic_pointer_cast<RemoteLetter>(mail->nonpersistentLetters().front()));
    EXPECT_TRUE(mail->persistentLetters().empty());
    // The null entry is passed over silently; the numeric guid accounts for the one error.
    EXPECT_EQ(log.Lines(LogType::Error).size(), 1u);
    EXPECT_TRUE(log.Has(LogType::Error, "Unable to deserialize player mail"));
}

TEST_F(CloudMail, AServerLetterIsGrantedOnceAfterTheBackEndConfirmsItsClaim)
{
    const auto account = FirstRun();
    backEnd.SetReadOnlyData(account, "mail", "[" + Letter(FIRST, "coins") + "," + Letter(SECOND, "gem") + "]");
    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    // Holding the letters by pointer lets the test claim the second one later without looking it
    // up again.
    const auto first = mail->FindLetterWithGUID(FIRST);
    const auto second = mail->FindLetterWithGUID(SECOND);
    ASSERT_TRUE(first && second);

    std::vector<bool> answers;
    first->Claim([&](bool claimed) { answers.push_back(claimed); });
    first->Claim([&](bool claimed) { answers.push_back(claimed); });
    EXPECT_TRUE(awards.empty()) << "nothing before the back end confirms";
    ASSERT_TRUE(RunUntilAnswered());
    // The order tells the story: the refusal of the second claim is answered within the call,
    // before the back end's reply to the first one arrives.
    EXPECT_EQ(answers, (std::vector<bool>{false, true})) << "the second claim is refused at once";
    const auto claims = Claims();
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(awards, std::vector<std::string>{"coins, x10 letter RemoteLetter"});
    // A confirmed claim takes the letter out of the mailbox.
    EXPECT_FALSE(mail->FindLetterWithGUID(FIRST));
    EXPECT_NE(claims[0].find(R"("FunctionParameter":{"guid":")" + FIRST), std::string::npos) << claims[0];

    // The script runs and reports an error of its own, which has to count as a refusal although
    // the call itself was answered.
    backEnd.FailScript("ClaimMail", "JavascriptException", "no such letter");
    second->Claim([&](bool claimed) { answers.push_back(claimed); });
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(answers.back(), false);
    EXPECT_EQ(awards.size(), 1u) << "a refused claim grants nothing";
    EXPECT_TRUE(mail->FindLetterWithGUID(SECOND)) << "and keeps the letter";
    EXPECT_TRUE(log.Has(LogType::Error,
                        "[PlayerCloudDataSystem] Encountered PlayFab error.\n(JavascriptException, no such letter)\n"));
    EndRun();

    // Listed again by the back end, the claimed letter is refused by the mailbox; the other arrives again.
    backEnd.SetReadOnlyData(account, "mail", "[" + Letter(FIRST, "coins") + "," + Letter(SECOND, "gem") + "]");
    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_FALSE(mail->FindLetterWithGUID(FIRST));
    EXPECT_TRUE(mail->FindLetterWithGUID(SECOND));
}

TEST_F(CloudMail, ALetterThatArrivesBeforeTheSaveLoadsReplacesItsSavedCopyAndKeepsItsFirstDate)
{
    // With a split, the save is downloaded by GetUserData. Without one it would come by
    // GetUserReadOnlyData, the call that also brings the mail, and the two could not be held
    // apart.
    const auto splits = [](PlayerCloudDataSystem& system) { system.saveSplits = {{"economy", {"coins"}}}; };
    struct Case
    {
        const char* home;
        bool asServerMail; // else as title news again
    };
    backEnd.AddNews("one", Letter(FIRST, "coins"));
    // Each case has its own home and phone, and so its own account, which keeps the first case's
    // save out of the second.
    for (const auto& [home, asServerMail] : {Case{"news", false}, Case{"mail", true}})
    {
        // The first run keeps the title's letter in its save.
        StartGame(home, home, splits);
        Add<TitleCloudDataSystem>();
        ASSERT_TRUE(RunUntilSettled());
        ASSERT_TRUE(mail->FindLetterWithGUID(FIRST));
        // The date is copied because the letter object belongs to a run that is about to end.
        const auto firstReceived = mail->FindLetterWithGUID(FIRST)->dateReceived;
        const auto account = Account();
        EndRun();

        // The next run hears of the letter again, from the title's news or the server's mail, while the cloud save
        // is still on its way.
        if (asServerMail)
            backEnd.SetReadOnlyData(account, "mail", "[" + Letter(FIRST, "coins") + "]");
        // Holds back the save alone; news and server mail are still answered, so the letter is
        // sure to come first.
        backEnd.HoldAnswers("GetUserData");
        StartGame(home, home, splits);
        if (!asServerMail)
            Add<TitleCloudDataSystem>();
        ASSERT_TRUE(RunUntil([&] { return mail->FindLetterWithGUID(FIRST) != nullptr; })) << home;
        const auto arrived = mail->FindLetterWithGUID(FIRST);
        backEnd.ReleaseHeld();
        ASSERT_TRUE(RunUntilSettled()) << home;

        const auto visible = mail->allVisibleLetters();
        ASSERT_EQ(visible.size(), 1u) << home;
        // Compares the pointers, since a saved copy with the same GUID would pass a comparison by
        // content.
        EXPECT_EQ(visible.front(), arrived) << home << ": the letter that arrived is the one held";
        EXPECT_EQ(arrived->dateReceived, firstReceived) << home;
        // The source of the new arrival decides: server mail stays non-persistent even though the
        // saved copy it replaces was persistent.
        EXPECT_EQ(mail->persistentLetters().size(), asServerMail ? 0u : 1u) << home;
        EXPECT_TRUE(dynamic_cast<MultiLingualMailLetter*>(arrived.get())) << home << ": not the saved plain copy";
        EndRun();
    }
}

TEST_F(CloudMail, AMailOrNewsCallThatFailsLosesNoSavedLetterAndAddsNone)
{
    const auto splits = [](PlayerCloudDataSystem& system) { system.saveSplits = {{"economy", {"coins"}}}; };
    // A first run keeps a title letter, read, in its save; the server lists a letter of its own.
    backEnd.AddNews("one", Letter(FIRST, "coins"));
    StartGame("A", "phone", splits);
    Add<TitleCloudDataSystem>();
    ASSERT_TRUE(RunUntilSettled());
    const auto account = Account();
    // The read mark exists only in the save. It later proves that the saved letter was kept, even
    // where the news brings the same letter again.
    mail->MarkLetterAsRead(*mail->FindLetterWithGUID(FIRST));
    EndRun();
    // Set after the first run, so the second letter can reach the mailbox only through a mail call
    // in the cases below.
    backEnd.SetReadOnlyData(account, "mail", "[" + Letter(SECOND, "gem") + "]");

    struct Case
    {
        const char* name;
        const char* call;
        std::optional<Devkit::PlayFabBackEnd::Failure> failure; // none: the answer comes once its owner is gone
    };
    const Case cases[] = {
        {"the news answer an error", "GetTitleNews", Devkit::PlayFabBackEnd::Failure{1123, std::nullopt}},
        {"the news answer is unreadable", "GetTitleNews", Devkit::PlayFabBackEnd::Failure{1123, 502}},
        {"the news answer comes after its system is gone", "GetTitleNews", std::nullopt},
        {"the mail answer an error", "GetUserReadOnlyData", Devkit::PlayFabBackEnd::Failure{1123, std::nullopt}},
        {"the mail answer is unreadable", "GetUserReadOnlyData", Devkit::PlayFabBackEnd::Failure{1123, 502}},
        {"the mail answer comes after its system is gone", "GetUserReadOnlyData", std::nullopt},
    };
    // The cases run one after another on the same home, so a letter lost in one would be missing
    // in those that follow.
    for (const auto& [name, call, failure] : cases)
    {
        const bool mailFails = std::string(call) == "GetUserReadOnlyData";
        if (failure)
            backEnd.FailNext(call, *failure);
        else
            backEnd.HoldAnswers(call);
        StartGame("A", "phone", splits);
        const auto title = Add<TitleCloudDataSystem>();
        if (failure)
            ASSERT_TRUE(RunUntilSettled()) << name;
        else
        {
            // The save is in, and only the held answer is still out.
            ASSERT_TRUE(RunUntil([&] {
                // One pending call with the save loaded means that the held answer is the last one
                // out, so destroying its owner now disturbs nothing else.
                return save->lastLoadedData != nullptr && Services::PlayFabClientAPI::PendingCalls() == 1;
            })) << name;
            // The mail is asked for by the player's cloud system and the news by the title's, so
            // the case decides which of them goes.
            World().Destroy(mailFails ? cloud->Owner() : title->Owner());
            Frames(1);
            backEnd.ReleaseHeld();
            ASSERT_TRUE(RunUntilAnswered()) << name;
        }
        const auto kept = mail->FindLetterWithGUID(FIRST);
        ASSERT_TRUE(kept) << name;
        EXPECT_TRUE(mail->IsLetterRead(*kept)) << name;
        EXPECT_EQ(mail->persistentLetters().size(), 1u) << name;
        // A failed news call must not stop the server's letter, and a failed mail call must not
        // produce one.
        EXPECT_EQ(mail->FindLetterWithGUID(SECOND) != nullptr, !mailFails) << name;
        EXPECT_TRUE(awards.empty()) << name;
        EndRun();
    }
}

TEST_F(CloudMail, ALetterWithoutAGuidOfItsOwnIsRefusedAndChangesNoOther)
{
    const auto account = FirstRun();
    // An empty text, plain words, a GUID one digit short, and one with an opening brace but no
    // closing one.
    const std::string bad[] = {R"({"guid":""})", R"({"guid":"not a guid"})",
                               R"({"guid":"00000000-0000-0000-0000-0000000000a"})",
                               R"({"guid":"{00000000-0000-0000-0000-0000000000a3"})"};
    std::string list = "[" + Letter(FIRST, "coins");
    for (const auto& record : bad)
        list += "," + record;
    // Any of the accepted forms names the same letter.
    list += "," + Letter("{00000000-0000-0000-0000-0000000000A2}", "gem") + "," + Letter(SECOND, "coins") + "]";
    backEnd.SetReadOnlyData(account, "mail", list);
    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    ASSERT_EQ(mail->nonpersistentLetters().size(), 2u);
    EXPECT_EQ(mail->nonpersistentLetters()[0]->guid, FIRST);
    // The letter came in as "{...A2}" and is held in the plain lower-case form, which is why the
    // record after it, with the same GUID, adds no third letter.
    EXPECT_EQ(mail->nonpersistentLetters()[1]->guid, SECOND);
    // One error for each of the four bad records; the repeated GUID is dropped without one.
    EXPECT_EQ(log.Lines(LogType::Error).size(), 4u);
    EXPECT_TRUE(log.Has(LogType::Error, "is not a GUID: \"not a guid\""));

    // A letter made in code with a GUID nobody can read is refused the same way.
    auto made = std::make_shared<BasicMailLetter>();
    made->guid = "";
    EXPECT_FALSE(mail->AddPersistentLetter(made));
    EXPECT_TRUE(log.Has(LogType::Error, "[MailSystem] Could not add letter because its guid \"\" is not a GUID"));
    EXPECT_EQ(mail->nonpersistentLetters().size(), 2u);
}

TEST_F(CloudMail, TheMailTextIsReadLeniently)
{
    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    struct Case
    {
        std::string text;
        std::size_t letters;
        bool logged;
    };
    // An empty list and a null text both mean no mail and log nothing. An object or broken JSON is
    // an error, yet still gives an empty result. A null inside a list is skipped quietly, leaving
    // one letter.
    for (const auto& [text, letters, logged] :
         {Case{"[]", 0, false}, Case{"null", 0, false}, Case{"{}", 0, true}, Case{"not json", 0, true},
          Case{"[null," + Letter(FIRST, "coins") + "]", 1, false}})
    {
        log.Clear();
        EXPECT_EQ(cloud->DeserializeMail(text).size(), letters) << text;
        EXPECT_EQ(log.Has(LogType::Error, "Unable to deserialize player mail"), logged) << text;
    }
}

TEST_F(CloudMail, TitleNewsBecomesPersistentMailAndAnUnreadableBodyIsSkipped)
{
    backEnd.AddNews("one", Letter(FIRST, "coins"));
    // Placed between two good items to show that the news after an unreadable body is still read.
    backEnd.AddNews("two", "this is no letter");
    backEnd.AddNews("three", Letter(SECOND, "gem"));
    StartGame("A", "phone");
    const auto title = Add<TitleCloudDataSystem>();
    ASSERT_TRUE(RunUntilSettled());
    // A bad item does not keep the system from becoming ready.
    EXPECT_EQ(title->systemStatus(), SystemStatus::ready);
    EXPECT_EQ(mail->persistentLetters().size(), 2u);
    EXPECT_TRUE(log.Has(LogType::Error, "[TitleCloudDataSystem] The news item"));

    bool answered = false;
    title->GetTitleData({}, [&](bool successful, auto) { answered = successful; });
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_TRUE(answered);
}

TEST_F(CloudMail, PlayerDataReadsAndWritesWithAllKeysForAnEmptyList)
{
    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    // An optional tells a callback that never ran from one that answered false.
    std::optional<bool> written;
    cloud->UpdatePlayerData({{"colour", "blue"}, {"size", "9"}}, [&](bool successful) { written = successful; });
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(written, true);
    std::optional<PlayerCloudDataSystem::DataMap> read;
    cloud->GetPlayerData({}, [&](bool, std::optional<PlayerCloudDataSystem::DataMap> data) { read = data; });
    ASSERT_TRUE(RunUntilAnswered());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at("colour"), "blue");
    EXPECT_EQ(read->at("size"), "9");
    EXPECT_EQ(backEnd.Bodies("GetUserData").back(), "{}") << "no key list asks for all keys";

    backEnd.FailNext("UpdateUserTitleDisplayName", {1123});
    std::optional<bool> renamed;
    cloud->UpdateDisplayName("Zed", [&](bool successful) { renamed = successful; });
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(renamed, false);
}

} // namespace

TEST_F(CloudMail, ALetterClaimedWhileTheSaveIsOnItsWayIsNotGrantedAgainFromTheSavedCopy)
{
    const auto splits = [](PlayerCloudDataSystem& system) { system.saveSplits = {{"economy", {"coins"}}}; };
    // The first run keeps the title's letter, unclaimed, in its save.
    backEnd.AddNews("one", Letter(FIRST, "coins"));
    StartGame("news", "news", splits);
    Add<TitleCloudDataSystem>();
    ASSERT_TRUE(RunUntilSettled());
    ASSERT_TRUE(mail->FindLetterWithGUID(FIRST));
    EndRun();

    // The next run hears of it again and the player claims it before the cloud save is in.
    backEnd.HoldAnswers("GetUserData");
    StartGame("news", "news", splits);
    Add<TitleCloudDataSystem>();
    ASSERT_TRUE(RunUntil([&] { return mail->FindLetterWithGUID(FIRST) != nullptr; }));
    std::vector<bool> answers;
    // Claimed while the save is still held, so the merge after the release meets a saved,
    // unclaimed copy of a letter that the player has already claimed.
    mail->FindLetterWithGUID(FIRST)->Claim([&](bool claimed) { answers.push_back(claimed); });
    backEnd.ReleaseHeld();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_FALSE(mail->FindLetterWithGUID(FIRST));
    EXPECT_TRUE(mail->allVisibleLetters().empty());
    // The mailbox remembers the GUID as deleted, and that outlives the letter itself, so the copy
    // in the save is not taken in again.
    EXPECT_TRUE(mail->IsDeleted(FIRST));
    EXPECT_EQ(answers, std::vector<bool>{true});
    // One award, made by the letter from the news; a second entry would mean that the saved copy
    // had been granted too.
    EXPECT_EQ(awards, std::vector<std::string>{"coins, x10 letter MultiLingualMailLetter"});
    EndRun();
}
