#pragma once

#include "base/DateTime.h"
#include "base/Object.h"
#include "vantor/save/PersistentData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// A named copy of a save dictionary, kept as a JSON file under the persistent-data folder for a developer to look
/// at or go back to. A '/' in the name makes subfolders. The file holds "notes", "persistentData", "isLoaded" and
/// "isFavourited"; the name, path and date come from where the file lies and when it was written.
class SaveSnapshot : public Base::Object
{
public:
    /// An empty snapshot, loaded.
    SaveSnapshot() = default;

    /// The snapshot of a file, not yet read: its name is its path below `directory` without the extension.
    static std::shared_ptr<SaveSnapshot> CreateFromFile(const std::string& directory, const std::string& path);

    /// Reads the file once; a file that cannot be read or parsed is logged, and the snapshot counts as loaded.
    void Load();
    bool isLoaded() const { return m_isLoaded; }
    bool isFavourited() const { return m_isFavourited; }
    void SetFavourited(bool favourited) { m_isFavourited = favourited; }

    /// The file's text.
    std::string ToJson() const;

    std::string name;
    std::string notes;
    std::shared_ptr<PersistentData> persistentData;
    std::string path;
    /// The file's last write, device local time.
    Base::DateTime modifiedDate;

private:
    bool m_isLoaded = true;
    bool m_isFavourited = false;
};

/// Where snapshots live: "Vantor Save Snapshots/" in the persistent-data folder, one ".savesnapshot" file each.
class SaveSnapshotUtility
{
public:
    static constexpr std::string_view SAVE_SNAPSHOT_EXTENSION = ".savesnapshot";

    /// The persistent-data folder followed by "/Vantor Save Snapshots/".
    static std::string saveSnapshotDirectory();
    /// The folder, the name with every ':' as '-', and the extension.
    static std::string GetPathForSnapshot(const SaveSnapshot& snapshot);
    /// Writes the file whole (at `GetPathForSnapshot` without a path), creating its folder. Raises `FileError`.
    static void StoreSaveSnapshot(const SaveSnapshot& snapshot, const std::optional<std::string>& path = std::nullopt);
    /// Stores the snapshot, then, unless `maxLifespanHours` is 0, deletes every snapshot in the folder of the new file
    /// and below it that was last written `maxLifespanHours` or more ago.
    static void StoreAutomaticSaveSnapshot(const SaveSnapshot& snapshot, double maxLifespanHours);
    /// One unread snapshot per file in the snapshot folder and below it; none when the folder does not exist.
    static std::vector<std::shared_ptr<SaveSnapshot>> FindAllSaveSnapshots();
};

} // namespace Vantor
