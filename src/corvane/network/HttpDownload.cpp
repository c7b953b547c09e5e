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

namespace CorvaneEngine
{

namespace
{

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForWriting(const std::string& path)
{
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw Base::FileError("Cannot open " + path + " for writing: " + std::strerror(errno));
    return file;
}

void CloseLogged(File& file, const std::string& path)
{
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
        if (const auto folder = std::filesystem::path(savePath).parent_path(); !folder.empty())
            Base::CreateDirectories(folder.string());
        Base::DeleteFile(savePath);
        file = OpenForWriting(savePath);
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
            const std::lock_guard guard(m_transferLock);
            if (m_isStop)
                return false;
            m_transfer = &transfer;
        }
        const Base::ScopeExit forget([this] {
            const std::lock_guard guard(m_transferLock);
            m_transfer = nullptr;
        });

        std::int64_t count = 0;
        transfer.Run([&](std::string_view data) {
            for (std::size_t at = 0; at < data.size(); at += ChunkSize)
            {
                if (m_isStop)
                    return false;
                std::string_view chunk = data.substr(at, ChunkSize);
                // A longer body is cut off at the expected length, and fails.
                const bool tooLong = count + static_cast<std::int64_t>(chunk.size()) > totalLength;
                if (tooLong)
                    chunk = chunk.substr(0, static_cast<std::size_t>(totalLength - count));
                if (std::fwrite(chunk.data(), 1, chunk.size(), file.get()) != chunk.size())
                    throw Base::FileError("Cannot write " + savePath + ": " + std::strerror(errno));
                count += static_cast<std::int64_t>(chunk.size());
                m_progress = static_cast<float>(count) / static_cast<float>(totalLength);
                if (sleepTime >= 1)
                    std::this_thread::sleep_for(std::chrono::milliseconds(sleepTime));
                if (downloader && !chunk.empty())
                    downloader->NotifyResourceDownloadProgress(resourceID, count);
                if (tooLong)
                    throw Runtime::WebError("The body is longer than the expected " + std::to_string(totalLength) +
                                            " bytes");
            }
            return true;
        });
        CloseLogged(file, savePath);
        return count == totalLength;
    }
    catch (const std::exception& error)
    {
        // A stop ends the transfer with an error of its own, which is no failure to report.
        if (!m_isStop)
            Debugger::LogError("{0}: {1}", {url, std::string(error.what())});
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
