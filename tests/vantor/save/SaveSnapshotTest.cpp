/*
 * Checks that save snapshots can be written to the home folder, found again without being read,
 * loaded on demand and aged out. The first two tests call SaveSnapshotUtility directly and need no
 * save system. The third goes through Run and EndRun, where the snapshot comes as a side effect of
 * the save system loading a save with data in the editor. The results are checked in the files on
 * disk as well as in the returned objects.
 */
#include "vantor/save/SaveSnapshot.h"

#include "vantor/save/SaveFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace
{

using namespace Vantor;
namespace fs = std::filesystem;

class SaveSnapshotTest : public SaveTesting::SaveFixture
{
protected:
    std::string SnapshotFolder() const { return folder / "home/files/Vantor Save Snapshots"; }

    // A snapshot file written `hours` ago.
    std::string OldSnapshot(const std::string& relative, int hours)
    {
        // The age lies only in the modification time set next; neither the name nor the content
        // dates the file.
        auto path = folder.Write("home/files/Vantor Save Snapshots/" + relative, "{}");
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours));
        return path;
    }
};

TEST_F(SaveSnapshotTest, StoresNamedSnapshotsAndListsThemBack)
{
    Start();
    EXPECT_TRUE(SaveSnapshotUtility::FindAllSaveSnapshots().empty());

    SaveSnapshot snapshot;
    snapshot.name = "Boss fight/before: phase 2";
    snapshot.notes = "just before the dragon";
    snapshot.persistentData = std::make_shared<PersistentData>();
    snapshot.persistentData->SaveObject("coins", 12);
    snapshot.SetFavourited(true);
    SaveSnapshotUtility::StoreSaveSnapshot(snapshot);
    // The slash in the name makes a subfolder, while the colon becomes a dash. The name found
    // below comes back with the dash, not as it was given.
    EXPECT_TRUE(folder.Has("home/files/Vantor Save Snapshots/Boss fight/before- phase 2.savesnapshot"));

    const auto found = SaveSnapshotUtility::FindAllSaveSnapshots();
    ASSERT_EQ(found.size(), 1u);
    const auto& read = *found[0];
    EXPECT_EQ(read.name, "Boss fight/before- phase 2");
    EXPECT_FALSE(read.isLoaded());
    EXPECT_EQ(read.persistentData, nullptr);

    found[0]->Load();
    EXPECT_TRUE(read.isLoaded());
    EXPECT_TRUE(read.isFavourited());
    EXPECT_EQ(read.notes, "just before the dragon");
    EXPECT_EQ(read.persistentData->LoadObject<int>("coins"), 12);
    EXPECT_EQ(read.persistentData->saveGUID(), snapshot.persistentData->saveGUID());

    // Read once: a second load does not go back to the file.
    fs::remove(read.path);
    found[0]->Load();
    EXPECT_EQ(read.notes, "just before the dragon");

    // A file that cannot be parsed is logged and counts as loaded.
    folder.Write("home/files/Vantor Save Snapshots/broken.savesnapshot", "{\"notes\":");
    // The first snapshot's file was removed above, so the broken one is the only one found.
    const auto broken = SaveSnapshotUtility::FindAllSaveSnapshots();
    ASSERT_EQ(broken.size(), 1u);
    broken[0]->Load();
    EXPECT_TRUE(broken[0]->isLoaded());
    EXPECT_FALSE(log.Lines(Runtime::LogType::Error).empty());
}

TEST_F(SaveSnapshotTest, AutomaticSnapshotsAgeOutOfTheirOwnFolderOnly)
{
    Start();
    // 336 hours is the limit passed below: this file has reached it, while the one at 335 is still
    // an hour short.
    const auto old = OldSnapshot("AutoSave/Game Loaded/old.savesnapshot", 336);
    const auto young = OldSnapshot("AutoSave/Game Loaded/young.savesnapshot", 335);
    const auto elsewhere = OldSnapshot("Mine/keep.savesnapshot", 1000);
    // The engine's clock started before the files were dated; a second of play puts it past them.
    application->RunFrame(1);

    SaveSnapshot snapshot;
    snapshot.name = "AutoSave/Game Loaded/kept";
    // A limit of 0 hours removes nothing, rather than everything.
    SaveSnapshotUtility::StoreAutomaticSaveSnapshot(snapshot, 0);
    EXPECT_TRUE(fs::exists(old));

    // The sweep covers the folder of the snapshot being stored, so the file under "Mine" stays
    // despite its 1000 hours.
    SaveSnapshotUtility::StoreAutomaticSaveSnapshot(snapshot, 336);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(elsewhere));
    EXPECT_TRUE(folder.Has("home/files/Vantor Save Snapshots/AutoSave/Game Loaded/kept.savesnapshot"));
}

TEST_F(SaveSnapshotTest, TheEditorSnapshotsEachGoodLoadAndAFailedSnapshotFailsNothing)
{
    Runtime::ApplicationSettings editor;
    editor.platform = Runtime::PlatformKind::Editor;
    Run({}, editor);
    EXPECT_EQ(system->localSaveFileName(), "editorSaveData.dat");
    // An empty save is no good load, so nothing was written yet.
    EXPECT_FALSE(fs::exists(SnapshotFolder()));
    // EndRun saves these 3 coins, which gives the next run a save with data to load and so a
    // snapshot to write.
    source->coins = 3;
    EndRun();

    Run({}, editor);
    ASSERT_EQ(source->coins, 3);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SnapshotFolder() + "/AutoSave/Game Loaded"))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].find(':'), std::string::npos);
    // The extension with its dot is 13 characters long.
    EXPECT_EQ(names[0].substr(names[0].size() - 13), ".savesnapshot");
    EndRun();

    // A file where the snapshot folder should be: the snapshot fails, the load stands.
    fs::remove_all(SnapshotFolder());
    folder.Write("home/files/Vantor Save Snapshots", "in the way");
    Run({}, editor);
    EXPECT_EQ(source->coins, 3);
    EXPECT_EQ(recorder->Count("saveDataLoaded"), 1u);
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "[SaveSystem] The snapshot of the loaded save could not be written"));
}

} // namespace
