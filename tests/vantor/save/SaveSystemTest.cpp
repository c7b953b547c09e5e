/*
 * Runs the save system through whole runs of the application and checks which copy it loads, what
 * it writes and when it refuses to do either. A test prepares the local file or a cloud store,
 * starts a run whose first frames perform the load, then saves by hand or through EndRun and looks
 * at the file, the messages and the log. The home folder carries state from one run to the next,
 * while the system, the coin source and the recorder are new in each. The last test exercises the
 * resolver alone.
 */
#include "base/Files.h"
#include "vantor/device/Identity.h"
#include "vantor/io/CompressionTools.h"
#include "vantor/save/AESEncryptor.h"
#include "vantor/save/AESKeychain.h"
#include "vantor/save/Base64.h"
#include "vantor/save/DataStoreReasonLimiter.h"
#include "vantor/save/DefaultDataResolver.h"
#include "vantor/save/DiskDataStore.h"
#include "vantor/save/SaveFixture.h"
#include "vantor/time/DateTimeTools.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using namespace Vantor;
using Runtime::LogType;
using SaveTesting::MemoryStore;

class SaveSystemTest : public SaveTesting::SaveFixture
{
protected:
    // A copy of the lineage "lineage" on "device", as a store would hold it.
    static std::string Copy(std::int64_t coins, std::int32_t number, std::string lineage = "lineage",
                            std::string device = "device", std::int32_t format = 0)
    {
        // The result is plain JSON, neither compressed nor in Base64. Tests write it directly as
        // the local file, and the system loads it in that form too.
        PersistentData data;
        data.SetSaveGUID(lineage);
        data.SetDeviceGUID(device);
        data.SetSaveNumber(number);
        data.SetSaveFormat(format);
        data.SaveObject("coins", coins);
        return Base::WriteJson(data.ToJson());
    }

    std::shared_ptr<MemoryStore> Cloud(std::optional<std::string> text)
    {
        // Without text the store has never been written to, whereas "{}" gives it a copy that
        // holds no data. The tests treat these as separate cases.
        auto cloud = std::make_shared<MemoryStore>();
        cloud->compressData = true;
        // The store packages the text itself, after compressData is set, so the text has the form
        // the same store expects when it reads.
        if (text)
            cloud->text = cloud->SerializeAndPackage(*PersistentData::FromJson(JsonSerializer::Parse(*text)));
        return cloud;
    }

    // The recorder is replaced on each Run, so this is the last load of the current run, and null
    // if that run has loaded nothing.
    std::shared_ptr<PersistentData> Loaded() const { return recorder->LastData("saveDataLoaded"); }

    // The local file as the system writes it without a keychain: the Base64 of the JSON's GZip.
    boost::json::value SavedFile() const
    {
        return JsonSerializer::Parse(
            CompressionTools::DecompressText(Base64::Decode(folder.Read("home/files/saveData.dat"))));
    }
};

TEST_F(SaveSystemTest, ASaveLivesOnInTheFileAndItsNumberCountsLoads)
{
    Run();
    ASSERT_EQ(system->systemStatus(), SystemStatus::ready);
    ASSERT_EQ(recorder->Count("saveDataLoaded"), 1u);
    EXPECT_EQ(Loaded()->saveNumber(), 0);
    EXPECT_TRUE(log.Has(LogType::Info, "[SaveSystem] Loading an empty save"));
    const auto lineage = Loaded()->saveGUID();

    source->coins = 5;
    // Both saves of this run carry number 1: the number is one above that of the loaded save and
    // does not climb with each write. The next run loads 1 and therefore saves 2.
    EXPECT_TRUE(system->Save("manual"));
    EXPECT_TRUE(system->Save("manual"));
    const auto saved = recorder->LastData("saveDataSaved");
    EXPECT_EQ(saved->saveNumber(), 1);
    EXPECT_EQ(saved->saveGUID(), lineage);
    EXPECT_EQ(saved->firstSaveTimestamp(), Loaded()->firstSaveTimestamp());
    EXPECT_EQ(saved->deviceGUID(), Identity::deviceID());
    source->coins = 6;
    EndRun(); // saves on losing focus and on destruction

    Run();
    EXPECT_EQ(source->coins, 6);
    EXPECT_EQ(Loaded()->saveNumber(), 1);
    EXPECT_EQ(Loaded()->saveGUID(), lineage);
    EXPECT_TRUE(system->Save("manual"));
    EXPECT_EQ(recorder->LastData("saveDataSaved")->saveNumber(), 2);
}

