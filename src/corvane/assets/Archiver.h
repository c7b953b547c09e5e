#pragma once

#include "base/Object.h"
#include "corvane/timing/ThreadManager.h"
#include "runtime/routines/Routine.h"
#include "script/Reference.h"

#include <boost/describe/enum.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace CorvaneEngine
{

/// The first-run extraction: fills the writable data folder from the packaged content. It copies the packaged
/// resource list ("assets.txt") in as "assets.tmp", extracts each archive that the packaged "zipassets.txt" names,
/// one after another on a pool worker, then splits the list into "update.txt" (entries of level "0") and
/// "need_update.txt", writes "version.txt" and "res_version.txt", and last of all "assets.txt", the marker of a
/// finished extraction.
///
/// Progress reaches the handlers on the main thread: `LOADED` when an archive is taken up, `UNZIP` for each entry
/// done, and one `COMPLETED` at the end. An extraction that fails (an unreadable packaged file, a bad archive, a
/// name that would leave the data folder, a failed write) logs an error and reports nothing more; "assets.txt" is
/// then not written, so the next start wipes the folder and extracts again. An entry that inflates past the size it
/// declares fails the extraction, named in the error. When the application quits, the worker stops before its next
/// entry, and the next start extracts again too. A data folder that is or holds the packaged content is never wiped
/// (see `DataFolder`).
///
/// One instance per process. Handlers may be added and removed from any thread; the rest is main thread only.
class Archiver : public Base::Object, public IRoutine
{
public:
    enum class EXTRACT_TYPE
    {
        UNKNOWN = 0,
        BEGAN = 1,
        LOADED = 2,
        UNZIP = 3,
        COMPLETED = 4,
    };
    BOOST_DESCRIBE_NESTED_ENUM(EXTRACT_TYPE, UNKNOWN, BEGAN, LOADED, UNZIP, COMPLETED)

    /// (type, resourceID, text, size): for `LOADED` the archives taken up so far, the archive's name and the number
    /// of archives; for `UNZIP` the entries of the archive done so far, its name and its number of entries; for
    /// `COMPLETED` 0, none and 0.
    using OnExtractResourceHandler = std::function<void(EXTRACT_TYPE, int, std::optional<std::string>, int)>;

    /// Created on first use.
    static std::shared_ptr<Archiver> Instance();
    /// Forgets the instance; an extraction under way goes on.
    static void Destroy();

    /// Adds a handler under a key, which removes it again: the owner, or a script's function.
    void AddExtractResourceHandler(const void* key, OnExtractResourceHandler handler);
    /// Removes the handler added last under the key.
    void RemoveExtractResourceHandler(const void* key);
    /// The scripts' forms: the same function that added a handler removes it.
    void AddExtractResourceHandler(const Script::Function& handler);
    void RemoveExtractResourceHandler(const Script::Function& handler);

    /// `COMPLETED` at once, inside this call, when the data folder holds "assets.txt" or `Environment::DEBUG_MODE`
    /// is on; otherwise starts `Work` on the thread manager.
    void CheckExtractResource();

    /// The whole extraction: wipes and recreates the data folder, copies the resource list, then `UnzipData`.
    Runtime::Routine Work() override;
    /// Reads the archive list and starts on its first archive.
    Runtime::Routine UnzipData();
    /// `Work` and `UnzipData` as scripts take them, to start with the thread manager's `DoWork`.
    std::shared_ptr<ScriptRoutine> ScriptWork() { return std::make_shared<ScriptRoutine>(Work()); }
    std::shared_ptr<ScriptRoutine> ScriptUnzipData() { return std::make_shared<ScriptRoutine>(UnzipData()); }

private:
    // Where a packaged archive lies: its file in a folder package; in a zip package, the package's file, the
    // archive's entry in it, and where the worker copies it to read it from the disk.
    struct ArchiveSource
    {
        std::string path;
        std::string package;
        std::string entry;
        std::string copy;
    };

    std::shared_ptr<Archiver> Self();
    Runtime::Routine DownloadNextFile();
    void FinishDownload(const std::string& fileName, ArchiveSource source, const std::string& targetDirectory);
    static void ExtractZip(std::shared_ptr<Archiver> self, std::shared_ptr<ThreadManager> threads, std::string fileName,
                           ArchiveSource source, std::string targetDirectory, std::stop_token stop);
    void FinishExtractZip(const std::string& fileName);
    void EndDownload();
    void Fail(const std::string& why);
    void Raise(EXTRACT_TYPE type, int resourceID, std::optional<std::string> text, int size);

    static std::shared_ptr<ThreadManager> Threads();

    static inline std::shared_ptr<Archiver> m_instance;
    static inline std::mutex m_locked;

    std::deque<std::string> downLoadFileList;
    int totalFileCount = 0;
    // Never reset: it counts on across extractions in one process.
    int downloadFileIndex = 0;

    std::mutex m_handlersLock;
    std::vector<std::pair<const void*, OnExtractResourceHandler>> m_extractResourceHandler;
};

} // namespace CorvaneEngine
