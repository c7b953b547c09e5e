/*
 * Checks how a versioned data source picks the function for a save's format, passes the work
 * between versions and reports an unknown format to the save system. The format is written into
 * the local file before a run starts, so the functions are reached through the normal start-up
 * load. What they did shows in the noted calls, the loaded data and the save lock. The last tests
 * cover the scene singleton and the parsing of version numbers.
 */
#include "vantor/save/VersionedDataSource.h"

#include "vantor/save/SaveFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{

using namespace Vantor;

// Reads formats 1, 2 and 3; what each function answers is set per test, and every call is noted.
class Inventory : public VersionedDataSource
{
public:
    // A version without an entry here answers that it was successful.
    std::map<int, VersionedLoadResolution> answers;
    // Versions in this set are not declared at all, which makes their format unknown. It has to be
    // filled before the run.
    std::set<int> skip;
    std::vector<int> calls;

    void SaveData(PersistentData&) override {}

protected:
    void DeclareVersionedMethods(VersionedFunctionList& functions) override
    {
        for (const int version : {1, 2, 3})
            if (!skip.contains(version))
                functions.Add({version}, [this, version](PersistentData&) {
                    calls.push_back(version);
                    const auto answer = answers.find(version);
                    return answer == answers.end() ? VersionedLoadResolution::successful : answer->second;
                });
    }
};

class VersionedDataSourceTest : public SaveTesting::SaveFixture
{
protected:
    void RunWithFormat(std::int32_t format)
    {
        PersistentData data;
        data.SetSaveFormat(format);
        folder.Write("home/files/saveData.dat", Base::WriteJson(data.ToJson()));
        // Registered before the first frame, so the start-up load already reaches the inventory.
        Run([&](SaveSystem& system) { system.RegisterDataSource(inventory); });
    }

    std::shared_ptr<Inventory> inventory = std::make_shared<Inventory>();
};

TEST_F(VersionedDataSourceTest, AFunctionPassesTheWorkDownOrUpTheVersions)
{
    // Function 2 passes the work down and function 1 completes it. The loaded data keeps format 2,
    // the one it was stored with.
    inventory->answers = {{2, VersionedLoadResolution::callNextLowestFunction}};
    RunWithFormat(2);
    EXPECT_EQ(inventory->calls, (std::vector<int>{2, 1}));
    EXPECT_EQ(recorder->LastData("saveDataLoaded")->saveFormat(), 2);
    EXPECT_TRUE(system->Save("manual"));
}

TEST_F(VersionedDataSourceTest, PassingTheWorkPastTheHighestVersionIsSuccess)
{
    // There is no function above 3, so passing upwards means that nothing is left to do and the
    // load succeeds.
    inventory->answers = {{3, VersionedLoadResolution::callNextHighestFunction}};
    RunWithFormat(3);
    EXPECT_EQ(inventory->calls, (std::vector<int>{3}));
    EXPECT_EQ(recorder->LastData("saveDataLoaded")->saveFormat(), 3);
}

TEST_F(VersionedDataSourceTest, FunctionsThatHandTheWorkToEachOtherStopAsAnUnknownFormat)
{
    // 2 hands over to 1, and 1 hands back to 2. The load stops there instead of running function 2
    // again, which would never end.
    inventory->answers = {{2, VersionedLoadResolution::callNextLowestFunction},
                          {1, VersionedLoadResolution::callNextHighestFunction}};
    RunWithFormat(2);
    EXPECT_EQ(inventory->calls, (std::vector<int>{2, 1}));
    EXPECT_TRUE(system->saveLock.Contains("UnknownSaveFormat"));
    // Format 0 shows that an empty save was loaded in place of the one that could not be read.
    EXPECT_EQ(recorder->LastData("saveDataLoaded")->saveFormat(), 0);
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "hands the load of save format 2 back to a function already run"));
}

TEST_F(VersionedDataSourceTest, AnUnknownFormatLoadsAnEmptySaveAndSavesNoMore)
{
    // Functions 1 and 3 are still declared, but neither stands in for the missing 2.
    inventory->skip = {2};
    RunWithFormat(2);
    EXPECT_TRUE(inventory->calls.empty());
    EXPECT_TRUE(system->saveLock.Contains("UnknownSaveFormat"));
    EXPECT_EQ(recorder->LastData("saveDataLoaded")->saveFormat(), 0);
    const auto file = folder.Read("home/files/saveData.dat");
    EXPECT_FALSE(system->Save("manual"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Warning,
                        "[SaveSystem] Skipping save because the save operation lock is set\nUnknownSaveFormat"));
    // The lock protects the file: its save of format 2 must not be replaced by the empty one now
    // in memory.
    EXPECT_EQ(folder.Read("home/files/saveData.dat"), file);
}

TEST_F(VersionedDataSourceTest, UseAlternateReachesTheSaveSystem)
{
    // No cloud store is set, so there is no other copy and the alternate is an empty save.
    inventory->answers = {{1, VersionedLoadResolution::useAlternate}};
    RunWithFormat(1);
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "[SaveSystem] Loading an alternate save"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "[SaveSystem] Loading an empty save"));
    // The empty save has format 0, which no function reads.
    EXPECT_TRUE(system->saveLock.Contains("UnknownSaveFormat"));
}

class Progress : public VersionedDataSourceSingleton<Progress>
{
public:
    int loads = 0;
    void SaveData(PersistentData& data) override { data.SaveObject("level", 4); }

protected:
    void DeclareVersionedMethods(VersionedFunctionList& functions) override
    {
        // One function serves two versions, which gives two entries. Version 0 matches the format
        // of the empty save that a first run loads.
        functions.Add({0, "0.0.1"}, [this](PersistentData&) {
            ++loads;
            return VersionedLoadResolution::successful;
        });
    }
};

TEST_F(VersionedDataSourceTest, TheSceneSingletonJoinsTheSaveSystemInItsFirstFrame)
{
    Start();
    recorder.emplace();
    system = Add<SaveSystem>();
    // No other source is registered, so the system becomes ready only if the singleton has joined
    // it in time.
    const auto progress = Add<Progress>();
    Frames(4);
    ASSERT_EQ(system->systemStatus(), SystemStatus::ready);
    EXPECT_EQ(progress->versionedFunctionEntries().size(), 2u);
    EXPECT_EQ(progress->loads, 1);
    EXPECT_TRUE(system->Save("manual"));
    EXPECT_EQ(recorder->LastData("saveDataSaved")->LoadObject<int>("level"), 4);
}

TEST(VersionedMethodAttribute, ReadsTwoToFourNumbersOrAWholeNumber)
{
    EXPECT_EQ(VersionedMethodAttribute(3).version, (Version{3, 0}));
    EXPECT_EQ(VersionedMethodAttribute("3.0").version, (Version{3, 0}));
    EXPECT_EQ(VersionedMethodAttribute("1.2.3.4").version, (Version{1, 2, 3, 4}));
    // The number 3 is read as 3.0, but as text a single part is too few and throws.
    EXPECT_THROW(VersionedMethodAttribute("3"), Base::FormatError);
}

} // namespace