TEST_F(SaveSystemTest, TheHeaderTimestampsNameTheRealMomentInTheDevicesZone)
{
    // This zone is at +05:30 all year, so the expected offset does not depend on the date of the
    // run, and its half hour shows that the minutes are kept.
    const VantorTesting::ZoneScope zone("Asia/Kolkata");
    Run();
    const auto utc = DateTimeTools::UtcNow();
    ASSERT_TRUE(system->Save("manual"));
    const auto saved = recorder->LastData("saveDataSaved");
    // The comparison is exact, so the clock must read the same here as in the save. No frame may
    // be run between the two.
    EXPECT_EQ(saved->lastSaveTimestamp(), DateTimeTools::ToLocalTime(utc));
    EXPECT_EQ(saved->lastSaveTimestamp().kind, Base::DateTimeKind::Local);

    const std::string last(SavedFile().at("lastSaveTimestamp").as_string());
    EXPECT_EQ(last.substr(last.size() - 6), "+05:30") << last;
    // The text must name the same moment as the UTC reading, not just look like local time with an
    // offset attached.
    EXPECT_EQ(Base::ParseDate(last, {}, Base::DateZones::KeepUtc).ticks, utc.ticks) << last;
    EndRun();

    Run();
    // The data of the first run is held by its shared pointer, so it can still be compared after
    // that run has ended.
    EXPECT_EQ(Loaded()->firstSaveTimestamp(), saved->firstSaveTimestamp());
    EXPECT_EQ(Loaded()->firstSaveTimestamp().kind, Base::DateTimeKind::Local);
}

TEST_F(SaveSystemTest, AHeaderWrittenByEarlierBuildsAtZeroOffsetReadsAsTheMomentItNames)
{
    const VantorTesting::ZoneScope zone("Asia/Kolkata");
    auto old = PersistentData::FromJson(JsonSerializer::Parse(Copy(4, 2)));
    // Saving under the header's own key replaces the timestamp that PersistentData would write
    // with one at zero offset.
    old->SaveObject(PersistentData::COMMON_KEY_FIRST_SAVE_TIMESTAMP, "2025-01-15T10:00:00.25+00:00");
    folder.Write("home/files/saveData.dat", Base::WriteJson(old->ToJson()));
    Run();
    ASSERT_EQ(source->coins, 4);
    // 10:00 at zero offset is 15:30 in this zone, and .25 seconds are 2,500,000 ticks of 100
    // nanoseconds.
    const auto first = Base::DateTime::FromParts({2025, 1, 15, 15, 30, 0, 2'500'000}, Base::DateTimeKind::Local);
    EXPECT_EQ(Loaded()->firstSaveTimestamp(), first);
    EXPECT_EQ(Loaded()->firstSaveTimestamp().kind, Base::DateTimeKind::Local);
    ASSERT_TRUE(system->Save("manual"));
    // The next save writes the same moment again, now with the device's offset.
    EXPECT_EQ(SavedFile().at("firstSaveTimestamp").as_string(), "2025-01-15T15:30:00.25+05:30");
}

