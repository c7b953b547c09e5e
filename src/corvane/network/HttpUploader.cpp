/*
 * Sends a file as a multipart form whose body is produced piece by piece on demand. Upload is the
 * outer shell that turns a standard exception into a log line and the failure callback; Send
 * measures the file, fixes the body's length up front and supplies the bytes through a callback
 * that moves from head to file to tail. Running transfers are registered in one process-wide set,
 * which StopRunning walks under its lock. The public fields must be filled in before Upload,
 * because Send reads them directly.
 */
#include "corvane/network/HttpUploader.h"

#include "base/DateTime.h"
#include "base/ScopeExit.h"
#include "base/Text.h"
#include "corvane/core/Debugger.h"
#include "runtime/Application.h"
#include "runtime/io/WebTransfer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <vector>

namespace CorvaneEngine
{

namespace
{

constexpr std::size_t fileChunkSize = 4096;
constexpr std::string_view crlf = "\r\n";

// Between two quotation marks in a part's header, only these could break out.
std::string Quoted(std::string_view name)
{
    // The result includes the outer quotation marks: a"b becomes "a%22b".
    std::string quoted = "\"";
    for (const char c : name)
        switch (c)
        {
        case '"':
            quoted += "%22";
            break;
        case '\r':
            quoted += "%0D";
            break;
        case '\n':
            quoted += "%0A";
            break;
        // A percent sign passes unchanged, so a name that already holds %22 keeps it as it is.
        default:
            quoted += c;
        }
    return quoted + '"';
}

// A microsecond is worth 10 ticks, so a clock 1.5 ms past the Unix epoch gives UnixEpochTicks +
// 15000.
std::int64_t NowTicks()
{
    const auto now = Runtime::Application::Exists() ? Runtime::Application::Current().GetClock().Now()
                                                    : std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    return Base::DateTime::UnixEpochTicks + sinceEpoch * 10;
}

/// The transfers under way, for `StopRunning`.
struct Running
{
    // Guards the set and also the life of what it points to: a transfer must take this lock to
    // leave the set, so it cannot be destroyed while StopRunning cancels it.
    std::mutex lock;
    std::set<Runtime::WebTransfer*> transfers;

    static Running& Shared()
    {
        static Running running;
        return running;
    }
};

} // namespace

void HttpUploader::StopRunning()
{
    Running& running = Running::Shared();
    const std::lock_guard guard(running.lock);
    for (Runtime::WebTransfer* transfer : running.transfers)
        transfer->Cancel();
}

// Fixed for the object's life, since the header, each part and the tail must carry the same
// boundary.
HttpUploader::HttpUploader() : m_boundary(fmt::format("----------{:x}", NowTicks())) {}

void HttpUploader::Upload(const OnHttpResponseHandler& succCallback, const OnHttpResponseHandler& failCallback)
{
    try
    {
        Send(succCallback);
    }
    catch (const std::exception& error)
    {
        Debugger::LogError("{0}:{1}", {url, std::string(error.what())});
        if (failCallback)
            failCallback(error.what());
    }
}

void HttpUploader::Send(const OnHttpResponseHandler& succCallback)
{
    std::ifstream file(fileNamePath, std::ios::binary);
    if (!file)
        throw Base::FileError("Cannot open " + fileNamePath + ": " + std::strerror(errno));
    // The length is settled here: bytes added to the file later are not sent, and a file that
    // shrinks fails at the read below.
    file.seekg(0, std::ios::end);
    const auto fileLength = static_cast<std::uint64_t>(file.tellg());
    file.seekg(0);

    std::string head;
    // "a|1|b|2" yields two parts; "a|1|b" splits into three pieces and yields none.
    if (const auto parts = Base::Split(postParams, '|'); parts.size() >= 2 && parts.size() % 2 == 0)
        for (std::size_t i = 0; i < parts.size(); i += 2)
            head += fmt::format("{0}--{1}{0}Content-Disposition: form-data; name={2}{0}{0}{3}{0}", crlf, m_boundary,
                                Quoted(parts[i]), parts[i + 1]);
    head += fmt::format("--{1}{0}Content-Disposition: form-data; name={2}; filename={3}{0}Content-Type: "
                        "application/octet-stream{0}{0}",
                        crlf, m_boundary, Quoted("file"), Quoted(saveName));
    // The leading line break belongs to the closing boundary, not to the file's content.
    const std::string tail = fmt::format("{0}--{1}--{0}", crlf, m_boundary);

    Runtime::WebTransfer transfer(url);
    transfer.SetTimeout(std::chrono::milliseconds(TimeoutMilliseconds));
    transfer.SetHeader("Content-Type", "multipart/form-data; boundary=" + m_boundary);

    // The head, the file in pieces of 4096 bytes, then the tail; only the file's piece is read from disk.
    std::size_t sent = 0;
    std::uint64_t fileSent = 0;
    std::string piece;
    std::size_t pieceAt = 0;
    // Each call hands out at most what is left of the current piece and fetches the next one when
    // that is used up. The pieces must add up to the declared length: a head of 300 bytes, a file
    // of 5000 and a tail of 60 come as 300, 4096, 904 and 60, after which the answer is 0.
    transfer.SetBody(head.size() + fileLength + tail.size(), [&](char* buffer, std::size_t size) -> std::size_t {
        if (pieceAt == piece.size())
        {
            piece.clear();
            pieceAt = 0;
            // The head always holds the file's part header, so it is never empty. An empty file
            // goes straight from here to the tail.
            if (sent == 0)
                piece = head;
            else if (fileSent < fileLength)
            {
                if (isStop)
                    throw Base::Error("stop");
                piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(fileChunkSize, fileLength - fileSent)));
                if (!file.read(piece.data(), static_cast<std::streamsize>(piece.size())))
                    throw Base::FileError("Cannot read " + fileNamePath);
                fileSent += piece.size();
            }
            else if (sent < head.size() + fileLength + tail.size())
                piece = tail;
        }
        const std::size_t length = std::min(size, piece.size() - pieceAt);
        std::memcpy(buffer, piece.data() + pieceAt, length);
        pieceAt += length;
        sent += length;
        return length;
    });
    Running& running = Running::Shared();
    {
        const std::lock_guard guard(running.lock);
        running.transfers.insert(&transfer);
    }
    // Runs before the transfer is destroyed, also when Run throws, so the set never keeps a
    // dangling pointer.
    const Base::ScopeExit forget([&] {
        const std::lock_guard guard(running.lock);
        running.transfers.erase(&transfer);
    });
    std::string reply;
    const std::uint64_t replyLimit = Runtime::WebSettings::MaximumBodySize();
    transfer.Run([&](std::string_view data) {
        // Compares with the room left, which the min keeps from wrapping below zero: with a limit
        // of 100 and 90 bytes held, an arrival of 11 raises.
        if (data.size() > replyLimit - std::min<std::uint64_t>(replyLimit, reply.size()))
            throw Runtime::WebError("The reply is longer than the limit of " + std::to_string(replyLimit) + " bytes");
        reply += data;
        return true;
    });
    if (succCallback)
        succCallback(reply);
}

} // namespace CorvaneEngine
