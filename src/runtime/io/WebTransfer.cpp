/*
 * Runs one HTTP transfer to its end on the calling thread, streaming the answer's body to a sink
 * and, for a post, the request's body from a source. Run loops over the redirects and gives each
 * hop to RunExchange, which drives a fresh easy handle on a shared multi handle. The libcurl
 * callbacks reach the transfer through a Callbacks record and report back through its error,
 * cancel flag and response head. RunExchange reads these after the loop to tell a redirect, a stop
 * and a failure apart. Cancel may come from another thread while Run waits.
 */
#include "runtime/io/WebTransfer.h"

#include "base/ScopeExit.h"
#include "runtime/io/Curl.h"

namespace Runtime
{

namespace
{

// Borrowed pointers into the WebTransfer and the frames of Run and RunExchange; they hold for one
// exchange.
struct Callbacks
{
    const WebTransfer::Sink* sink;
    WebTransfer::Source* source;
    std::exception_ptr* error;
    std::atomic<bool>* cancelled;
    Detail::ResponseHead* head;
};

// No exception may cross the library: each callback keeps what it caught, and `Run` raises it again.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& callbacks = *static_cast<Callbacks*>(user);
    const std::size_t length = size * count;
    // The body of a redirect is not the sink's: the exchange ends here, and `Run` follows it.
    if (callbacks.head->Redirects())
        return CURL_WRITEFUNC_ERROR;
    try
    {
        // A sink that returns false stops the transfer just as Cancel does, so Run ends with the
        // "stop" error in both cases.
        if (*callbacks.cancelled || !(*callbacks.sink)(std::string_view(data, length)))
        {
            *callbacks.cancelled = true;
            return CURL_WRITEFUNC_ERROR;
        }
    }
    catch (...)
    {
        *callbacks.error = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
    return length;
}

std::size_t ReceiveHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& callbacks = *static_cast<Callbacks*>(user);
    try
    {
        // Taking a line can allocate and so can throw, although it only parses.
        callbacks.head->Take(std::string_view(data, size * count));
    }
    catch (...)
    {
        *callbacks.error = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
    return size * count;
}

std::size_t Send(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto& callbacks = *static_cast<Callbacks*>(user);
    try
    {
        if (*callbacks.cancelled)
            return CURL_READFUNC_ABORT;
        // The source fills at most the given number of bytes and returns how many it wrote;
        // libcurl takes 0 as the end of the body.
        return (*callbacks.source)(buffer, size * count);
    }
    catch (...)
    {
        *callbacks.error = std::current_exception();
        return CURL_READFUNC_ABORT;
    }
}

} // namespace

WebTransfer::WebTransfer(std::string url) : m_url(std::move(url)) {}

WebTransfer::~WebTransfer() = default;

void WebTransfer::SetHeader(std::string name, std::string value)
{
    m_headers.emplace_back(std::move(name), std::move(value));
}

// Makes the request a POST, even with a length of 0. The length is announced to the server before
// the source is read, so the source must deliver exactly that many bytes.
void WebTransfer::SetBody(std::uint64_t length, Source source)
{
    m_post = true;
    m_bodyLength = length;
    m_source = std::move(source);
}

void WebTransfer::Cancel()
{
    // The flag is set before the wake-up, so the woken loop finds it. A Cancel that comes before
    // Run counts too, as the loop checks the flag before it moves any data.
    m_cancelled = true;
    // Run clears m_running under this lock before its multi handle is freed, so the handle woken
    // here still exists.
    const std::lock_guard guard(m_runLock);
    if (m_running)
        curl_multi_wakeup(static_cast<CURLM*>(m_running));
}

void WebTransfer::Run(const Sink& sink)
{
    // A multi handle of its own, only so that `Cancel` can wake a transfer that waits for the server.
    Detail::Multi multi(curl_multi_init());
    if (!multi)
        throw WebError("Cannot start the request for " + m_url);
    {
        const std::lock_guard guard(m_runLock);
        m_running = multi.get();
    }
    // Declared after the multi handle and therefore run before it is freed, also when an exchange
    // throws.
    const Base::ScopeExit stop([&] {
        const std::lock_guard guard(m_runLock);
        m_running = nullptr;
    });

    const auto start = std::chrono::steady_clock::now();
    std::string url = m_url;
    bool post = m_post;
    bool headersGo = true;
    for (int hops = 0;; ++hops)
    {
        Detail::ResponseHead head;
        RunExchange(multi.get(), url, post, headersGo, start, head, sink);
        if (!head.Redirects())
            return;
        const Detail::Hop hop = Detail::NextHop(url, head);
        // With hops at 0 the first redirect is about to be taken, so hops + 1 is its number; the
        // one equal to the maximum is still followed.
        if (hops + 1 > Detail::maximumRedirects)
            throw WebError("Number of redirects hit maximum amount (" + m_url + ")");
        // The source cannot be rewound, so a 307 or 308 fails a post; a 303 goes on as a request
        // without a body.
        if (post && hop.keepsBody)
            throw WebError("The answer redirects a body that is sent only once (" + m_url + ")");
        post = false;
        // Once false it stays false: after going from host A to B and back to A, the headers are
        // still left out.
        headersGo = headersGo && hop.sameOrigin;
        url = hop.url;
    }
}

void WebTransfer::RunExchange(void* multiHandle, const std::string& url, bool post, bool headersGo,
                              std::chrono::steady_clock::time_point start, Detail::ResponseHead& head, const Sink& sink)
{
    auto* multi = static_cast<CURLM*>(multiHandle);
    Detail::Easy easy = Detail::NewEasy(url);
    CURL* handle = easy.get();
    Callbacks callbacks{&sink, &m_source, &m_error, &m_cancelled, &head};
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &callbacks);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &ReceiveHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &callbacks);
    // Large reads from the connection: a big body then costs few calls.
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 256L * 1024);
    // Nothing of an error page reaches the sink.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    if (m_timeout.count() > 0)
    {
        // The limit holds for the whole exchange, its redirects included.
        const auto left =
            m_timeout - std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // libcurl reads 0 as no limit, so a used-up time is passed as 1 ms: of 5000 ms with 5200
        // gone, -200 remain and 1 is set.
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(left.count(), 1)));
    }
    if (!m_keepAlive)
        curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    if (post)
    {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_bodyLength));
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, &Send);
        curl_easy_setopt(handle, CURLOPT_READDATA, &callbacks);
    }
    Detail::HeaderList headers;
    if (headersGo)
        for (const auto& [name, value] : m_headers)
            Detail::AppendHeader(headers, name, value);
    if (!m_keepAlive)
        Detail::AppendHeader(headers, "Connection", "close");
    // The body goes out at once, without waiting for the server's leave.
    if (post)
        Detail::AppendHeader(headers, "Expect", "");
    // libcurl keeps the pointer and does not copy the list, so the list has to outlive the
    // exchange.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);

    if (curl_multi_add_handle(multi, handle) != CURLM_OK)
        throw WebError("Cannot start the request for " + m_url);
    // Declared last of the things the handle uses, so it leaves the multi handle before the header
    // list, the callbacks and the easy handle go.
    const Base::ScopeExit remove([&] { curl_multi_remove_handle(multi, handle); });

    // A new watch for each hop: the stall time starts afresh, while the limit set above runs on.
    Detail::StallWatch stall;
    CURLcode result = CURLE_OK;
    bool stalled = false;
    for (bool running = true; running;)
    {
        if (m_cancelled)
            break;
        int active = 0;
        if (curl_multi_perform(multi, &active) != CURLM_OK)
            throw WebError("The request for " + m_url + " failed");
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued))
            if (message->msg == CURLMSG_DONE)
            {
                // The result is copied at once, since the message is gone after the handle is
                // removed.
                result = message->data.result;
                running = false;
            }
        // Checked only while the exchange runs, so one that ended in this very pass is not
        // reported as stalled.
        if (running && stall.Stalled(handle))
        {
            stalled = true;
            break;
        }
        // Sleeps until the connection has something to do, Cancel wakes it, or the interval ends.
        // A wake-up that comes just before the call is not lost: the poll then returns at once.
        if (running && curl_multi_poll(multi, nullptr, 0, stall.PollMilliseconds(), nullptr) != CURLM_OK)
            throw WebError("The request for " + m_url + " failed");
    }
    // Read before any of the throws below, so a failed request still records its status. Each hop
    // overwrites the one before.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &m_status);
    // The order matters: a callback that threw or was cancelled also makes libcurl report an error
    // of its own, which would hide the real cause if it were looked at first.
    if (m_error)
        std::rethrow_exception(m_error);
    if (m_cancelled)
        throw WebError("stop");
    if (stalled)
        throw WebError(stall.Error() + " (" + m_url + ")");
    // A redirect ends in our own refusal of its body, or without one.
    if (head.Redirects() && (result == CURLE_OK || result == CURLE_WRITE_ERROR))
        return;
    if (result != CURLE_OK)
        Detail::Fail(result, m_url, detail);
}

} // namespace Runtime