TEST_F(SaveSystemTest, EncryptsWithTheKeychainAssetAndWithoutItWritesNothing)
{
    AESKeychain keychain;
    keychain.Regenerate();
    folder.Write("package/resources/Security/Keys.txt", keychain.ToJson());
    // The keychain has to be named before the first frame, in which the system sets up its local
    // store, so it is passed to Run as the configure step.
    const auto withKeys = [](SaveSystem& system) { system.localKeychain = "Security/Keys"; };
    Run(withKeys);
    source->coins = 8;
    ASSERT_TRUE(system->Save("manual"));
    // Undoes the packaging from the outside in: decrypt, decode the Base64, then decompress.
    // Another order would not give back the JSON.
    AESEncryptor encryptor(keychain.key(), keychain.iv());
    const auto json =
        CompressionTools::DecompressText(Base64::Decode(encryptor.Decrypt(folder.Read("home/files/saveData.dat"))));
    EXPECT_EQ(PersistentData::FromJson(JsonSerializer::Parse(json))->LoadObject<std::int64_t>("coins"), 8);
    EndRun();

    Run(withKeys);
    EXPECT_EQ(source->coins, 8);
    EndRun();

    // A keychain that cannot be read leaves the system without a local store, rather than writing in the clear.
    const auto before = folder.Read("home/files/saveData.dat");
    Run([](SaveSystem& system) { system.localKeychain = "Security/Missing"; });
    EXPECT_EQ(system->systemStatus(), SystemStatus::failed);
    EXPECT_TRUE(log.Has(LogType::Error, "[AESKeychain] No keychain asset at Security/Missing"));
    EXPECT_TRUE(log.Has(LogType::Error, "Has data store False"));
    EndRun();
    // EndRun would normally save at destruction. The failed system must leave the encrypted file
    // as it was, byte for byte.
    EXPECT_EQ(folder.Read("home/files/saveData.dat"), before);
}

TEST_F(SaveSystemTest, AnUnreadableLocalSaveIsKeptAsideBeforeASaveReplacesIt)
{
    AESKeychain keychain;
    keychain.Regenerate();
    folder.Write("package/resources/Security/Keys.txt", keychain.ToJson());
    const auto withKeys = [](SaveSystem& system) { system.localKeychain = "Security/Keys"; };
    const std::string aside = folder / "home/files/saveData.dat.unreadable";
    // Each damage is applied to the bytes of a file that the system itself has just written. The
    // rounds share one home folder, so from the second round on there is already a file kept
    // aside.
    const struct
    {
        const char* damage;
        std::function<void(std::string&)> apply;
    } damages[] = {
        {"a flipped bit", [](std::string& bytes) { bytes[bytes.size() / 2] ^= 0x02; }},
        {"a cut", [](std::string& bytes) { bytes.resize(bytes.size() - 7); }},
        {"junk appended", [](std::string& bytes) { bytes += "junk\n"; }},
    };
    for (const auto& [damage, apply] : damages)
    {
        Run(withKeys);
        // EndRun writes these 7 coins. That is the save which gets damaged, and 0 after the next
        // load shows that an empty save took its place.
        source->coins = 7;
        EndRun();
        std::string damaged = folder.Read("home/files/saveData.dat");
        apply(damaged);
        folder.Write("home/files/saveData.dat", damaged);

        Run(withKeys);
        EXPECT_EQ(source->coins, 0) << damage;
        EXPECT_TRUE(log.Has(LogType::Error, "[DiskDataStore] The stored save cannot be read")) << damage;
        EXPECT_EQ(recorder->Count("notableError"), 0u) << "nothing is moved before a save replaces it";
        EXPECT_EQ(folder.Read("home/files/saveData.dat"), damaged);
        source->coins = 3;
        // This save first moves the damaged file aside and then writes the new one. Without that
        // order the player's only copy would be overwritten.
        ASSERT_TRUE(system->Save("manual")) << damage;
        ASSERT_TRUE(folder.Has("home/files/saveData.dat.unreadable")) << damage;
        EXPECT_EQ(folder.Read("home/files/saveData.dat.unreadable"), damaged) << damage;
        const std::string description = "The local save could not be read and is kept as " + aside;
        EXPECT_TRUE(log.Has(LogType::Error, "[DiskDataStore] " + description)) << damage;
        ASSERT_EQ(recorder->Count("notableError"), 1u) << damage;
        for (const auto& [message, parameters] : recorder->messages)
            if (message == "notableError")
            {
                EXPECT_EQ(parameters->GetValue<std::string>("errorType"), "failedToLoadSave");
                EXPECT_EQ(parameters->GetValue<std::string>("errorDescription"), description);
            }
        // The file now holds the readable save from just before, so nothing is moved and the error
        // count stays at 1. A second move would replace the kept copy with a good save.
        ASSERT_TRUE(system->Save("manual"));
        EXPECT_EQ(recorder->Count("notableError"), 1u) << "the fresh save is no unreadable one";
        EndRun();

        // The log spans runs, so the error of the damaged load has to go before its absence can be
        // checked.
        log.Clear();
        Run(withKeys);
        EXPECT_EQ(source->coins, 3) << damage;
        EXPECT_FALSE(log.Has(LogType::Error, "cannot be read")) << damage;
        EXPECT_EQ(folder.Read("home/files/saveData.dat.unreadable"), damaged) << "one copy: the latest";
        EndRun();
    }
}

