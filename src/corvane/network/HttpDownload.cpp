/*
 * Streams one URL into a file on a worker thread while another thread may watch the flags or stop
 * the work. Download wraps Transfer: Transfer does the blocking part and answers true or false,
 * turning standard exceptions into false, and Download turns that answer into flags and at most
 * one callback. Close works from the other side: it raises the stop flag, then cancels whatever
 * transfer is registered under the lock. The running byte count feeds both the progress value and
 * the downloader's events.
 */
#include "corvane/network/HttpDownload.h"

#include "base/Files.h"
#include "base/ScopeExit.h"
#include "corvane/core/Debugger.h"
#include "corvane/network/Downloader.h"
#include "runtime/io/WebTransfer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace CorvaneEngine
{

namespace
{

// The fallback close, for a handle still owned when it goes out of scope, as on the early return
// for a stop before the request. unique_ptr never calls it with null.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Answers an open handle, never null, or throws with the system's reason. The buffer is set
// straight after opening because setvbuf is valid only before the first operation on the stream.
File OpenForWriting(const std::string& path)
{
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw Base::FileError("Cannot open " + path + " for writing: " + std::strerror(errno));
    // The pieces are small; the disk sees them in large writes.
    std::setvbuf(file.get(), nullptr, _IOFBF, 256 * 1024);
    return file;
}

void CloseLogged(File& file, const std::string& path)
{
    // Releasing first leaves the handle null, so the deleter cannot close the file again and a
    // second call does nothing.
    std::FILE* open = file.release();
    if (open && std::fclose(open) != 0)
        Debugger::LogError("Cannot close " + path + ": " + std::strerror(errno));
}

} // namespace

void HttpDownload::Download(int resourceID, const std::string& url, const std::string& savePath,
                            std::int64_t totalLength, const Callback& succCallback, const Callback& failCallback,
                            const std::shared_ptr<Downloader>& downloader, int sleepTime)
{
    // The finished flag is set last, whatever happened; a callback's error is the pool's to drop.
    const Base::ScopeExit finished([this] { m_isFinished = true; });
    m_progress = 0;
    // Set before a callback runs, so the callback already sees the outcome, while IsFinished still
    // answers false.
    m_isDone = Transfer(resourceID, url, savePath, totalLength, downloader, sleepTime) && !m_isStop;
    if (m_isStop)
        return;
    if (m_isDone)
    {
        if (succCallback)
            succCallback();
    }
    else if (failCallback)
        failCallback();
}

bool HttpDownload::Transfer(int resourceID, const std::string& url, const std::string& savePath,
                            std::int64_t totalLength, const std::shared_ptr<Downloader>& downloader, int sleepTime)
{
    File file;
    try
    {
        // A bare file name has an empty parent path, and then there is no folder to create.
        if (const auto folder = std::filesystem::path(savePath).parent_path(); !folder.empty())
            Base::CreateDirectories(folder.string());
        Base::DeleteFile(savePath);
        file = OpenForWriting(savePath);
        // No request is sent here: zero succeeds, a negative length fails, and the division by
        // totalLength below never meets zero.
        if (totalLength <= 0)
        {
            m_progress = 1;
            CloseLogged(file, savePath);
            return totalLength == 0;
        }

        Runtime::WebTransfer transfer(url);
        transfer.SetKeepAlive(false);
        transfer.SetHeader("Range", "bytes=0-");
        {
            // Close sets the flag before it takes this lock, so no stop is lost: either this check
            // sees the flag, or Close finds the registered pointer and cancels it.
            const std::lock_guard guard(m_transferLock);
            if (m_isStop)
                return false;
            m_transfer = &transfer;
        }
        // Declared after the transfer, this guard runs before the transfer is destroyed, so Close
        // can never reach a dead pointer.
        const Base::ScopeExit forget([this] {
            const std::lock_guard guard(m_transferLock);
            m_transfer = nullptr;
        });

        std::int64_t count = 0;
        // Without a pause, the progress of one arrival goes to the queue in one go: the same events, one lock.
        std::vector<std::int64_t> counts;
        const auto notify = [&] {
            if (downloader && !counts.empty())
                downloader->NotifyResourceDownloadPieces(resourceID, counts);
            counts.clear();
        };
        const auto write = [&](std::string_view bytes) {
            if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
                throw Base::FileError("Cannot write " + savePath + ": " + std::strerror(errno));
        };
        const bool paused = sleepTime >= 1;
        transfer.Run([&](std::string_view data) {
            if (m_isStop)
                return false;
            // A longer body is cut off at the expected length, and fails.
            const std::string_view usable =
                data.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(data.size()),
                                                                               totalLength - count)));
            // Without a pause the pieces lie side by side, and go to the file in one write.
            if (!paused)
                write(usable);
            // With 5000 bytes expected, a first arrival of 2500 gives pieces of 1024, 1024 and
            // 452, counts of 1024, 2048 and 2500, and a progress of 0.5.
            for (std::size_t at = 0; at < usable.size(); at += ChunkSize)
            {
                const std::string_view chunk = usable.substr(at, ChunkSize);
                if (paused)
                {
                    // One arrival may take many pauses, so a stop is looked for before each piece
                    // as well.
                    if (m_isStop)
                        return false;
                    write(chunk);
                }
                count += static_cast<std::int64_t>(chunk.size());
                m_progress = static_cast<float>(count) / static_cast<float>(totalLength);
                counts.push_back(count);
                if (paused)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(sleepTime));
                    notify();
                }
            }
            notify();
            // Checked after the usable part is written and reported: with 1000 bytes expected and
            // 1500 arriving, 1000 reach the file before the error.
            if (usable.size() < data.size())
                throw Runtime::WebError("The body is longer than the expected " + std::to_string(totalLength) +
                                        " bytes");
            return true;
        });
        // Closed before the answer, so that a success callback does not open the file while bytes
        // still wait in the buffer.
        CloseLogged(file, savePath);
        return count == totalLength;
    }
    catch (const std::exception& error)
    {
        // A stop ends the transfer with an error of its own, which is no failure to report.
        if (!m_isStop)
            Debugger::LogError("{0}: {1}", {url, std::string(error.what())});
        // The handle is null when the error came from making the folder or opening the file.
        if (file)
            CloseLogged(file, savePath);
        return false;
    }
}

void HttpDownload::Close()
{
    m_isStop = true;
    const std::lock_guard guard(m_transferLock);
    if (m_transfer)
        m_transfer->Cancel();
}

} // namespace CorvaneEngine
