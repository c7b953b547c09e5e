#pragma once

#include "runtime/scene/Component.h"
#include "vantor/time/ITimeProvider.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Vantor
{

/// The time of public SNTP servers. A request asks one server at a time on a worker thread, up to five attempts, each
/// failure moving to a random server of the list; the component that hosts the provider waits for it frame by frame
/// and then calls back on the main thread. The provider keeps the answer as an offset from the device clock, so its
/// time runs on with the device and moving the device clock moves it too, until the next request.
class NTPTimeProvider : public ITimeProvider, public std::enable_shared_from_this<NTPTimeProvider>
{
public:
    static constexpr int INDEX_SERVER_TIME_SECONDS = 40;
    static constexpr int INDEX_SERVER_TIME_SECONDS_FRAC = 44;
    static constexpr int MaxAttempts = 5;

    /// 23 public servers; six of them twice, so that a random pick favours them.
    static const std::vector<std::string>& defaultServers();

    /// `host` runs the routine that waits for each request.
    NTPTimeProvider(std::weak_ptr<Runtime::Component> host, std::vector<std::string> servers = defaultServers(),
                    std::uint16_t port = 123);
    /// Cancels the requests under way and joins their threads.
    ~NTPTimeProvider() override;
    NTPTimeProvider(const NTPTimeProvider&) = delete;
    NTPTimeProvider& operator=(const NTPTimeProvider&) = delete;

    std::string name() const override { return "NTP"; }
    std::optional<Base::DateTime> currentTime() const override;
    void ForgetTime() override { currentTimeOffset.reset(); }
    /// Raises `InvalidStateError` when the hosting component is gone.
    void RequestTime(TimeRequestCallback callback) override;

    /// A random entry of the list.
    std::string PickTimeServer();
    const std::string& lastSuccessfulServer() const { return m_lastSuccessfulServer; }
    /// The errors of the last request that ended, one text each.
    std::vector<std::string> exceptions() const;

    const std::vector<std::string> servers;
    const std::uint16_t port;
    /// How long an attempt waits for its reply.
    std::chrono::milliseconds receiveTimeout{3000};
    /// Device clock in UTC minus the server's time, when the answer arrived.
    std::optional<Base::TimeSpan> currentTimeOffset;

private:
    struct Request;

    static Runtime::Routine WaitForRequest(std::weak_ptr<NTPTimeProvider> provider, std::shared_ptr<Request> request,
                                           TimeRequestCallback callback);
    void AsyncDownloadInternetTime(Request& request);
    void Finish(Request& request);

    std::weak_ptr<Runtime::Component> m_host;
    std::string m_lastSuccessfulServer;
    mutable std::mutex m_mutex;
    std::minstd_rand m_random;
    std::vector<std::string> m_exceptions;
    std::vector<std::shared_ptr<Request>> m_requests;
};

} // namespace Vantor