TEST_F(SaveSystemTest, FailsWithoutADataSourceAndSkipsItsLoadAndSaves)
{
    // Start is used instead of Run because Run would register a coin source.
    Start();
    recorder.emplace();
    system = Add<SaveSystem>();
    Frames(4);
    EXPECT_EQ(system->systemStatus(), SystemStatus::failed);
    EXPECT_TRUE(
        log.Has(LogType::Error, "[SaveSystem] Failed. Has data store True. Has data source False. Has resolver True"));
    EXPECT_TRUE(
        log.Has(LogType::Warning, "[SaveSystem] Skipping load because the save system status is currently failed"));
    EXPECT_FALSE(system->Save("manual"));
    // Neither the skipped load nor the refused save sends a message, so observers never hear of a
    // save that did not happen.
    EXPECT_EQ(recorder->messages.size(), 0u);
}

TEST_F(SaveSystemTest, AFailedWriteIsNoSaveButAHeldBackOneIs)
{
    Run();
    // Drops the messages of the start-up load, so the counts below start with the first save.
    recorder->messages.clear();

    // Only the local file, which fails: no success, no message, and the old file stays.
    source->coins = 1;
    ASSERT_TRUE(system->Save("manual"));
    source->coins = 2;
    Base::FileFaults::FailAfter(0);
    EXPECT_FALSE(system->Save("manual"));
    Base::FileFaults::Clear();
    EXPECT_EQ(recorder->Count("saveDataSaved"), 1u);
    // The failed write must leave the earlier file whole: it still holds 1 coin, not 2.
    EXPECT_EQ(system->localDataStore->GetStoredData()->LoadObject<std::int64_t>("coins"), 1);

    // A cloud store that took it is enough.
    const auto cloud = Cloud(std::nullopt);
    system->cloudDataStore = cloud;
    Base::FileFaults::FailAfter(0);
    // The local write fails again, but the cloud store takes the 2 coins, and one store is enough
    // for success and a message.
    EXPECT_TRUE(system->Save("manual"));
    Base::FileFaults::Clear();
    EXPECT_EQ(cloud->GetStoredData()->LoadObject<std::int64_t>("coins"), 2);

    // Both failing is a failure; both holding back is not.
    cloud->failWrites = true;
    Base::FileFaults::FailAfter(0);
    EXPECT_FALSE(system->Save("manual"));
    Base::FileFaults::Clear();
    auto limiter = std::make_shared<DataStoreReasonLimiter>();
    // As an allow list, the filter lets through just the reasons it names. "onFocusChanged" is not
    // among them and is held back.
    limiter->isReasonFilterAllowList = true;
    limiter->saveReasonFilter = std::vector<HashedString>{"onDestroy"};
    limiter->OnDataStored(PersistentData());
    cloud->limiter = limiter;
    // Both stores share the one limiter, so neither writes for this reason.
    std::dynamic_pointer_cast<BaseDataStore>(system->localDataStore)->limiter = limiter;
    EXPECT_TRUE(system->Save("onFocusChanged"));
    EXPECT_TRUE(log.Has(LogType::Info, "[SaveSystem] Skipping saving to MemoryStore for \"onFocusChanged\""));
    // The three are the first manual save, the one only the cloud store took and the one held
    // back. The two failed saves added none.
    EXPECT_EQ(recorder->Count("saveDataSaved"), 3u);
}

