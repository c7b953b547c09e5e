#pragma once

#include "runtime/io/WebSettings.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Runtime
{

namespace Detail
{
struct ResponseHead;
}

/// One HTTP exchange that runs to its end on the calling thread: for worker threads, never for the main one.
///
/// The body arrives piece by piece in a sink, and a request body can be streamed from a source, so neither needs to
/// fit in memory. An error status (400 and above) fails the exchange before any of its body reaches the sink.
/// `Cancel` ends a running exchange from any thread at once, also one whose server never answers; the connect and
/// stall time-outs of `WebSettings` end one whose server never gets through or stops sending.
///
/// Redirects are followed, at most 10 and to http and https only; only the last answer's body reaches the sink. The
/// headers set here go along only while the redirects stay on the first address's origin (scheme, host and port). A
/// 301, 302 or 303 turns a POST into a GET without body; a 307 or 308 of a POST fails, as its body is sent once.
class WebTransfer
{
public:
    /// Takes the next bytes of the body; false ends the exchange as cancelled.
    using Sink = std::function<bool(std::string_view)>;
    /// Fills up to `size` bytes of the request body and answers how many it wrote; 0 only at its end.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    explicit WebTransfer(std::string url);
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    const std::string& Url() const { return m_url; }

    void SetHeader(std::string name, std::string value);
    /// Asks the server to close the connection after the answer, and keeps none for later exchanges.
    void SetKeepAlive(bool keepAlive) { m_keepAlive = keepAlive; }
    /// The longest the whole exchange may take; zero for no limit.
    void SetTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    /// Makes the exchange a POST whose body of exactly `length` bytes comes from `source`.
    void SetBody(std::uint64_t length, Source source);

    /// Runs the exchange. Raises `WebError` for a failed connection or protocol, an error status, a time-out and a
    /// cancel, and passes on an error of the sink or the source.
    void Run(const Sink& sink);
    /// Any thread, any time; a cancel before `Run` makes `Run` fail at once.
    void Cancel();
    bool IsCancelled() const { return m_cancelled; }

    /// The status of the last answer, 0 before one arrived.
    long Status() const { return m_status; }

private:
    /// One exchange of the request or of a redirect that it follows, on the multi handle of `Run`.
    void RunExchange(void* multi, const std::string& url, bool post, bool headersGo,
                     std::chrono::steady_clock::time_point start, Detail::ResponseHead& head, const Sink& sink);

    std::string m_url;
    std::vector<std::pair<std::string, std::string>> m_headers;
    bool m_keepAlive = true;
    std::chrono::milliseconds m_timeout{0};
    std::uint64_t m_bodyLength = 0;
    Source m_source;
    bool m_post = false;
    long m_status = 0;

    std::atomic<bool> m_cancelled = false;
    std::mutex m_runLock;       // guards `m_running`
    void* m_running = nullptr;  // the library's handle while `Run` runs, for the wake-up
    std::exception_ptr m_error; // raised inside one of the library's callbacks
};

} // namespace Runtime
