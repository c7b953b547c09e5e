#include "vantor/cloud/CloudDataFixture.h"

namespace
{

using namespace Vantor;
using Runtime::LogType;

std::string Letter(const std::string& guid, const std::string& kind)
{
    return R"({"guid":")" + guid + R"(","awardables":[{"kind":")" + kind +
           R"(","quantity":10}],"localizedTitleStrings":[{"language":"en","value":"Hi"}]})";
}

const std::string FIRST = "00000000-0000-0000-0000-0000000000a1";
const std::string SECOND = "00000000-0000-0000-0000-0000000000a2";

class CloudMail : public CloudTesting::CloudDataFixture
{
protected:
    /// Plays once so that the phone has an account; answers it.
    std::string FirstRun()
    {
        StartGame("A", "phone");
        EXPECT_TRUE(RunUntilSettled());
        auto account = Account();
        EndRun();
        return account;
    }
    std::vector<std::string> Claims() const
    {
        auto bodies = backEnd.Bodies("ExecuteCloudScript");
        std::erase_if(bodies, [](const std::string& body) { return body.find("ClaimMail") == std::string::npos; });
        return bodies;
    }
};

TEST_F(CloudMail, ServerMailArrivesAsNonPersistentLettersAndABadRecordLosesNoOther)
{
    const auto account = FirstRun();
    backEnd.SetReadOnlyData(account, "mail",
                            "[" + Letter(FIRST, "coins") + ",null,{\"guid\":5}," + Letter(SECOND, "gem") + "]");
    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    ASSERT_EQ(mail->nonpersistentLetters().size(), 2u);
    EXPECT_EQ(mail->nonpersistentLetters().front()->guid, FIRST);
    EXPECT_TRUE(std::dynamic_pointer_cast<RemoteLetter>(mail->nonpersistentLetters().front()));
    EXPECT_TRUE(mail->persistentLetters().empty());
    EXPECT_EQ(log.Lines(LogType::Error).size(), 1u);
    EXPECT_TRUE(log.Has(LogType::Error, "Unable to deserialize player mail"));
}

TEST_F(CloudMail, AServerLetterIsGrantedOnceAfterTheBackEndConfirmsItsClaim)
{
    const auto account = FirstRun();
    backEnd.SetReadOnlyData(account, "mail", "[" + Letter(FIRST, "coins") + "," + Letter(SECOND, "gem") + "]");
    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    const auto first = mail->FindLetterWithGUID(FIRST);
    const auto second = mail->FindLetterWithGUID(SECOND);
    ASSERT_TRUE(first && second);

    std::vector<bool> answers;
    first->Claim([&](bool claimed) { answers.push_back(claimed); });
    first->Claim([&](bool claimed) { answers.push_back(claimed); });
    EXPECT_TRUE(awards.empty()) << "nothing before the back end confirms";
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(answers, (std::vector<bool>{false, true})) << "the second claim is refused at once";
    const auto claims = Claims();
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(awards, std::vector<std::string>{"coins, x10 letter RemoteLetter"});
    EXPECT_FALSE(mail->FindLetterWithGUID(FIRST));
    EXPECT_NE(claims[0].find(R"("FunctionParameter":{"guid":")" + FIRST), std::string::npos) << claims[0];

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
    backEnd.AddNews("two", "this is no letter");
    backEnd.AddNews("three", Letter(SECOND, "gem"));
    StartGame("A", "phone");
    const auto title = Add<TitleCloudDataSystem>();
    ASSERT_TRUE(RunUntilSettled());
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
