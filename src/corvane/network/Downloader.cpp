/*
 * Runs a queue of file downloads as a state machine stepped once a frame: `Execute` starts the
 * head of the waiting list when nothing is in flight, and a pool worker carries out the transfer.
 * The worker never touches the lists; its results return as actions queued for the main thread,
 * where `Succeeded` or `Failed` frees the place for the next file. One lock guards the singleton,
 * and another guards the progress buffer and the thread manager reference that workers share with
 * the main thread.
 */
#include "corvane/network/Downloader.h"

#include "corvane/core/Debugger.h"
#include "corvane/core/Facade.h"
#include "corvane/network/HttpDownload.h"
#include "corvane/timing/TaskManager.h"
#include "corvane/timing/ThreadManager.h"
#include "script/Reference.h"

#include <algorithm>

namespace CorvaneEngine
{

namespace
{

std::mutex& Locked()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<Downloader>& Singleton()
{
    static std::shared_ptr<Downloader> instance;
    return instance;
}

// Returns a copy of the pointer, so the queue outlives the caller's use of it even if `Destroy`
// empties the slot meanwhile. The mutex does not nest, so code that already holds it must use
// `Singleton` directly.
std::shared_ptr<Downloader> Current()
{
    const std::lock_guard guard(Locked());
    return Singleton();
}

} // namespace

std::shared_ptr<Downloader> Downloader::Instance()
{
    if (auto instance = Current())
        return instance;
    const std::lock_guard guard(Locked());
    // Checked again under the lock, because another thread may have made the instance since
    // `Current` released it.
    if (!Singleton())
    {
        Singleton() = std::make_shared<Downloader>();
        // No queue, no step: a frame without a queue has nothing to pump.
        TaskManager::SetDownloadPump([] {
            if (const auto downloader = Current())
                downloader->Execute();
        });
    }
    return Singleton();
}

void Downloader::Destroy()
{
    std::shared_ptr<Downloader> instance;
    {
        const std::lock_guard guard(Locked());
        // Only the exchange is done under the lock; the transfers are closed and the object
        // released outside it.
        instance = std::exchange(Singleton(), nullptr);
    }
    if (!instance)
        return;
    // Must come before the lists are cleared, since it finds the transfer to close through the
    // downloading list.
    instance->StopAll();
    instance->m_downloadingResource.clear();
    instance->m_needDownloadResource.clear();
    // What its worker queued meanwhile finds it dead and does nothing.
    instance->SetAlive(false);
}

void Downloader::AddDownloadResource(int resourceID, std::string url, std::string path, std::int64_t size)
{
    m_needDownloadResource.push_back(std::make_shared<HttpDownloadRequest>(
        HttpDownloadRequest{resourceID, std::move(url), std::move(path), nullptr, size, 0}));
}

void Downloader::StartDownload(int sleepTime)
{
    m_isDownloading = true;
    m_sleepTime = sleepTime;
}

void Downloader::StopAll()
{
    // The closed transfer stays in the downloading list, and `Execute` does not clear it out while
    // the queue is stopped. After a new `StartDownload` it still holds the place until its worker
    // has finished.
    m_isDownloading = false;
    for (const auto& request : m_downloadingResource)
        if (request->request)
            request->request->Close();
    m_needDownloadResource.clear();
}

void Downloader::Execute()
{
    if (!m_isDownloading)
        return;
    if (!m_downloadingResource.empty())
    {
        // A stopped transfer reports nothing, so this is how it leaves once its worker is done.
        std::erase_if(m_downloadingResource, [](const Request& request) {
            return request->request && request->request->IsFinished() && request->request->IsStop();
        });
        // Returns even when the list has just become empty, so the next file starts a frame later.
        return;
    }
    if (!m_needDownloadResource.empty())
        return StartHead();
    // Cleared before the event, so that a handler which adds files and calls `StartDownload` is
    // not overruled on return.
    m_isDownloading = false;
    Raise(LOADED_TYPE::COMPLETED, 0, std::nullopt);
}

void Downloader::StartHead()
{
    {
        const auto threads = Facade::SharedInstance()->ThreadManager();
        Debugger::Assert(threads != nullptr, "The download queue needs the thread manager");
        const std::lock_guard guard(m_queueLock);
        // Stored under the lock because `QueueWhileAlive` reads it on the worker's thread.
        m_mainThread = threads;
    }
    const Request request = m_needDownloadResource.front();
    m_needDownloadResource.pop_front();
    // Each attempt gets a new transfer object, so a retry does not inherit the state of the failed
    // one.
    request->request = std::make_shared<HttpDownload>();
    m_downloadingResource.push_back(request);

    const auto self = std::static_pointer_cast<Downloader>(shared_from_this());
    // The worker holds its own pointer to the transfer, as a retry replaces `request->request`.
    // Holding `self` keeps the queue in memory until the worker returns, even after `Destroy`.
    ThreadManager::RunAsync([self, request, sleepTime = m_sleepTime, download = request->request] {
        const std::weak_ptr<Downloader> owner = self;
        download->Download(
            request->recourdId, request->url, request->savePath, request->size,
            [owner, request] {
                if (const auto downloader = owner.lock())
                    downloader->QueueWhileAlive([request](Downloader& queue) { queue.Succeeded(request); });
            },
            [owner, request] {
                if (const auto downloader = owner.lock())
                    downloader->QueueWhileAlive([request](Downloader& queue) { queue.Failed(request); });
            },
            self, sleepTime);
    });
}

void Downloader::Succeeded(const Request& request)
{
    // Done before the stop check, so a stopped transfer frees its place too, and before the event,
    // so a handler no longer counts this file as downloading.
    Forget(request);
    // Stopped after it had stored the whole file: the caller asked to hear no more of it.
    if (request->request && request->request->IsStop())
        return;
    Raise(LOADED_TYPE::LOADED, request->recourdId, request->url);
}

void Downloader::Failed(const Request& request)
{
    Forget(request);
    if (request->request && request->request->IsStop())
        return;
    // The count goes 0, 1, 2, 3 over the failures, so a file is tried four times in all and the
    // fourth failure is reported.
    if (request->downloadRetryCount >= MAXIMUM_RETRY_COUNT_ON_PER_DOWNLOAD)
    {
        // A final failure halts the whole queue. The files still waiting keep their places, and a
        // later `StartDownload` goes on with them, without the failed one.
        m_isDownloading = false;
        Raise(LOADED_TYPE::FAILED, request->recourdId, std::string("download error"));
        return;
    }
    ++request->downloadRetryCount;
    // Put at the front, so the retry goes ahead of the other files.
    if (m_isDownloading)
        m_needDownloadResource.push_front(request);
}

void Downloader::Forget(const Request& request)
{
    // Compares pointers, so only this very request goes, not another for the same file; one
    // already gone is no error.
    std::erase(m_downloadingResource, request);
}

void Downloader::NotifyResourceDownloadProgress(int resourceID, std::int64_t len)
{
    NotifyResourceDownloadPieces(resourceID, std::vector<std::int64_t>{len});
}

void Downloader::NotifyResourceDownloadPieces(int resourceID, const std::vector<std::int64_t>& lengths)
{
    {
        const std::lock_guard guard(m_queueLock);
        for (const std::int64_t len : lengths)
            m_progress.emplace_back(resourceID, len);
        // An action already queued will carry these pieces as well: if 100 and 250 arrive before
        // it runs, one action raises two events.
        if (std::exchange(m_progressQueued, true))
            return;
    }
    // Queued behind what the worker queued before and ahead of what it queues after, so the order holds.
    if (!QueueWhileAlive([](Downloader& queue) { queue.RaiseProgress(); }))
    {
        // With nowhere to queue the action, the pieces are dropped and the flag is reset; left
        // set, it would keep later progress from ever being queued.
        const std::lock_guard guard(m_queueLock);
        m_progress.clear();
        m_progressQueued = false;
    }
}

void Downloader::RaiseProgress()
{
    {
        const std::lock_guard guard(m_queueLock);
        m_raising.clear();
        // Swapped out so that the handlers run without the lock: a worker can go on adding, and a
        // handler may itself report progress without a deadlock. The flag falls under the same
        // lock, so a piece arriving from here on queues a new action.
        m_raising.swap(m_progress);
        m_progressQueued = false;
    }
    for (const auto& [resourceID, len] : m_raising)
        if (IsAlive())
            Raise(LOADED_TYPE::PROCESS, resourceID, std::to_string(len));
}

bool Downloader::QueueWhileAlive(std::function<void(Downloader&)> action)
{
    std::shared_ptr<ThreadManager> threads;
    {
        const std::lock_guard guard(m_queueLock);
        threads = m_mainThread.lock();
    }
    if (!threads)
        return false;
    threads->QueueOnMainThread(
        [weak = std::weak_ptr<Downloader>(std::static_pointer_cast<Downloader>(shared_from_this())),
         action = std::move(action)] {
            // The locked pointer holds the queue for the length of the action. The alive check is
            // needed as well, since a running worker can keep a destroyed queue in memory.
            if (const auto queue = weak.lock(); queue && queue->IsAlive())
                action(*queue);
        });
    return true;
}

void Downloader::AddLoadedResourceHandler(const void* key, OnLoadedResourceHandler handler)
{
    m_loadedResourceHandler.Add(key, std::move(handler));
}

void Downloader::RemoveLoadedResourceHandler(const void* key)
{
    m_loadedResourceHandler.Remove(key);
}

void Downloader::AddLoadedResourceHandler(const Script::Function& handler)
{
    // The function's identity serves as the key, which is how the overload below finds the same
    // handler to remove.
    AddLoadedResourceHandler(handler.Identity(),
                             [handler](LOADED_TYPE type, int resourceID, const std::optional<std::string>& text) {
                                 handler.Call(type, resourceID, text);
                             });
}

void Downloader::RemoveLoadedResourceHandler(const Script::Function& handler)
{
    RemoveLoadedResourceHandler(handler.Identity());
}

void Downloader::Raise(LOADED_TYPE type, int resourceID, const std::optional<std::string>& text)
{
    m_loadedResourceHandler.Raise(type, resourceID, text);
}

std::string Downloader::Info() const
{
    return Debugger::Format("downloading_status={0}, needDownload count = {1}, downloading count = {2}",
                            {m_isDownloading, static_cast<std::int64_t>(m_needDownloadResource.size()),
                             static_cast<std::int64_t>(m_downloadingResource.size())});
}

} // namespace CorvaneEngine
