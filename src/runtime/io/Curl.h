#pragma once

// The settings every HTTP transfer shares. Included only by the files that wrap the HTTP library.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Runtime::Detail
{

struct EasyDeleter
{
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

struct MultiDeleter
{
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using Multi = std::unique_ptr<CURLM, MultiDeleter>;

struct HeaderListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

/// A handle for `url` with what every transfer needs: http and https only; the peer's certificate and host name
/// always checked; no signals; the connect time-out of the settings. It follows no redirect: the callers follow them
/// themselves (`ResponseHead`, `NextHop`), so that no header of ours goes to another host or over plain http.
Easy NewEasy(const std::string& url);

/// As many redirects as one request follows.
constexpr int maximumRedirects = 10;

/// What the head of the latest answer says, line by line as the header callback brings it: its status, and where
/// it redirects. Fed inside the callback, so it raises nothing but `std::bad_alloc`.
struct ResponseHead
{
    std::string statusLine;
    long status = 0;
    std::string location;
    std::optional<std::uint64_t> contentLength;
    /// The empty line that ends the head has come.
    bool complete = false;

    void Take(std::string_view line);
    /// A redirect that says where to.
    bool Redirects() const;
};

/// Where a redirect leads, and how.
struct Hop
{
    std::string url;
    /// Whether the body goes again: only for 307 and 308, which keep the method.
    bool keepsBody = false;
    /// Whether the target has the scheme, host and port of `from`.
    bool sameOrigin = false;
};

/// The hop that the answer asks for after a request to `from`; raises `WebError` for a target that is not http or
/// https.
Hop NextHop(const std::string& from, const ResponseHead& head);

/// Watches an exchange for a stall: the stall time-out of the settings without a byte moving either way.
class StallWatch
{
public:
    StallWatch();
    /// Looks at the handle's counts; true once no byte has moved for longer than the time-out.
    bool Stalled(CURL* handle);
    /// As long as a wait for the sockets may last, so that a stall is seen soon after its time.
    int PollMilliseconds() const;
    /// The error of a stalled exchange.
    std::string Error() const;

private:
    std::chrono::milliseconds m_timeout;
    std::chrono::steady_clock::time_point m_lastMove;
    std::int64_t m_moved = -1;
};

/// Raises the error that the code names, with the address.
[[noreturn]] void Fail(CURLcode code, std::string_view url, const char* detail);

/// Appends a "Name: value" line.
void AppendHeader(HeaderList& list, const std::string& name, const std::string& value);

} // namespace Runtime::Detail