TEST_F(SaveSystemTest, AStartUpLoadHeldBackByTheLoadLockIsOwedBeforeAnySave)
{
    folder.Write("home/files/saveData.dat", Copy(40, 3));
    // The lock is set before the first frame, so it already stands when the start-up load is due.
    Run([](SaveSystem& system) { system.loadLock.Add("linkingCloudProvider"); });
    EXPECT_TRUE(log.Has(LogType::Warning, "[SaveSystem] Skipping load because the load operation lock is set"));
    EXPECT_TRUE(system->isLoadOwed());
    // The source still holds 0 coins, since nothing was loaded. Saving now would overwrite the 40
    // in the file, so the save is refused while the load is owed and locked.
    EXPECT_FALSE(system->Save("onFocusChanged"));
    EXPECT_EQ(folder.Read("home/files/saveData.dat"), Copy(40, 3));

    system->loadLock.Remove("linkingCloudProvider");
    source->coins = 0;
    // With the lock gone, the save performs the owed load first. The source goes from 0 to 40
    // coins, and the save then writes 40 with number 4, one above the loaded 3.
    EXPECT_TRUE(system->Save("cloudConflictResolved"));
    EXPECT_EQ(recorder->Count("saveDataLoaded"), 1u);
    EXPECT_EQ(source->coins, 40);
    const auto stored = system->localDataStore->GetStoredData();
    EXPECT_EQ(stored->LoadObject<std::int64_t>("coins"), 40);
    EXPECT_EQ(stored->saveNumber(), 4);
}

TEST_F(SaveSystemTest, ARefusedCopyFallsBackToTheOtherStoresCopyThenToAnEmptySave)
{
    // Builds an answer that turns down the copy with the given coin count and accepts any other.
    const auto refuse = [](std::int64_t refused) {
        return [refused](std::int64_t coins) {
            return coins == refused ? PersistentLoadResolution::useAlternate : PersistentLoadResolution::successful;
        };
    };

    // The local copy is chosen (higher number) and refused: the cloud copy is loaded.
    folder.Write("home/files/saveData.dat", Copy(10, 9));
    // Run creates the source before it calls configure, so the answer can be set here in time for
    // the first load.
    Run([&](SaveSystem& system) {
        system.cloudDataStore = Cloud(Copy(20, 2));
        source->answer = refuse(10);
    });
    // The order matters: the chosen copy is offered first, and the alternate only after the
    // refusal.
    EXPECT_EQ(source->given, (std::vector<std::int64_t>{10, 20}));
    EXPECT_EQ(source->coins, 20);
    EXPECT_EQ(Loaded()->saveNumber(), 2);
    EndRun();

    // The cloud copy is chosen and refused: the local copy is read and loaded.
    folder.Write("home/files/saveData.dat", Copy(10, 1));
    Run([&](SaveSystem& system) {
        system.cloudDataStore = Cloud(Copy(20, 2));
        source->answer = refuse(20);
    });
    // Number 2 beats number 1, so this time the cloud copy comes first and the local one is the
    // alternate.
    EXPECT_EQ(source->given, (std::vector<std::int64_t>{20, 10}));
    EXPECT_EQ(source->coins, 10);
    EndRun();

    // With no other copy, an empty save of a new lineage; the refused file stays until the next save.
    folder.Write("home/files/saveData.dat", Copy(10, 1));
    Run([&](SaveSystem&) { source->answer = refuse(10); });
    // The 0 is the default for the missing "coins" of the empty save: after the refusal the source
    // is still given data to start from.
    EXPECT_EQ(source->given, (std::vector<std::int64_t>{10, 0}));
    EXPECT_NE(Loaded()->saveGUID(), "lineage");
    EXPECT_EQ(Loaded()->saveNumber(), 0);
    EXPECT_EQ(folder.Read("home/files/saveData.dat"), Copy(10, 1));
}

