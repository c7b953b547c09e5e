/*
 * Holds the process-wide web settings and the libcurl helpers that apply them to requests. The
 * numbers are atomics and the certificate path is a string behind a mutex, so threads may set and
 * read them at the same time. NewEasy and StallWatch take their values when a handle or a watch is
 * made; a later change leaves those already made as they were. Redirects are followed by hand:
 * ResponseHead collects the status and location from the header lines, and NextHop works out the
 * next address and whether origin and body carry over.
 */
#include "runtime/io/WebSettings.h"

#include "runtime/io/Curl.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <mutex>

namespace Runtime
{

namespace
{

std::mutex& SettingsLock()
{
    static std::mutex lock;
    return lock;
}

// The caller holds SettingsLock for as long as it uses the reference; the getter makes its copy
// before the guard goes.
std::string& CertificateFileSetting()
{
    static std::string path;
    return path;
}

std::atomic<std::int64_t> connectTimeout{30'000};
std::atomic<std::int64_t> stallTimeout{60'000};
std::atomic<std::uint64_t> maximumBodySize{64ULL * 1024 * 1024};
std::atomic<std::size_t> webSocketSendLimit{16 * 1024 * 1024};

// Throws before the setter stores anything, so a rejected value leaves the former setting in
// place. The name given completes the message, as in "The stall time-out must be longer than
// zero".
std::chrono::milliseconds Positive(std::chrono::milliseconds timeout, const char* what)
{
    if (timeout.count() <= 0)
        throw Base::ArgumentError(std::string("The ") + what + " must be longer than zero");
    return timeout;
}

std::string Lower(std::string text)
{
    // Taking each character as unsigned char matters: std::tolower is undefined for the negative
    // values that a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct UrlDeleter
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// Empty both when the address lacks the part and when the look-up fails. The text is libcurl's
// allocation, so it is copied and then given back with curl_free.
std::string Part(CURLU* url, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text)
        return "";
    std::string result = text;
    curl_free(text);
    return result;
}

/// "scheme://host:port" in lower case; empty when the address cannot be read.
std::string Origin(const std::string& address)
{
    const Url url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return "";
    return Lower(Part(url.get(), CURLUPART_SCHEME)) + "://" + Lower(Part(url.get(), CURLUPART_HOST)) + ":" +
           Part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

void WebSettings::SetCertificateFile(std::string path)
{
    const std::lock_guard guard(SettingsLock());
    CertificateFileSetting() = std::move(path);
}

std::string WebSettings::CertificateFile()
{
    const std::lock_guard guard(SettingsLock());
    return CertificateFileSetting();
}

void WebSettings::SetConnectTimeout(std::chrono::milliseconds timeout)
{
    connectTimeout = Positive(timeout, "connect time-out").count();
}

std::chrono::milliseconds WebSettings::ConnectTimeout()
{
    return std::chrono::milliseconds(connectTimeout.load());
}

void WebSettings::SetStallTimeout(std::chrono::milliseconds timeout)
{
    stallTimeout = Positive(timeout, "stall time-out").count();
}

std::chrono::milliseconds WebSettings::StallTimeout()
{
    return std::chrono::milliseconds(stallTimeout.load());
}

void WebSettings::SetMaximumBodySize(std::uint64_t bytes)
{
    maximumBodySize = bytes;
}

std::uint64_t WebSettings::MaximumBodySize()
{
    return maximumBodySize;
}

void WebSettings::SetWebSocketSendLimit(std::size_t bytes)
{
    webSocketSendLimit = bytes;
}

std::size_t WebSettings::WebSocketSendLimit()
{
    return webSocketSendLimit;
}

namespace Detail
{

Easy NewEasy(const std::string& url)
{
    // Runs once, even when several threads make their first handle together. The result is kept,
    // so a failed start fails every later call too.
    static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialized != CURLE_OK)
        Fail(initialized, url, "cannot start the HTTP library");
    Easy easy(curl_easy_init());
    if (!easy)
        throw WebError("Cannot create a request for " + url);
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl must not follow redirects itself: the callers decide at each hop whether headers and
    // body may go along.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its time-outs, which would not work in a process with
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(WebSettings::ConnectTimeout().count()));
    // libcurl copies string options, so the path may go out of scope after the call.
    if (const std::string file = WebSettings::CertificateFile(); !file.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, file.c_str());
    return easy;
}

// Always throws. The text reads "reason: detail (url)", and a null or empty detail is left out
// with its colon.
void Fail(CURLcode code, std::string_view url, const char* detail)
{
    std::string text = curl_easy_strerror(code);
    if (detail && *detail)
        text += std::string(": ") + detail;
    throw WebError(text + " (" + std::string(url) + ")");
}

void AppendHeader(HeaderList& list, const std::string& name, const std::string& value)
{
    const std::string line = name + ": " + value;
    // The list is still owned by its holder if this fails, so nothing leaks when the error is
    // thrown.
    curl_slist* appended = curl_slist_append(list.get(), line.c_str());
    if (!appended)
        throw WebError("Cannot add the header " + name);
    (void)list.release();
    // Appending to a list that has entries returns the same head. The holder had to let go of it
    // first, or this reset would free the list it is about to keep.
    list.reset(appended);
}

// Takes one header line at a time, in the order received. A status line clears what an earlier
// head left behind, such as its location or length.
void ResponseHead::Take(std::string_view line)
{
    // Each answer's head starts with its status line: after a "100 Continue" the real answer follows.
    if (line.starts_with("HTTP/"))
    {
        *this = {};
        statusLine = Trimmed(line);
        const std::size_t space = statusLine.find(' ');
        // For "HTTP/1.1 404 Not Found" the space is at 8, and parsing from 9 stops after 404.
        // Without a number the status keeps its cleared value.
        if (space != std::string::npos)
            std::from_chars(statusLine.data() + space + 1, statusLine.data() + statusLine.size(), status);
        return;
    }
    if (Trimmed(line).empty())
    {
        // The blank line ends a head, but a 1xx one is only interim: after 100 this stays false,
        // after 200 it becomes true.
        complete = status >= 200;
        return;
    }
    if (StartsWithNoCase(line, "location:"))
        location = Trimmed(line.substr(9));
    else if (StartsWithNoCase(line, "content-length:"))
    {
        const std::string_view value = Trimmed(line.substr(15));
        std::uint64_t length = 0;
        // The whole value must be a number that fits: "120" is taken, while "120 bytes", "-1" or
        // an overflow leaves the length unset.
        if (const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            error == std::errc() && at == value.data() + value.size())
            contentLength = length;
    }
}

bool ResponseHead::Redirects() const
{
    // A redirect status without a location counts as an ordinary answer, as does a 304.
    return (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) && !location.empty();
}

Hop NextHop(const std::string& from, const ResponseHead& head)
{
    const Url url(curl_url());
    // A relative location is read against the address that answered.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, from.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_URL, head.location.c_str(), 0) != CURLUE_OK)
        throw WebError("The answer redirects to an address that cannot be read: " + head.location);
    Hop hop;
    hop.url = Part(url.get(), CURLUPART_URL);
    const std::string scheme = Lower(Part(url.get(), CURLUPART_SCHEME));
    if (scheme != "http" && scheme != "https")
        throw WebError("The answer redirects to an address that is not http or https: " + head.location);
    // Only 307 and 308 ask for the same method and body again; after the other redirect codes the
    // callers go on without the body.
    hop.keepsBody = head.status == 307 || head.status == 308;
    const std::string origin = Origin(from);
    // Two unreadable addresses would both give an empty origin and compare equal, hence the check
    // for empty.
    hop.sameOrigin = !origin.empty() && origin == Origin(hop.url);
    return hop;
}

StallWatch::StallWatch() : m_timeout(WebSettings::StallTimeout()), m_lastMove(std::chrono::steady_clock::now()) {}

bool StallWatch::Stalled(CURL* handle)
{
    curl_off_t down = 0;
    curl_off_t up = 0;
    long head = 0;
    curl_easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &down);
    curl_easy_getinfo(handle, CURLINFO_SIZE_UPLOAD_T, &up);
    curl_easy_getinfo(handle, CURLINFO_HEADER_SIZE, &head);
    // Header bytes count as movement too, so an answer that has sent only its head so far is not
    // taken for a stall.
    const std::int64_t moved = static_cast<std::int64_t>(down) + static_cast<std::int64_t>(up) + head;
    const auto now = std::chrono::steady_clock::now();
    if (moved != m_moved)
    {
        m_moved = moved;
        m_lastMove = now;
        return false;
    }
    return now - m_lastMove > m_timeout;
}

int StallWatch::PollMilliseconds() const
{
    // A quarter of the time-out, between 1 ms and 1 s, so a stall is noticed soon after it is due:
    // 2000 ms gives 500, 60000 ms gives 1000.
    return static_cast<int>(std::clamp<std::int64_t>(m_timeout.count() / 4, 1, 1000));
}

std::string StallWatch::Error() const
{
    return std::string(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)) + ": no byte came or went for " +
           std::to_string(m_timeout.count()) + " milliseconds";
}

} // namespace Detail

} // namespace Runtime
