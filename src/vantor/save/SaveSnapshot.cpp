/*
 * Writes save snapshots as JSON files, finds them again and clears out old ones. A snapshot's name
 * decides its path when it is stored, and its path gives back the name when it is found. Finding
 * reads only names and dates; the contents stay on disk until `Load` is called on a snapshot.
 * Storing an automatic snapshot also prunes by the files' write times, compared in local time.
 */
#include "vantor/save/SaveSnapshot.h"

#include "base/Files.h"
#include "base/Json.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "vantor/serialization/JsonSerializer.h"
#include "vantor/time/DateTimeTools.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace Vantor
{

namespace
{

namespace fs = std::filesystem;

Base::DateTime LocalDateOf(fs::file_time_type time)
{
    // The file clock's epoch depends on the standard library, so the time moves to the system
    // clock before Unix ticks are counted.
    const auto system = std::chrono::file_clock::to_sys(time);
    const auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(system.time_since_epoch()).count() * 10;
    return DateTimeTools::ToLocalTime({Base::DateTime::UnixEpochTicks + ticks, Base::DateTimeKind::Utc});
}

bool IsSnapshotFile(const fs::directory_entry& entry)
{
    // With an error code the check does not throw: an entry whose type cannot be read counts as no
    // snapshot.
    std::error_code error;
    return entry.is_regular_file(error) && entry.path().extension() == SaveSnapshotUtility::SAVE_SNAPSHOT_EXTENSION;
}

// "%20" and the like, as a relative URI writes them.
std::string UnescapeUri(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        // An escape needs two hex digits after the '%': "%41" gives 4 * 16 + 1 = 65, 'A', while
        // "100%" or "%zz" is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0)
        {
            result += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        }
        else
            result += text[i];
    }
    return result;
}

} // namespace

std::shared_ptr<SaveSnapshot> SaveSnapshot::CreateFromFile(const std::string& directory, const std::string& path)
{
    auto snapshot = std::make_shared<SaveSnapshot>();
    // Worked out from the text of the two paths, without touching the disk. Only the last
    // extension goes, so "Tests/a.b.savesnapshot" gives "Tests/a.b".
    auto relative = fs::path(path).lexically_relative(directory).replace_extension().generic_string();
    snapshot->name = UnescapeUri(relative);
    snapshot->path = path;
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    // When the write time cannot be read, the date keeps its default and the snapshot is still
    // returned.
    if (!error)
        snapshot->modifiedDate = LocalDateOf(written);
    snapshot->m_isLoaded = false;
    return snapshot;
}

void SaveSnapshot::Load()
{
    if (m_isLoaded)
        return;
    // Set before the read, so a file that fails is not tried again by a later call.
    m_isLoaded = true;
    try
    {
        const auto tree = JsonSerializer::Parse(Base::ReadFile(path));
        const auto* object = tree.if_object();
        if (!object)
            throw Base::FormatError("A snapshot is one JSON object");
        // A member that is missing or of another type leaves its field as it was. Fields are
        // filled in turn, so those read before an exception keep their new values.
        if (const auto* member = object->if_contains("notes"); member && member->is_string())
            notes = std::string(member->get_string());
        if (const auto* member = object->if_contains("persistentData"); member && member->is_object())
            persistentData = PersistentData::FromJson(*member);
        if (const auto* member = object->if_contains("isFavourited"); member && member->is_bool())
            m_isFavourited = member->get_bool();
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[SaveSnapshot] " + path + ": " + error.what());
    }
}

std::string SaveSnapshot::ToJson() const
{
    boost::json::object object;
    object["notes"] = notes;
    // Null stands for no data; `Load` skips it because it is not an object.
    object["persistentData"] = persistentData ? persistentData->ToJson() : boost::json::value(nullptr);
    object["isLoaded"] = m_isLoaded;
    object["isFavourited"] = m_isFavourited;
    return Base::WriteJson(object, Base::JsonStyle::Indented(2));
}

std::string SaveSnapshotUtility::saveSnapshotDirectory()
{
    return Runtime::Application::Current().PersistentDataPath() + "/Vantor Save Snapshots/";
}

std::string SaveSnapshotUtility::GetPathForSnapshot(const SaveSnapshot& snapshot)
{
    std::string name = snapshot.name;
    // Windows allows no ':' in file names: a time 10:20:30 in the name becomes 10-20-30, and keeps
    // the dashes when the file is found again. A '/' stays and makes a subfolder.
    std::replace(name.begin(), name.end(), ':', '-');
    return saveSnapshotDirectory() + name + std::string(SAVE_SNAPSHOT_EXTENSION);
}

void SaveSnapshotUtility::StoreSaveSnapshot(const SaveSnapshot& snapshot, const std::optional<std::string>& path)
{
    Base::WriteFileAtomically(path ? *path : GetPathForSnapshot(snapshot), snapshot.ToJson());
}

void SaveSnapshotUtility::StoreAutomaticSaveSnapshot(const SaveSnapshot& snapshot, double maxLifespanHours)
{
    const auto path = GetPathForSnapshot(snapshot);
    StoreSaveSnapshot(snapshot, path);
    if (maxLifespanHours == 0)
        return;
    // The pruned folder follows from the name: "AutoSave/Game Loaded/x" clears only below
    // "AutoSave/Game Loaded", but a name without '/' reaches the whole snapshot folder.
    const auto folder = fs::path(path).parent_path();
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return;
    const auto now = DateTimeTools::LocalNow();
    const auto lifespan = Base::TimeSpan{static_cast<std::int64_t>(maxLifespanHours * Base::TimeSpan::TicksPerHour)};
    // Paths are gathered first and deleted after the walk, so the folder does not change under the
    // iterator.
    std::vector<std::string> old;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (IsSnapshotFile(entry) && now - LocalDateOf(entry.last_write_time()) >= lifespan)
            old.push_back(entry.path().string());
    for (const auto& file : old)
        Base::DeleteFile(file);
}

std::vector<std::shared_ptr<SaveSnapshot>> SaveSnapshotUtility::FindAllSaveSnapshots()
{
    std::vector<std::shared_ptr<SaveSnapshot>> snapshots;
    const auto directory = saveSnapshotDirectory();
    std::error_code error;
    if (!fs::is_directory(directory, error))
        return snapshots;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        if (IsSnapshotFile(entry))
            snapshots.push_back(SaveSnapshot::CreateFromFile(directory, entry.path().string()));
    // Directory iteration has no specified order; sorting by path makes the result repeatable.
    std::sort(snapshots.begin(), snapshots.end(), [](const auto& a, const auto& b) { return a->path < b->path; });
    return snapshots;
}

} // namespace Vantor
