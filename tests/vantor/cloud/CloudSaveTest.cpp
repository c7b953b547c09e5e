#include "base/Files.h"
#include "vantor/cloud/CloudDataFixture.h"
#include "vantor/cloud/CloudScriptDataStore.h"
#include "vantor/cloud/PlayerDataDataStore.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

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

TEST_F(CloudSave, ASaveHeldForTheDownloadOfOneAccountNeverGoesToAnother)
{
    // Another account with a save of its own.
    StartGame("B", "other-phone");
    ASSERT_TRUE(RunUntilSettled());
    const auto other = Account();
    bag->values["coins"] = std::int64_t(5);
    EndRun();
    const auto otherSave = backEnd.FindAccount(other)->readOnlyData.at("save_data");

    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    const auto own = Account();
    ASSERT_NE(own, other);
    const auto store = std::dynamic_pointer_cast<CloudDataStore>(save->cloudDataStore);
    ASSERT_TRUE(store);
    const auto loginAs = [&](const std::string& phone, const std::string& account) {
        Services::PlayFabClientAPI::LoginWithCustomID({phone, true}, {}, {});
        return RunUntil([&] { return Services::PlayFabSettings::staticPlayer.PlayFabId() == account; }) &&
               RunUntilAnswered();
    };
    // The other account's copy is read in this run, then the client is back on its own account, unread since.
    ASSERT_TRUE(loginAs("other-phone", other));
    store->DownloadData({});
    ASSERT_TRUE(RunUntilAnswered());
    ASSERT_TRUE(loginAs("phone", own));

    // The save waits for its own account's download, and the client moves on before that download answers.
    bag->values["coins"] = std::int64_t(7);
    backEnd.HoldAnswers("GetUserReadOnlyData");
    ASSERT_TRUE(save->Save(HashedString("test")));
    Frames(2);
    Services::PlayFabClientAPI::LoginWithCustomID({"other-phone", true}, {}, {});
    ASSERT_TRUE(RunUntil([&] { return Services::PlayFabSettings::staticPlayer.PlayFabId() == other; }));
    backEnd.ReleaseHeld();
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(backEnd.FindAccount(other)->readOnlyData.at("save_data"), otherSave)
        << "a save of this account is not uploaded over another account's";
    EXPECT_TRUE(log.Has(LogType::Error, "[CloudScriptDataStore] The save was made for another account"));
    ASSERT_TRUE(store->GetStoredData());
    EXPECT_EQ(store->GetStoredData()->LoadObject<std::int64_t>("coins", -1), 5)
        << "the late copy of the account the client has left does not stand for the one it is on";
    save->shouldSaveOnExit = false;
    EndRun();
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

TEST_F(CloudSave, AnUnreadableMainEntryLeavesNoCloudCopyAndAnUnreadableSplitACopyThatNeverBeatsALocalSave)
{
    // The account's cloud entries: level 99 in "save_data", coins 99 in the split "economy"; one of them is broken.
    struct Case
    {
        const char* broken;
        bool withLocalSave;
        std::int64_t level;
        std::int64_t coins;
    };
    for (const auto& [broken, withLocalSave, level, coins] :
         {Case{"save_data", false, -1, -1}, Case{"save_data", true, 7, 5}, Case{"economy", false, 99, -1},
          Case{"economy", true, 7, 5}})
    {
        const std::string home = std::string(broken) + (withLocalSave ? "-played" : "-fresh");
        const auto phone = "phone-" + home;
        StartGame(home, phone, Split);
        ASSERT_TRUE(RunUntilSettled());
        const auto account = Account();
        bag->values = {{"level", std::int64_t(7)}, {"coins", std::int64_t(5)}};
        EndRun();
        backEnd.SetPlayerData(account, "save_data", Package({{"level", std::int64_t(99)}}));
        backEnd.SetPlayerData(account, "economy", Package({{"coins", std::int64_t(99)}}));
        backEnd.SetPlayerData(account, broken, "this is no package");

        // The same home, or a fresh device on the same account.
        log.Clear();
        StartGame(withLocalSave ? home : home + "-new", phone, Split);
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(save->cloudDataStore->GetStoredData() != nullptr, std::string(broken) != "save_data") << home;
        EXPECT_TRUE(log.Has(LogType::Error,
                            "[PlayerDataDataStore] The cloud entry \"" + std::string(broken) + "\" cannot be read"))
            << home;
        EXPECT_EQ(bag->Loaded("level"), level) << home;
        EXPECT_EQ(bag->Loaded("coins"), coins) << home;

        // The game saves what it loaded: the readable progress stays, and the broken split, which took nothing, is
        // left as it is.
        bag->values = {{"level", std::int64_t(bag->Loaded("level"))}};
        ASSERT_TRUE(save->Save(HashedString("test")));
        ASSERT_TRUE(RunUntilAnswered());
        EXPECT_EQ(Unpackage(*PlayerData(account, "save_data"))->LoadObject<std::int64_t>("level", 0), level) << home;
        if (std::string(broken) == "economy")
        {
            EXPECT_EQ(PlayerData(account, "economy"), "this is no package") << home;
        }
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

namespace Failures
{

using Failure = Devkit::PlayFabBackEnd::Failure;

/// The ways a call fails on cue, by name.
const std::vector<std::pair<const char*, Failure>>& Kinds()
{
    static const std::vector<std::pair<const char*, Failure>> kinds{{"transport error", Failure::Transport()},
                                                                    {"error reply", Failure{1123}},
                                                                    {"unreadable reply", Failure::Unreadable()}};
    return kinds;
}

} // namespace Failures

/// Packages a save as the cloud-script store writes it.
std::string PackageOf(const PersistentData& data)
{
    SaveTesting::MemoryStore store;
    store.compressData = true;
    store.StoreData(std::make_shared<PersistentData>(data));
    return *store.text;
}

TEST_F(CloudSave, NoUploadReplacesACloudCopyThatTheRunHasNotRead)
{
    const auto noMail = [](PlayerCloudDataSystem& system) { system.getMailOnLoad = false; };
    // The phone's account after a first run, then a newer copy of the same game from another device.
    StartGame("first", "phone", noMail);
    ASSERT_TRUE(RunUntilSettled());
    const auto account = Account();
    bag->values["level"] = std::int64_t(1);
    EndRun();
    auto newer = *Unpackage(backEnd.FindAccount(account)->readOnlyData.at("save_data"));
    newer.SetSaveNumber(5);
    newer.SetDeviceGUID(std::string("another-device"));
    newer.SaveObject("level", std::int64_t(9));
    const auto newerText = PackageOf(newer);

    struct Case
    {
        std::string name;
        std::string home;
        std::optional<Devkit::PlayFabBackEnd::Failure> failure;
        bool ownerGone = false;
    };
    std::vector<Case> cases;
    for (const auto& [kind, failure] : Failures::Kinds())
    {
        cases.push_back({std::string("played, ") + kind, "played-" + std::to_string(cases.size()), failure});
        cases.push_back({std::string("reinstalled, ") + kind, "fresh-" + std::to_string(cases.size()), failure});
    }
    cases.push_back({"played, the download answers after the systems are gone", "played-gone", std::nullopt, true});
    for (const auto& [name, home, failure, ownerGone] : cases)
    {
        if (home.starts_with("played"))
            std::filesystem::copy(folder / "home-first", folder / ("home-" + home),
                                  std::filesystem::copy_options::recursive);
        backEnd.SetReadOnlyData(account, "save_data", newerText);
        log.Clear();
        const auto uploads = backEnd.CallCount("ExecuteCloudScript");
        if (failure)
        {
            // The start-up download and the first save's second try fail.
            backEnd.FailNext("GetUserReadOnlyData", *failure, 2);
            StartGame(home, "phone", noMail);
            ASSERT_TRUE(RunUntilSettled()) << name;
            EXPECT_EQ(bag->Loaded("level"), home.starts_with("played") ? 1 : -1) << name << ": the game plays on";
            bag->values["level"] = std::int64_t(2);
            EXPECT_TRUE(save->Save(HashedString("test"))) << name;
            ASSERT_TRUE(RunUntilAnswered()) << name;
            EXPECT_TRUE(log.Has(LogType::Warning, "The save stays off the back end: the cloud copy has not been read"))
                << name;
            // The second save reads the newer copy, which the next start would load.
            EXPECT_TRUE(save->Save(HashedString("test"))) << name;
            ASSERT_TRUE(RunUntilAnswered()) << name;
            EXPECT_TRUE(save->Save(HashedString("test"))) << name;
            ASSERT_TRUE(RunUntilAnswered()) << name;
            std::size_t told = 0;
            for (const auto& line : log.Lines(LogType::Error))
                told += line.find("The cloud copy would be loaded over this run's save") != std::string::npos;
            EXPECT_EQ(told, 1u) << name << ": said once";
        }
        else
        {
            backEnd.FailNext("GetUserReadOnlyData", Failures::Failure{1123});
            StartGame(home, "phone", noMail);
            ASSERT_TRUE(RunUntilSettled()) << name;
            backEnd.HoldAnswers("GetUserReadOnlyData");
            EXPECT_TRUE(save->Save(HashedString("test"))) << name;
            World().Destroy(cloud->Owner());
            World().Destroy(save->Owner());
            Frames(1);
            backEnd.ReleaseHeld();
            ASSERT_TRUE(RunUntilAnswered()) << name;
        }
        EXPECT_EQ(backEnd.CallCount("ExecuteCloudScript"), uploads) << name << ": nothing was uploaded";
        EXPECT_EQ(backEnd.FindAccount(account)->readOnlyData.at("save_data"), newerText) << name;
        EndRun();

        // The next start resolves the two copies as usual: the newer one.
        StartGame(home, "phone", noMail);
        ASSERT_TRUE(RunUntilSettled()) << name;
        EXPECT_EQ(bag->Loaded("level"), 9) << name;
        save->shouldSaveOnExit = false;
        EndRun();
    }
}

TEST_F(CloudSave, AReinstallWhoseFirstDownloadFailedLeavesTheCloudProgressForTheNextStart)
{
    // The account's progress, level 99, is in "save_data"; its split "economy" is broken, or holds coins 99.
    StartGame("first", "phone", Split);
    ASSERT_TRUE(RunUntilSettled());
    const auto account = Account();
    bag->values = {{"level", std::int64_t(1)}, {"coins", std::int64_t(5)}};
    EndRun();
    const auto putProgress = [&](bool brokenSplit) {
        backEnd.SetPlayerData(account, "save_data", Package({{"level", std::int64_t(99)}}));
        backEnd.SetPlayerData(account, "economy",
                              brokenSplit ? "this is no package" : Package({{"coins", std::int64_t(99)}}));
    };

    for (const bool brokenSplit : {true, false})
        for (const auto& [kind, failure] : Failures::Kinds())
        {
            const auto name = std::string(brokenSplit ? "split broken, " : "whole, ") + kind;
            const auto home = std::string("reinstalled-") + (brokenSplit ? "partial-" : "whole-") + kind;
            putProgress(brokenSplit);
            const auto main = PlayerData(account, "save_data");
            const auto economy = PlayerData(account, "economy");

            // A reinstall whose start-up download fails: the game starts empty, and its first save reads the copy,
            // which would have been loaded, since the run has no save of its own.
            log.Clear();
            backEnd.FailNext("GetUserData", failure);
            StartGame(home, "phone", Split);
            ASSERT_TRUE(RunUntilSettled()) << name;
            EXPECT_EQ(bag->Loaded("level"), -1) << name;
            bag->values = {{"level", std::int64_t(2)}, {"coins", std::int64_t(1)}};
            for (int each = 0; each < 2; ++each)
            {
                EXPECT_TRUE(save->Save(HashedString("test"))) << name;
                ASSERT_TRUE(RunUntilAnswered()) << name;
            }
            EXPECT_EQ(log.Has(LogType::Error, "[PlayerDataDataStore] The cloud entry \"economy\" cannot be read"),
                      brokenSplit)
                << name;
            std::size_t told = 0;
            for (const auto& line : log.Lines(LogType::Error))
                told += line.find("The cloud copy would be loaded over this run's save") != std::string::npos;
            EXPECT_EQ(told, 1u) << name;
            EndRun();
            EXPECT_EQ(PlayerData(account, "save_data"), main) << name << ": the main entry is as it was";
            EXPECT_EQ(PlayerData(account, "economy"), economy) << name;

            // The next start on that device reads the copy: the save that the empty start left on the device does
            // not count against it, and the game gets the account's progress back.
            log.Clear();
            StartGame(home, "phone", Split);
            ASSERT_TRUE(RunUntilSettled()) << name;
            EXPECT_EQ(PlayerData(account, "save_data"), main) << name;
            EXPECT_EQ(bag->Loaded("level"), 99) << name;
            EXPECT_EQ(bag->Loaded("coins"), brokenSplit ? -1 : 99) << name;
            EXPECT_TRUE(log.Has(LogType::Warning, "[SaveSystem] The local save was made on an empty start while the "
                                                  "cloud copy was kept over it, so the cloud copy is loaded"))
                << name;
            bag->values = {{"level", std::int64_t(bag->Loaded("level"))}};
            ASSERT_TRUE(save->Save(HashedString("test"))) << name;
            ASSERT_TRUE(RunUntilAnswered()) << name;
            EXPECT_EQ(Unpackage(*PlayerData(account, "save_data"))->LoadObject<std::int64_t>("level", 0), 99) << name;
            EndRun();

            if (!brokenSplit)
                continue;
            // Once its save is on the back end, the device's save is its own again, which a copy that lacks a
            // split never beats.
            putProgress(brokenSplit);
            backEnd.SetPlayerData(account, "save_data", Package({{"level", std::int64_t(50)}}));
            StartGame(home, "phone", Split);
            ASSERT_TRUE(RunUntilSettled()) << name;
            EXPECT_EQ(bag->Loaded("level"), 99) << name << ": the local save holds the progress";
            save->shouldSaveOnExit = false;
            EndRun();
        }

    // Two starts in a row whose first download fails: the second plays on the save of the first, which is still no
    // save of the player's, so its saves stay off the back end as well.
    putProgress(true);
    const auto main = PlayerData(account, "save_data");
    for (int start = 0; start < 2; ++start)
    {
        backEnd.FailNext("GetUserData", Failures::Failure{1123});
        StartGame("reinstalled-twice", "phone", Split);
        ASSERT_TRUE(RunUntilSettled()) << start;
        EXPECT_EQ(bag->Loaded("level"), start == 0 ? -1 : 2) << start;
        bag->values = {{"level", std::int64_t(2)}};
        for (int each = 0; each < 2; ++each)
        {
            EXPECT_TRUE(save->Save(HashedString("test"))) << start;
            ASSERT_TRUE(RunUntilAnswered()) << start;
        }
        EndRun();
        EXPECT_EQ(PlayerData(account, "save_data"), main) << start;
    }
    StartGame("reinstalled-twice", "phone", Split);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(bag->Loaded("level"), 99);
    save->shouldSaveOnExit = false;
    EndRun();

    // Killed while the first save waits for its download: the save is on the disk, the copy was never read, and the
    // next start still loads the account's progress over that save.
    for (const bool brokenSplit : {true, false})
    {
        const auto name = std::string(brokenSplit ? "killed, split broken" : "killed, whole");
        const auto home = std::string("reinstalled-killed-") + (brokenSplit ? "partial" : "whole");
        putProgress(brokenSplit);
        const auto main = PlayerData(account, "save_data");
        backEnd.FailNext("GetUserData", Failures::Failure{1123});
        StartGame(home, "phone", Split);
        ASSERT_TRUE(RunUntilSettled()) << name;
        bag->values = {{"level", std::int64_t(2)}};
        backEnd.HoldAnswers("GetUserData");
        ASSERT_TRUE(save->Save(HashedString("test"))) << name;
        Frames(2);
        save->shouldSaveOnUnfocus = false;
        save->shouldSaveOnExit = false;
        EndRun();
        backEnd.ReleaseHeld();
        EXPECT_EQ(PlayerData(account, "save_data"), main) << name;

        StartGame(home, "phone", Split);
        ASSERT_TRUE(RunUntilSettled()) << name;
        EXPECT_EQ(bag->Loaded("level"), 99) << name;
        save->shouldSaveOnExit = false;
        EndRun();
    }

    // While the note stands, the client moves to another account, whose back end takes the save: that tells nothing
    // of the noted account's copy, which the next start on it still loads.
    {
        const std::string home = "reinstalled-other-account";
        putProgress(true);
        backEnd.FailNext("GetUserData", Failures::Failure{1123});
        StartGame(home, "phone", Split);
        ASSERT_TRUE(RunUntilSettled());
        bag->values = {{"level", std::int64_t(2)}};
        ASSERT_TRUE(save->Save(HashedString("test")));
        ASSERT_TRUE(RunUntilAnswered());
        const auto note = *save->standInNotePath();
        ASSERT_TRUE(std::filesystem::exists(note));

        Services::PlayFabClientAPI::LoginWithCustomID({"other-phone", true}, {}, {});
        const auto other = [&] { return backEnd.AccountOfCustomId("other-phone"); };
        ASSERT_TRUE(
            RunUntil([&] { return other() && Services::PlayFabSettings::staticPlayer.PlayFabId() == other(); }));
        ASSERT_TRUE(RunUntilAnswered());
        ASSERT_NE(*other(), account);
        const auto store = std::dynamic_pointer_cast<CloudDataStore>(save->cloudDataStore);
        ASSERT_TRUE(store);
        store->DownloadData({});
        ASSERT_TRUE(RunUntilAnswered());
        bag->values = {{"level", std::int64_t(3)}};
        ASSERT_TRUE(save->Save(HashedString("test")));
        ASSERT_TRUE(RunUntilAnswered());
        ASSERT_TRUE(PlayerData(*other(), "save_data")) << "the other account's back end took the save";
        EXPECT_TRUE(std::filesystem::exists(note));
        save->shouldSaveOnUnfocus = false;
        save->shouldSaveOnExit = false;
        EndRun();

        StartGame(home, "phone", Split);
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(bag->Loaded("level"), 99);
        save->shouldSaveOnExit = false;
        EndRun();
    }

    // A reinstall of a later game, whose saves are of a newer format than the account's copy: once read, that copy
    // loses to the running save, so the note goes though the upload over it fails, and the next start keeps the
    // local save. Killed before the copy was read, the run leaves its note, and the next start, which reads the copy,
    // still finds it the one that loses.
    for (const bool killed : {false, true})
    {
        const auto name = std::string(killed ? "killed before the copy was read" : "the copy read");
        const auto home = std::string("reinstalled-newer-format-") + (killed ? "killed" : "read");
        putProgress(false);
        const auto main = PlayerData(account, "save_data");
        backEnd.FailNext("GetUserData", Failures::Failure{1123});
        StartGame(home, "phone", Split);
        ASSERT_TRUE(RunUntilSettled()) << name;
        save->SetSaveFormat(1);
        bag->values = {{"level", std::int64_t(2)}};
        if (killed)
            backEnd.HoldAnswers("GetUserData");
        else
            backEnd.FailNext("UpdateUserData", Failures::Failure{1123});
        save->Save(HashedString("test"));
        if (killed)
            Frames(2);
        else
            ASSERT_TRUE(RunUntilAnswered()) << name;
        EXPECT_EQ(std::filesystem::exists(*save->standInNotePath()), killed) << name;
        save->shouldSaveOnUnfocus = false;
        save->shouldSaveOnExit = false;
        EndRun();
        backEnd.ReleaseHeld();
        EXPECT_EQ(PlayerData(account, "save_data"), main) << name;

        StartGame(home, "phone", Split);
        ASSERT_TRUE(RunUntilSettled()) << name;
        EXPECT_EQ(bag->Loaded("level"), 2) << name;
        EXPECT_FALSE(std::filesystem::exists(*save->standInNotePath())) << name;
        save->shouldSaveOnExit = false;
        EndRun();
    }

    // A note that cannot be read, or names no account or no save, is said and dropped: the local save is used.
    {
        const std::string home = "reinstalled-bad-note";
        putProgress(true);
        backEnd.FailNext("GetUserData", Failures::Failure{1123});
        StartGame(home, "phone", Split);
        ASSERT_TRUE(RunUntilSettled());
        bag->values = {{"level", std::int64_t(2)}};
        ASSERT_TRUE(save->Save(HashedString("test")));
        ASSERT_TRUE(RunUntilAnswered());
        const auto note = *save->standInNotePath();
        save->shouldSaveOnExit = false;
        EndRun();
        for (const auto* text : {"not a note", "{}", R"({"saveGUID":"0123"})", R"({"account":7,"saveGUID":"0123"})"})
        {
            Base::WriteFileAtomically(note, text);
            log.Clear();
            StartGame(home, "phone", Split);
            ASSERT_TRUE(RunUntilSettled()) << text;
            EXPECT_TRUE(log.Has(LogType::Error, "[SaveSystem] The note beside the local save cannot be read")) << text;
            EXPECT_FALSE(std::filesystem::exists(note)) << text;
            EXPECT_EQ(bag->Loaded("level"), 2) << text;
            save->shouldSaveOnUnfocus = false;
            save->shouldSaveOnExit = false;
            EndRun();
        }
    }

    // The save made on the empty start reaches the back end (the next start finds no usable copy), but the answer is
    // lost, the save after it is refused, and the app is killed: the cloud copy is an older save of the local one,
    // and the next start keeps the local save.
    {
        const std::string home = "reinstalled-answer-lost";
        putProgress(true);
        backEnd.FailNext("GetUserData", Failures::Failure{1123});
        StartGame(home, "phone", Split);
        ASSERT_TRUE(RunUntilSettled());
        bag->values = {{"level", std::int64_t(2)}};
        ASSERT_TRUE(save->Save(HashedString("test")));
        ASSERT_TRUE(RunUntilAnswered());
        const auto note = *save->standInNotePath();
        EndRun();
        ASSERT_TRUE(std::filesystem::exists(note));

        // The next start finds no usable copy, so the save carries level 3 up, and its answer is lost.
        backEnd.SetPlayerData(account, "save_data", "this is no package");
        StartGame(home, "phone", Split);
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(bag->Loaded("level"), 2);
        for (const auto& [level, failure] :
             {std::pair{3, Failures::Failure::AnswerLost()}, std::pair{4, Failures::Failure{1123}}})
        {
            bag->values = {{"level", std::int64_t(level)}};
            backEnd.FailNext("UpdateUserData", failure);
            save->Save(HashedString("test"));
            ASSERT_TRUE(RunUntilAnswered()) << level;
        }
        const auto taken = Unpackage(*PlayerData(account, "save_data"));
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->LoadObject<std::int64_t>("level", 0), 3);
        // Killed: no save on the way out.
        save->shouldSaveOnUnfocus = false;
        save->shouldSaveOnExit = false;
        EndRun();
        ASSERT_TRUE(std::filesystem::exists(note)) << "no answer told the device that its save reached the back end";

        StartGame(home, "phone", Split);
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(bag->Loaded("level"), 4) << "the local save is ahead of its own copy on the back end";
        EXPECT_FALSE(std::filesystem::exists(note));
        save->shouldSaveOnExit = false;
        EndRun();
    }

    // The device that played, with its own save: such a copy never beats a loaded save, which goes up once read.
    putProgress(true);
    backEnd.FailNext("GetUserData", Failures::Failure{1123});
    StartGame("first", "phone", Split);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(bag->Loaded("level"), 1);
    bag->values = {{"level", std::int64_t(3)}};
    ASSERT_TRUE(save->Save(HashedString("test")));
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(Unpackage(*PlayerData(account, "save_data"))->LoadObject<std::int64_t>("level", 0), 3);
    EndRun();
}

/// Files of this process cannot grow past a byte while it stands, as on a full disk.
class FullDisk
{
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = m_before;
        full.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

TEST_F(CloudSave, ASaveThatNoStoreTookIsReportedAsStoredNowhereOnceTheBackEndRefusedIt)
{
    StartGame("A", "phone");
    ASSERT_TRUE(RunUntilSettled());
    SaveTesting::Recorder recorder;
    std::vector<std::pair<std::string, std::function<void()>>> refusals;
    for (const auto& [kind, failure] : Failures::Kinds())
        refusals.emplace_back(kind, [this, failure = failure] { backEnd.FailNext("ExecuteCloudScript", failure); });
    refusals.emplace_back("script error",
                          [this] { backEnd.FailScript("SaveCloudData", "JavascriptException", "full"); });
    refusals.emplace_back("none: the back end takes it", [] {});
    for (const auto& [name, refuse] : refusals)
    {
        const bool taken = refusals.back().first == name;
        log.Clear();
        const auto saved = recorder.Count("saveDataSaved");
        const auto nowhere = recorder.Count("saveDataStoredNowhere");
        {
            const FullDisk full;
            refuse();
            EXPECT_TRUE(save->Save(HashedString("test"))) << name << ": sent on";
            EXPECT_EQ(recorder.Count("saveDataSaved"), saved) << name << ": not stored yet";
            ASSERT_TRUE(RunUntilAnswered()) << name;
        }
        EXPECT_TRUE(log.Has(LogType::Error, "[DiskDataStore] The save could not be stored: ")) << name;
        EXPECT_EQ(recorder.Count("saveDataSaved"), saved + (taken ? 1 : 0)) << name;
        EXPECT_EQ(recorder.Count("saveDataStoredNowhere"), nowhere + (taken ? 0 : 1)) << name;
        EXPECT_EQ(log.Has(LogType::Error, "[SaveSystem] Save number 1 was stored nowhere"), !taken) << name;
    }

    // The refusal comes after the save system is gone, which saved once more on its way out: both are told.
    const auto nowhere = recorder.Count("saveDataStoredNowhere");
    {
        const FullDisk full;
        backEnd.FailScript("SaveCloudData", "JavascriptException", "full");
        backEnd.FailScript("SaveCloudData", "JavascriptException", "full");
        backEnd.HoldAnswers("ExecuteCloudScript");
        EXPECT_TRUE(save->Save(HashedString("test")));
        World().Destroy(save->Owner());
        Frames(1);
        backEnd.ReleaseHeld();
        ASSERT_TRUE(RunUntilAnswered());
    }
    EXPECT_EQ(recorder.Count("saveDataStoredNowhere"), nowhere + 2);
}

} // namespace