TEST_F(SaveSystemTest, ASourceThatThrowsIsReportedAndTheAlternateIsTried)
{
    class Throwing : public Base::Object, public IPersistentDataSource
    {
    public:
        void SaveData(PersistentData&) override {}
        PersistentLoadResolution LoadData(PersistentData& data) override
        {
            // Throws for the local copy only. Copy 9 beats copy 2, so the local one is tried
            // first.
            if (data.LoadObject<std::int64_t>("coins") == 10)
                throw Base::FormatError("coins out of range");
            return PersistentLoadResolution::successful;
        }
    };
    folder.Write("home/files/saveData.dat", Copy(10, 9));
    Run([&](SaveSystem& system) {
        system.cloudDataStore = Cloud(Copy(20, 2));
        system.RegisterDataSource(std::make_shared<Throwing>());
    });
    ASSERT_EQ(recorder->Count("notableError"), 1u);
    // The error comes before the message of the load that followed it, so it is the first one
    // recorded.
    const auto& error = *recorder->messages.front().second;
    EXPECT_EQ(error.GetValue<std::string>("errorType"), "failedToLoadSave");
    EXPECT_EQ(error.GetValue<std::string>("errorDescription"), "coins out of range");
    EXPECT_TRUE(log.Has(LogType::Error, "[SaveSystem] Loading stopped because the source Throwing threw an exception"));
    // The coin source must end on the alternate too, whether or not it had already taken the 10
    // coins, or the sources would hold data from different copies.
    EXPECT_EQ(source->coins, 20);
}

