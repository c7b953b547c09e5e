#include "vantor/cloud/CloudDataFixture.h"
#include "vantor/cloud/CloudScriptDataStore.h"
#include "vantor/cloud/PlayerDataDataStore.h"

#include <algorithm>

namespace
{

using namespace Vantor;
using Runtime::LogType;

class CloudSave : public CloudTesting::CloudDataFixture
{
protected:
    static void Split(PlayerCloudDataSystem& system)
    {
        system.saveSplits = {{"economy", {"coins", "gems"}}, {"extra", {"coins", "other"}}};
    }
};

TEST_F(CloudSave, TheSaveMadeAtTeardownReachesTheBackEndAndAnEmptyDeviceLoadsIt)
{
    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_TRUE(std::dynamic_pointer_cast<CloudScriptDataStore>(save->cloudDataStore));
    const auto account = Account();
    bag->values["coins"] = std::int64_t(42);
    EndRun();
    const auto stored = backEnd.FindAccount(account)->readOnlyData;
    ASSERT_TRUE(stored.contains("save_data")) << "the save at teardown was carried to its end";
    EXPECT_EQ(Unpackage(stored.at("save_data"))->LoadObject<std::int64_t>("coins", 0), 42);

    // The same phone after a reinstall: no local save, the account's cloud copy.
    StartGame("B", "phone");
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Account(), account);
    EXPECT_EQ(bag->Loaded("coins"), 42);
}

TEST_F(CloudSave, SplitsTakeTheirKeysApartAndTheDownloadMergesThemBack)
{
    StartGame("A", "phone", Split);
    ASSERT_TRUE(RunUntilSettled());
    const auto keys = backEnd.Bodies("GetUserData").at(0);
    EXPECT_NE(keys.find(R"("Keys":["save_data","economy","extra"])"), std::string::npos) << keys;
    const auto account = Account();
    bag->values = {{"coins", std::int64_t(3)}, {"gems", Base::Value()}, {"level", std::int64_t(7)}};
    ASSERT_TRUE(save->Save(HashedString("test")));
    ASSERT_TRUE(RunUntilAnswered());

    const auto economy = Unpackage(*PlayerData(account, "economy"));
    EXPECT_EQ(economy->Count(), 1u) << "the first split takes coins; a null value stays behind";
    EXPECT_EQ(economy->LoadObject<std::int64_t>("coins", 0), 3);
    EXPECT_FALSE(PlayerData(account, "extra")) << "a split that took nothing is not written";
    const auto rest = Unpackage(*PlayerData(account, "save_data"));
    EXPECT_TRUE(rest->Contains(HashedString("gems")));
    EXPECT_TRUE(rest->Contains(PersistentData::COMMON_KEY_SAVE_NUMBER));
    EXPECT_FALSE(rest->Contains(HashedString("coins")));
    EXPECT_TRUE(save->cloudDataStore->GetStoredData()->Contains(HashedString("coins"))) << "the copy stays whole";
    const auto saveGUID = save->cloudDataStore->GetStoredData()->saveGUID();
    EndRun();

    // An entry written earlier under a split that takes nothing now stays and is merged again.
    backEnd.SetPlayerData(account, "extra", Package({{"other", std::int64_t(9)}}));
    StartGame("B", "phone", Split);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(bag->Loaded("coins"), 3);
    EXPECT_EQ(bag->Loaded("level"), 7);
    EXPECT_EQ(bag->Loaded("other"), 9);
    EXPECT_EQ(bag->loaded->saveGUID(), saveGUID);
    EXPECT_FALSE(log.Has(LogType::Error, "Possible data loss"));
}

TEST_F(CloudSave, TheSplitRulesOnASave)
{
    PlayerDataDataStore store;
    PersistentData data;
    data.SaveObject("coins", std::int64_t(1));
    data.SaveObject("gems", Base::Value());
    const auto keysOf = [&] {
        std::vector<std::string> keys;
        for (const auto& [key, package] : store.FormatDataForUpload(data))
            keys.push_back(key);
        return keys;
    };
    EXPECT_EQ(keysOf(), std::vector<std::string>{"save_data"}) << "without splits, one entry";
    store.saveSplitters = {std::make_shared<SimpleKeySplitter>("a", std::vector<HashedString>{"coins"}),
                           std::make_shared<SimpleKeySplitter>("b", std::vector<HashedString>{"coins", "gems"})};
    EXPECT_EQ(keysOf(), (std::vector<std::string>{"a", "save_data"})) << "a key goes to its first split only";
    store.saveSplitters.push_back(std::make_shared<SimpleKeySplitter>("save_data", std::vector<HashedString>{"x"}));
    data.SaveObject("x", true);
    EXPECT_THROW(store.FormatDataForUpload(data), Base::ArgumentError) << "two entries under one key";
    EXPECT_EQ(data.Count(), 4u) << "the save itself keeps every key";
}

TEST_F(CloudSave, TheBackEndDecidesWhetherTheSplitSaveIsUploaded)
{
    StartGame("A", "phone", Split);
    ASSERT_TRUE(RunUntilSettled());
    struct Case
    {
        std::optional<bool> result;
        std::optional<std::string> reason;
        bool uploads;
        const char* logged;
    };
    for (const auto& [result, reason, uploads, logged] :
         {Case{false, "maintenance", false, "Not allowed to save because reason: maintenance"},
          Case{std::nullopt, std::nullopt, false, "Not allowed to save because reason: "},
          Case{true, std::nullopt, true, "[PlayerDataDataStore] Successfully uploaded cloud data"}})
    {
        log.Clear();
        backEnd.SetCanSave(result, reason);
        const auto before = backEnd.CallCount("UpdateUserData");
        ASSERT_TRUE(save->Save(HashedString("test")));
        ASSERT_TRUE(RunUntilAnswered());
        EXPECT_EQ(backEnd.CallCount("UpdateUserData") - before, uploads ? 1u : 0u) << logged;
        EXPECT_TRUE(log.Has(uploads ? LogType::Info : LogType::Error, logged)) << logged;
    }
    const auto body = backEnd.Bodies("ExecuteCloudScript").back();
    EXPECT_NE(body.find(R"("GeneratePlayStreamEvent":true)"), std::string::npos) << body;
}

