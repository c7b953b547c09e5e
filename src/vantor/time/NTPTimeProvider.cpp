/*
 * Runs each time request on a thread of its own and brings the outcome back to the main thread.
 * `RequestTime` starts the worker and a routine on the host; the worker queries servers and raises
 * `done`; the routine sees the flag, lets `Finish` join the thread and store the offset, and then
 * calls back. The worker never touches the offset itself. The mutex guards the random generator
 * and the error list, which both threads use.
 */
#include "vantor/time/NTPTimeProvider.h"

#include "base/Errors.h"
#include "runtime/io/Log.h"
#include "vantor/time/DateTimeTools.h"
#include "vantor/time/SntpClient.h"

#include <algorithm>

namespace Vantor
{

// Owned by the provider's list and by the waiting routine, while the worker holds a bare pointer.
// An entry leaves the list only once its thread is joined, which keeps that pointer valid.
struct NTPTimeProvider::Request
{
    std::atomic<bool> done = false;
    std::atomic<bool> cancelled = false;
    // Written by the worker before `done`, read on the main thread after it.
    std::optional<Base::DateTime> serverTime;
    std::string server;
    std::thread worker;
};

const std::vector<std::string>& NTPTimeProvider::defaultServers()
{
    static const std::vector<std::string> servers = {
        "time.google.com",     "time1.google.com",    "time2.google.com", "time3.google.com",    "time4.google.com",
        "time.cloudflare.com", "time.windows.com",    "time.apple.com",   "time.nist.gov",       "pool.ntp.org",
        "0.pool.ntp.org",      "1.pool.ntp.org",      "2.pool.ntp.org",   "3.pool.ntp.org",      "time.facebook.com",
        "ntp.ubuntu.com",      "europe.pool.ntp.org", "time.google.com",  "time.cloudflare.com", "pool.ntp.org",
        "time.apple.com",      "time.windows.com",    "time.nist.gov",
    };
    return servers;
}

NTPTimeProvider::NTPTimeProvider(std::weak_ptr<Runtime::Component> host, std::vector<std::string> servers,
                                 std::uint16_t port)
    : servers(std::move(servers)), port(port), m_host(std::move(host)), m_random(std::random_device()())
{
    if (!this->servers.empty())
        m_lastSuccessfulServer = this->servers.front();
}

NTPTimeProvider::~NTPTimeProvider()
{
    for (const auto& request : m_requests)
    {
        // Set before the join, so that a worker still inside `Sntp::Query` gives up at its next
        // check instead of sitting out its timeouts.
        request->cancelled = true;
        if (request->worker.joinable())
            request->worker.join();
    }
}

std::optional<Base::DateTime> NTPTimeProvider::currentTime() const
{
    if (!currentTimeOffset)
        return std::nullopt;
    // The offset is device minus server, so it is taken off again: a device clock at 12:05 with an
    // offset of five minutes gives 12:00.
    auto time = DateTimeTools::Add(DateTimeTools::UtcNow(), -*currentTimeOffset);
    time.kind = Base::DateTimeKind::Utc;
    return time;
}

std::string NTPTimeProvider::PickTimeServer()
{
    // The worker picks its next server here after a failure, and each draw changes `m_random`.
    const std::lock_guard lock(m_mutex);
    if (servers.empty())
        return {};
    const auto index = (m_random() & 0x7fff'ffffu) % servers.size();
    return servers[index];
}

std::vector<std::string> NTPTimeProvider::exceptions() const
{
    const std::lock_guard lock(m_mutex);
    return m_exceptions;
}

void NTPTimeProvider::RequestTime(TimeRequestCallback callback)
{
    const auto host = m_host.lock();
    if (!host || !host->IsAlive())
        throw Base::InvalidStateError("The NTP time provider has no component to wait on");
    // The ended requests' threads are over; only the ones under way stay.
    std::erase_if(m_requests, [](const auto& request) { return !request->worker.joinable(); });

    // From here until an answer comes `currentTime` reads none, even if an earlier request had
    // succeeded.
    currentTimeOffset.reset();
    {
        const std::lock_guard lock(m_mutex);
        m_exceptions.clear();
    }
    auto request = std::make_shared<Request>();
    // The server that answered last is asked first; before any answer that is the first of the
    // list, as the constructor set it.
    request->server = m_lastSuccessfulServer.empty() ? PickTimeServer() : m_lastSuccessfulServer;
    m_requests.push_back(request);
    request->worker = std::thread([this, request = request.get()] { AsyncDownloadInternetTime(*request); });
    // The provider must be owned by a `shared_ptr`: otherwise `weak_from_this` is empty and the
    // routine ends without calling back.
    host->StartRoutine(WaitForRequest(weak_from_this(), std::move(request), std::move(callback)));
}

void NTPTimeProvider::AsyncDownloadInternetTime(Request& request)
{
    std::string server = request.server;
    for (int attempt = 0; attempt < MaxAttempts && !request.cancelled; ++attempt)
    {
        try
        {
            // With an empty list each attempt ends here, since `PickTimeServer` returns an empty
            // name too.
            if (server.empty())
                throw Base::InvalidStateError("No time server is set");
            request.serverTime = Sntp::Query(server, port, receiveTimeout, request.cancelled);
            request.server = server;
            break;
        }
        catch (const std::exception& error)
        {
            {
                const std::lock_guard lock(m_mutex);
                m_exceptions.emplace_back(error.what());
            }
            server = PickTimeServer();
        }
    }
    // The worker's last store, made after `serverTime` and `server` are written, and also after
    // failure or cancelling; without it the routine would wait on.
    request.done = true;
}

Runtime::Routine NTPTimeProvider::WaitForRequest(std::weak_ptr<NTPTimeProvider> provider,
                                                 std::shared_ptr<Request> request, TimeRequestCallback callback)
{
    auto finished = Runtime::WaitUntil([request] { return request->done.load(); });
    co_await finished;
    // A provider that is gone has already joined the thread in its destructor; the callback is
    // then dropped.
    const auto held = provider.lock();
    if (!held)
        co_return;
    held->Finish(*request);
    if (callback)
        callback(held->currentTime());
}

void NTPTimeProvider::Finish(Request& request)
{
    // Returns almost at once, as `done` is already set. It also makes the thread unjoinable, which
    // is how the next `RequestTime` knows that it can drop this request.
    request.worker.join();
    // The offset is taken on the main thread, which owns the device clock, in the frame that sees the answer.
    if (request.serverTime)
    {
        currentTimeOffset = DateTimeTools::Subtract(DateTimeTools::UtcNow(), *request.serverTime);
        m_lastSuccessfulServer = request.server;
    }
    const std::lock_guard lock(m_mutex);
    for (const auto& error : m_exceptions)
        Runtime::Log::Error(error);
}

} // namespace Vantor