TEST_F(SaveSystemTest, ASaveDuringALoadIsSkippedAndASourceThatThrowsWhileSavingAbandonsIt)
{
    // Starts as true, so the check below also fails if the answer is never called.
    bool savedDuringLoad = true;
    Run([&](SaveSystem&) {
        source->answer = [&](std::int64_t) {
            // This runs inside the load, while the "Loading Save" lock is set. Saving here could
            // write sources that are only partly loaded.
            savedDuringLoad = system->Save("manual");
            return PersistentLoadResolution::successful;
        };
    });
    EXPECT_FALSE(savedDuringLoad);
    EXPECT_TRUE(
        log.Has(LogType::Warning, "[SaveSystem] Skipping save because the save operation lock is set\nLoading Save"));
    // The lock must be gone after the load, or no later save would get through.
    EXPECT_FALSE(system->saveLock.Contains("Loading Save"));

    class Broken : public Base::Object, public IPersistentDataSource
    {
    public:
        void SaveData(PersistentData&) override { throw Base::InvalidStateError("half written"); }
        PersistentLoadResolution LoadData(PersistentData&) override { return PersistentLoadResolution::successful; }
    };
    system->RegisterDataSource(std::make_shared<Broken>());
    // The exception reaches the caller of Save. The sources are asked for their data before a
    // store is written, so no half-filled file appears.
    EXPECT_THROW(system->Save("manual"), Base::InvalidStateError);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(SaveSystemTest, TheSupportProfileForcesTheChoiceOnceWhenBothCopiesHoldData)
{
    class Profile : public ISaveSupportProfile
    {
    public:
        // An empty value stands for a property that is not set, and consuming the property empties
        // it. The cases use this to see whether the choice was used up.
        Base::Value value;
        Base::Value GetProperty(const HashedString& name) const override
        {
            return name == HashedString("saveBehaviour") ? value : Base::Value();
        }
        void ConsumeProperty(const HashedString&) override { value = Base::Value(); }
    };
    auto profile = std::make_shared<Profile>();
    // The link is shared by the whole process and the function keeps the profile alive, so the
    // test clears it at its end. Otherwise later tests would still see this profile.
    SaveSupportLink::Get().currentProfile = [profile] { return profile; };

    // The local copy has 10 coins and number 5. Cloud number 1 of the same lineage would lose to
    // it, so 20 coins show that the cloud was forced. With another lineage and device the resolver
    // would pick the cloud, so 10 coins show that the local copy was forced.
    const struct
    {
        const char* behaviour;
        std::optional<std::string> cloud;
        std::int64_t loaded;
        bool consumed;
    } cases[] = {
        {"preferCloudSource", Copy(20, 1), 20, true},
        {"preferLocalSource", Copy(20, 1, "other", "elsewhere"), 10, true},
        // An empty cloud copy leaves the choice to the resolver and the property for later.
        {"preferCloudSource", "{}", 10, false},
        {"preferLocalSource", std::nullopt, 10, false},
        {"clearSave", Copy(20, 1), 0, true},
        {"3", Copy(20, 1), 20, true},
    };
    for (const auto& test : cases)
    {
        profile->value = test.behaviour;
        // Written anew for each case, because EndRun saves over it with the coins of the case
        // before.
        folder.Write("home/files/saveData.dat", Copy(10, 5));
        Run([&](SaveSystem& system) { system.cloudDataStore = Cloud(test.cloud); });
        EXPECT_EQ(source->coins, test.loaded) << test.behaviour;
        EXPECT_EQ(profile->value.IsNone(), test.consumed) << test.behaviour;
        EndRun();
    }

    // A profile without the property has the default behaviour, logged by its name.
    profile->value = Base::Value();
    folder.Write("home/files/saveData.dat", Copy(10, 5));
    Run();
    EXPECT_EQ(source->coins, 10);
    EXPECT_TRUE(log.Has(LogType::Info, "[SaveSystem] The player's support profile has the save behaviour `default`"));
    EXPECT_FALSE(log.Has(LogType::Info, "`default_`"));
    SaveSupportLink::Get().currentProfile = nullptr;
}

TEST(DefaultDataResolver, ChoosesByFormatThenLineageThenNumber)
{
    // This test has no fixture, so it captures the log itself.
    VantorTesting::LogCapture log;
    const auto copy = [](std::int32_t format, std::int32_t number, const char* lineage, const char* device) {
        auto data = std::make_shared<PersistentData>();
        data->SetSaveFormat(format);
        data->SetSaveNumber(number);
        data->SetSaveGUID(lineage);
        data->SetDeviceGUID(device);
        return data;
    };
    // A higher format wins whatever the numbers: format 2 with number 1 beats format 1 with number
    // 9. For different lineages the device decides: the local copy wins on the same device and the
    // cloud copy on another, even with 1 against 9. Within one lineage the higher number wins, and
    // a tie goes to the local copy.
    const struct
    {
        std::shared_ptr<PersistentData> local;
        std::shared_ptr<PersistentData> cloud;
        const char* chosen;
    } cases[] = {
        {copy(0, 5, "a", "d"), copy(0, 5, "a", "d"), "local"},
        {copy(0, 5, "a", "d"), copy(0, 6, "a", "d"), "cloud"},
        {copy(0, 9, "a", "d"), copy(0, 6, "b", "d"), "local"},
        {copy(0, 9, "a", "d"), copy(0, 1, "b", "e"), "cloud"},
        {copy(1, 9, "a", "d"), copy(2, 1, "a", "d"), "cloud"},
        {copy(2, 1, "a", "d"), copy(1, 9, "b", "e"), "local"},
        {copy(0, 1, "a", "d"), nullptr, "local"},
        {nullptr, copy(0, 1, "a", "d"), "cloud"},
        {nullptr, nullptr, "none"},
    };
    DefaultDataResolver resolver;
    for (const auto& test : cases)
    {
        const auto chosen = resolver.PickDataToLoad(test.local, test.cloud);
        // The copies are told apart by pointer. Null is checked first, because in the last case a
        // null result would also equal the null local copy.
        const std::string name = !chosen ? "none" : chosen == test.local ? "local" : "cloud";
        EXPECT_EQ(name, test.chosen) << DefaultDataResolver::Summary("Local", test.local) << "\n"
                                     << DefaultDataResolver::Summary("Cloud", test.cloud);
    }
    EXPECT_TRUE(log.Has(LogType::Info, "[DefaultDataResolver] Neither local nor cloud save available"));
    EXPECT_TRUE(log.Has(LogType::Info, "Cloud Save\n- Empty"));
}

} // namespace