TEST_F(CloudSave, ASplitSaveAnsweredAfterTheClientMovedToAnotherAccountIsNotUploadedThere)
{
    StartGame("A", "phone", Split);
    ASSERT_TRUE(RunUntilSettled());
    const auto own = Account();
    bag->values["coins"] = std::int64_t(5);
    // The save asks whether it may upload; the other account's login lands before the answer does.
    backEnd.HoldAnswers("ExecuteCloudScript");
    ASSERT_TRUE(save->Save(HashedString("test")));
    Services::PlayFabClientAPI::LoginWithCustomID({"other-phone", true}, {}, {});
    const auto other = [&] { return backEnd.AccountOfCustomId("other-phone"); };
    ASSERT_TRUE(RunUntil([&] { return other() && Services::PlayFabSettings::staticPlayer.PlayFabId() == other(); }));
    backEnd.ReleaseHeld();
    ASSERT_TRUE(RunUntilAnswered());
    ASSERT_NE(*other(), own);
    EXPECT_FALSE(PlayerData(*other(), "economy")) << "this player's save does not overwrite another account's";
    EXPECT_FALSE(PlayerData(*other(), "save_data"));
    EXPECT_TRUE(log.Has(LogType::Error, "[PlayerDataDataStore] The save was made for another account"));
}

TEST_F(CloudSave, AScriptErrorInTheUploadIsLoggedAsAFailure)
{
    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    backEnd.FailScript("SaveCloudData", "JavascriptException", "the disk is full");
    ASSERT_TRUE(save->Save(HashedString("test")));
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_TRUE(log.Has(LogType::Error, "[CloudScriptDataStore] Failed to upload cloud data with error\n"
                                        "JavascriptException: the disk is full"));
    EXPECT_FALSE(log.Has(LogType::Info, "[CloudScriptDataStore] Successfully uploaded cloud data"));
}

TEST_F(CloudSave, AnUnreadableEntryLeavesNoCloudCopyAndTheLocalSaveStands)
{
    // A copy without the keys of the entry that cannot be read would pass for a whole save.
    for (const std::string broken : {"save_data", "economy"})
    {
        StartGame("A", "phone", Split);
        ASSERT_TRUE(RunUntilSettled());
        const auto account = Account();
        bag->values = {{"level", std::int64_t(7)}, {"coins", std::int64_t(5)}};
        EndRun();
        backEnd.SetPlayerData(account, "save_data", Package({{"level", std::int64_t(99)}}));
        backEnd.SetPlayerData(account, "economy", Package({{"coins", std::int64_t(99)}}));
        backEnd.SetPlayerData(account, broken, "this is no package");

        log.Clear();
        StartGame("A", "phone", Split);
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_FALSE(save->cloudDataStore->GetStoredData()) << broken;
        EXPECT_TRUE(log.Has(LogType::Error, "[PlayerDataDataStore] The cloud entry \"" + broken + "\" cannot be read"))
            << broken;
        EXPECT_EQ(bag->Loaded("level"), 7) << broken;
        EXPECT_EQ(bag->Loaded("coins"), 5) << broken;
        EndRun();
    }
}

TEST_F(CloudSave, AFailedDownloadLeavesNoCopyAndTheSystemStillStarts)
{
    backEnd.FailNext("GetUserReadOnlyData", {1123});
    StartGame("A", "phone", [](PlayerCloudDataSystem& system) { system.getMailOnLoad = false; });
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(cloud->systemStatus(), SystemStatus::ready);
    EXPECT_FALSE(save->cloudDataStore->GetStoredData());
    EXPECT_TRUE(log.Has(LogType::Error, "[PlayerCloudDataSystem] Encountered PlayFab error.\n"));

    // A download that finds nothing succeeds with no copy.
    bool answered = false;
    cloud->RefreshCloudDataStore([&](bool successful) { answered = successful; });
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_TRUE(answered);
    EXPECT_FALSE(save->cloudDataStore->GetStoredData());
}

TEST_F(CloudSave, RepliesThatArriveAfterTheirOwnerIsGoneAreHarmless)
{
    StartGame("A", "phone", Split, true);
    ASSERT_TRUE(RunUntilSettled());
    std::vector<std::string> heard;
    cloud->GetMail([&](bool successful, auto) { heard.push_back(successful ? "mail" : "no mail"); });
    cloud->GetSupportProfile([&](bool successful, auto) { heard.push_back(successful ? "profile" : "no profile"); });
    cloud->RefreshCloudDataStore([&](bool successful) { heard.push_back(successful ? "save" : "no save"); });
    cloud->ClaimMail("00000000-0000-0000-0000-000000000000", [&](bool) { heard.push_back("claim"); });
    save->Save(HashedString("test"));
    World().Destroy(cloud->Owner());
    World().Destroy(support->Owner());
    World().Destroy(save->Owner());
    ASSERT_TRUE(RunUntilAnswered());
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"claim", "no mail", "no profile", "save"}))
        << "every callback ends once; the letters have no system left to be read by";
}

} // namespace
