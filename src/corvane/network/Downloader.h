#pragma once

#include "base/Event.h"
#include "base/Object.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Script
{
class Function;
}

namespace CorvaneEngine
{

class HttpDownload;
class ThreadManager;

/// One queued file.
struct HttpDownloadRequest
{
    /// The caller's resource id, echoed in every event.
    int recourdId = 0;
    std::string url;
    std::string savePath;
    /// The transfer in flight, made when the file starts.
    std::shared_ptr<HttpDownload> request;
    /// The transfer succeeds only when exactly this many bytes arrive.
    std::int64_t size = 0;
    int downloadRetryCount = 0;
};

/// The process-wide queue of file downloads that Lua fills and starts, and that the task manager pumps once a frame.
/// Files go one at a time, each on a pool worker, with up to three retries; every event reaches the handlers on the
/// main thread, in the order the worker raised it, in a later frame.
///
/// Main thread only, but for `NotifyResourceDownloadProgress`. `Destroy` is safe while a transfer runs: the transfer
/// is stopped, and nothing it queued reaches the handlers afterwards.
class Downloader : public Base::Object
{
public:
    enum class LOADED_TYPE
    {
        UNKNOWN = 0,
        LOADED = 1,
        FAILED = 2,
        COMPLETED = 3,
        PROCESS = 4,
    };
    BOOST_DESCRIBE_NESTED_ENUM(LOADED_TYPE, UNKNOWN, LOADED, FAILED, COMPLETED, PROCESS)

    /// Type, resource id and text; the text is none for `COMPLETED`.
    using OnLoadedResourceHandler =
        std::function<void(LOADED_TYPE type, int resourceID, const std::optional<std::string>& text)>;

    static constexpr int MAXIMUM_RETRY_COUNT_ON_PER_DOWNLOAD = 3;

    /// Made on first use, with two empty lists, not running; the task manager pumps it from then on.
    static std::shared_ptr<Downloader> Instance();
    /// `StopAll`, both lists dropped, the singleton forgotten.
    static void Destroy();

    /// Queues a file; starts nothing.
    void AddDownloadResource(int resourceID, std::string url, std::string path, std::int64_t size);
    /// Runs the queue, with a pause of `sleepTime` milliseconds after each piece of the transfers started from now.
    void StartDownload(int sleepTime);
    /// Stops the queue and the transfer in flight, and empties the waiting queue. A stopped transfer reports nothing
    /// and is not retried.
    void StopAll();
    /// The per-frame step: starts the next file, or reports `COMPLETED` when none is left.
    void Execute();
    /// Queues a `PROCESS` event with the bytes written so far; any thread.
    void NotifyResourceDownloadProgress(int resourceID, std::int64_t len);
    /// The same for several pieces in a row, in one go; any thread.
    void NotifyResourceDownloadPieces(int resourceID, const std::vector<std::int64_t>& lengths);

    /// For scripts, which cannot hold a connection: the handler stays until its key is removed.
    void AddLoadedResourceHandler(const void* key, OnLoadedResourceHandler handler);
    void RemoveLoadedResourceHandler(const void* key);
    /// The same for a Lua function, which receives the type as its number; the same function removes it.
    void AddLoadedResourceHandler(const Script::Function& handler);
    void RemoveLoadedResourceHandler(const Script::Function& handler);

    /// "downloading_status=True, needDownload count = 2, downloading count = 1"
    std::string Info() const;

    bool IsDownloading() const { return m_isDownloading; }
    std::size_t WaitingCount() const { return m_needDownloadResource.size(); }
    std::size_t DownloadingCount() const { return m_downloadingResource.size(); }

private:
    using Request = std::shared_ptr<HttpDownloadRequest>;

    void StartHead();
    void Succeeded(const Request& request);
    void Failed(const Request& request);
    void Forget(const Request& request);
    void Raise(LOADED_TYPE type, int resourceID, const std::optional<std::string>& text);
    /// Queues an action for the main thread that runs only while this queue is the live one; false when there is no
    /// main thread to queue it on.
    bool QueueWhileAlive(std::function<void(Downloader&)> action);

    std::deque<Request> m_needDownloadResource;
    std::deque<Request> m_downloadingResource;
    bool m_isDownloading = false;
    int m_sleepTime = 0;
    Base::Event<LOADED_TYPE, int, const std::optional<std::string>&> m_loadedResourceHandler;

    void RaiseProgress();

    /// Where events go: the thread manager of the last file started.
    mutable std::mutex m_queueLock;
    std::weak_ptr<ThreadManager> m_mainThread;
    /// Progress waiting for the main thread, and whether an action to raise it is queued there. One action carries
    /// all that arrived before it runs, so a fast transfer costs the queue a few bytes a piece, not an action.
    std::vector<std::pair<int, std::int64_t>> m_progress;
    std::vector<std::pair<int, std::int64_t>> m_raising;
    bool m_progressQueued = false;
};

} // namespace CorvaneEngine
