#pragma once

#include "base/Object.h"
#include "corvane/timing/ThreadManager.h"
#include "corvane/update/ResourceList.h"
#include "runtime/routines/Routine.h"
#include "runtime/scene/Component.h"
#include "script/Reference.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CorvaneEngine
{

/// The hot update: brings the resources in the data folder up to the version that the version server publishes,
/// level by level, while the game runs. The scripts drive it from start to end: `Init`, the version check
/// (`IECheckResVersionCode`, a routine that the caller runs), `GetNeedDownloadInfo`, then `Start`, `Pause`,
/// `Continue` and `Stop` of a download run, followed through the download handlers and `DownloadToString`.
///
/// The check replaces the need list ("need_update.txt") with the server's entries that the data folder does not hold
/// in the listed form; a run fetches the need entries up to a level, one file at a time in level order, checks each
/// against its MD5, puts it in place by one rename and only then lists it in "update.txt". A run cut short at any
/// point (a failed request or write, `Stop`, a killed process) therefore never lists a file that is not whole, and
/// the next run fetches what is missing.
///
/// Results and download events are queued on the thread manager's main-thread queue and reach the handlers in a later
/// frame, never inside the call that raised them. Main thread only, but for `Instance`.
class Updater : public Base::Object
{
public:
    /// The results of a version check. `UNKNOWN`, `NO_NET` and `CHECK_VERSION_RSP_ERROR` are never raised.
    enum class UPDATE_TYPE
    {
        UNKNOWN = 0,
        NO_NET = 1,
        CHECK_SERVER_VERSION_ERROR = 2,
        CHECK_VERSION_RSP_ERROR = 3,
        NEED_UPDATE_APK = 4,
        DOWNLOAD_ASSETS_ERROR = 5,
        ASSETS_FORMAT_ERROR = 6,
        CHECK_END = 7,
    };
    BOOST_DESCRIBE_NESTED_ENUM(UPDATE_TYPE, UNKNOWN, NO_NET, CHECK_SERVER_VERSION_ERROR, CHECK_VERSION_RSP_ERROR,
                               NEED_UPDATE_APK, DOWNLOAD_ASSETS_ERROR, ASSETS_FORMAT_ERROR, CHECK_END)

    enum class DOWNLOAD_EVENT
    {
        UNKNOWN = 0,
        START = 1,
        PROGRESS = 2,
        ERROR = 3,
        END = 4,
    };
    BOOST_DESCRIBE_NESTED_ENUM(DOWNLOAD_EVENT, UNKNOWN, START, PROGRESS, ERROR, END)

    /// One result of a version check: its type and a text (the package's address for `NEED_UPDATE_APK`).
    using OnUpdateEventHandler = std::function<void(UPDATE_TYPE type, const std::string& text)>;
    /// One download event, with `downloadedSize` and `totalNeedDownloadSize` as they stood when it happened.
    using OnDownloadEventHandler = std::function<void(DOWNLOAD_EVENT type, std::int64_t size, std::int64_t totalSize)>;

    /// A check or a download routine handed to a script, which starts it with the thread manager's `DoWork`.
    class Routine : public ScriptRoutine
    {
    public:
        using ScriptRoutine::ScriptRoutine;
    };

    /// Created on first use.
    static std::shared_ptr<Updater> Instance();
    /// Forgets the instance; a download run under way goes on.
    static void Destroy();

    /// The version server's reply, read without acting on it.
    struct VersionReply
    {
        enum class Kind
        {
            /// Fewer than three parts, or a version or version number that is no decimal number.
            Malformed,
            /// Exactly four parts: a new application package is needed.
            NewPackage,
            /// Three parts, or five and more: the resource version that the server publishes.
            Resources,
        };
        Kind kind = Kind::Malformed;
        /// For `Resources`: the server's resource version and the application's version number.
        int resVersion = 0;
        int major = 0;
        /// The resource server's address for `Resources`, the package's for `NewPackage`.
        std::string address;

        bool operator==(const VersionReply&) const = default;
    };
    /// The body trimmed and split at '|'.
    static VersionReply ReadVersionReply(std::string_view body);

    /// Loads the local state from the version record and "res_version.txt". Must come before anything that saves.
    void Init();

    /// The version check, for the caller to start on a component of its choice; it ends with exactly one result.
    Runtime::Routine IECheckResVersionCode(OnUpdateEventHandler handler);
    /// The scripts' form, which `ThreadManager:DoWork` starts.
    std::shared_ptr<Routine> IECheckResVersionCode(const Script::Function& handler);

    /// "count|bytes" of the files that a run up to `lvl` would fetch: "0|0" when nothing is needed.
    std::string GetNeedDownloadInfo(int lvl);

    /// Stops any run, selects the files up to `lvl` and starts the download routine on the thread manager.
    void Start(int lvl);
    /// Stops the run at once; the file in flight is dropped, nothing is queued.
    void Stop();
    /// A running run waits before its next file; the file in flight completes first.
    void Pause();
    void Continue();
    /// "run_status|downloadIndex|files|downloadedSize|totalNeedDownloadSize".
    std::string DownloadToString() const;

    /// For the host, under a key that removes it again; for scripts, the same function removes it.
    void AddDownloadResourceHandler(const void* key, OnDownloadEventHandler handler);
    void RemoveDownloadResourceHandler(const void* key);
    void AddDownloadResourceHandler(const Script::Function& handler);
    void RemoveDownloadResourceHandler(const Script::Function& handler);

    void InitDownload();
    void PrepareDownloadNeedUpdateAssets(int lvl);
    /// The download routine, which nobody runs but `Start`.
    Runtime::Routine IEDownloadAssets();
    std::shared_ptr<Routine> ScriptDownloadAssets() { return std::make_shared<Routine>(IEDownloadAssets()); }

    /// Drops the entries already stored from the need list and rewrites both lists. Raises `FileError`.
    void ReindexCacheFiles();

    /// The list files and the tables. A line of a local list that is no entry is skipped with a warning. Raise
    /// `FileError`.
    void LoadNeedUpdateAssetsList();
    void SaveNeedUpdateList();
    void LoadUpdatedAssetsList();
    void SaveUpdatedAssetsList();
    void RemoveOptUpdateAssetsFile();
    void RemoveNeedUpdateAssetsFile();

    /// Writes "version.txt" and "res_version.txt"; a failure is logged, as the version record's own save does.
    void SaveVersionFile();

    int local_res_version = 0;
    int local_app_version = 0;
    /// The highest level recorded as complete; -1 means none yet.
    int downloaded_lvl = 0;
    /// "res_version.txt" in the data folder; empty until `Init`.
    std::string local_version_path;
    // Bytes add up in 64 bits, so that a large update cannot wrap them.
    std::int64_t downloadedSize = 0;
    std::int64_t totalNeedDownloadSize = 0;
    int downloadIndex = 0;
    /// 0 idle, 1 running, 2 paused.
    int run_status = 0;

    /// What the tables and the run hold, for the host's tests.
    const ResourceList::Entries& UpdatedTable() const { return updatedTable; }
    const ResourceList::Entries& NeedUpdateTable() const { return needUpdateTable; }
    const std::vector<FileAssetInfo>& DownloadFiles() const { return downloadFiles; }
    const std::string& ServerResUrl() const { return server_res_url; }

private:
    Updater() = default;

    std::shared_ptr<Updater> Self();
    static std::shared_ptr<ThreadManager> Threads();

    /// The check's steps after the version request: each answers the one result to report.
    std::pair<UPDATE_TYPE, std::string> TakeVersionReply(const std::string& body, bool& listNeeded, int& serverVersion);
    std::pair<UPDATE_TYPE, std::string> TakeServerList(const std::string& body, int serverVersion);
    /// `SaveVersionFile`, raising `FileError` instead of logging.
    void WriteVersionFiles();
    /// Records a completed level. Raises `FileError`.
    void ChangeDownloadLvl(int lvl);
    /// Stores one checked file and lists it. Raises `FileError`.
    void StoreFile(const FileAssetInfo& file, const std::string& body);
    /// The entries of the need table up to `lvl` that the updated table does not hold with their md5.
    std::vector<FileAssetInfo> SelectNeeded(int lvl) const;

    void QueueResult(const OnUpdateEventHandler& handler, UPDATE_TYPE type, std::string text);
    void QueueDownloadEvent(DOWNLOAD_EVENT type);
    void RaiseDownloadEvent(DOWNLOAD_EVENT type, std::int64_t size, std::int64_t total);

    std::string ListPath(const char* name) const;

    static inline std::shared_ptr<Updater> m_instance;
    static inline std::mutex m_locked;

    ResourceList::Entries updatedTable;
    ResourceList::Entries needUpdateTable;
    std::string server_res_url;
    std::vector<FileAssetInfo> downloadFiles;
    /// The highest level of the selected need entries that were stored already; -1 for none.
    int m_storedLevel = -1;
    Runtime::RoutineHandle downloadEnumerator;
    bool m_hasDownloadEnumerator = false;
    std::vector<std::pair<const void*, OnDownloadEventHandler>> m_downloadEventHandler;
};

} // namespace CorvaneEngine
