#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Runtime
{
class WebTransfer;
}

namespace CorvaneEngine
{

class Downloader;

/// One file transfer of the download queue: a streamed GET into a file, run on a pool worker, which the main thread
/// watches through its flags and may stop at any moment.
///
/// The flags are shared between the worker and the main thread, and atomic. The stop flag is only ever set, so a
/// stop asked for before the worker began is kept.
class HttpDownload
{
public:
    using Callback = std::function<void()>;

    /// The bytes read and written at a time; each piece is one progress event.
    static constexpr std::size_t ChunkSize = 1024;

    /// The blocking transfer, on a pool worker. Exactly `totalLength` bytes must arrive: a shorter or longer body
    /// fails, and a longer one is cut off at that length. Calls `succCallback` or `failCallback` on the worker, or
    /// neither when stopped; then sets the finished flag. Progress goes to `downloader` when there is one.
    void Download(int resourceID, const std::string& url, const std::string& savePath, std::int64_t totalLength,
                  const Callback& succCallback, const Callback& failCallback,
                  const std::shared_ptr<Downloader>& downloader, int sleepTime);
    /// Sets the stop flag and wakes a transfer that waits for its server; any thread.
    void Close();

    bool IsStop() const { return m_isStop; }
    bool IsDone() const { return m_isDone; }
    bool IsFinished() const { return m_isFinished; }
    float Progress() const { return m_progress; }

private:
    bool Transfer(int resourceID, const std::string& url, const std::string& savePath, std::int64_t totalLength,
                  const std::shared_ptr<Downloader>& downloader, int sleepTime);

    std::atomic<bool> m_isStop = false;
    std::atomic<bool> m_isDone = false;
    std::atomic<bool> m_isFinished = false;
    std::atomic<float> m_progress = 0;

    std::mutex m_transferLock; // guards `m_transfer`
    Runtime::WebTransfer* m_transfer = nullptr;
};

} // namespace CorvaneEngine
