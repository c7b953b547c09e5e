/*
 * Runs HTTP requests without blocking, on one shared multi handle, and answers other addresses
 * from the application's package at once. A send builds an exchange, which owns the transfer's
 * handle and buffers, and the pool holds the request until that exchange ends. Nothing moves by
 * itself: `IsDone` and `SettleInFlight` drive the pool, and one poll advances every request in it.
 * The library's callbacks fill the body and note failures; after the transfer, the exchange either
 * finishes the request or starts a new exchange for a redirect. A handle must leave the pool
 * before its exchange is destroyed.
 */
#include "runtime/io/WebRequest.h"

#include "base/ScopeExit.h"
#include "runtime/Application.h"
#include "runtime/assets/Package.h"
#include "runtime/io/Curl.h"
#include "runtime/io/WebSettings.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>

namespace Runtime
{

namespace
{

bool IsNetworkAddress(std::string_view url)
{
    const auto startsWith = [url](std::string_view scheme) {
        return url.size() >= scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

/// The exchanges in flight on the main thread, all in one multi handle.
class Pool
{
public:
    static Pool& Shared()
    {
        static Pool pool;
        Made() = true;
        return pool;
    }

    /// Whether any request has used the pool: its multi handle holds a pair of sockets for the process's life.
    static bool& Made()
    {
        static bool made = false;
        return made;
    }

    // Handles leave the multi handle first, because releasing `m_running` afterwards can destroy
    // the requests and with them the easy handles. `m_multi`, declared before the map, is
    // destroyed after it.
    ~Pool()
    {
        for (auto& [handle, request] : m_running)
            curl_multi_remove_handle(m_multi.get(), handle);
    }

    void Add(CURL* handle, std::shared_ptr<WebRequest> request)
    {
        if (curl_multi_add_handle(m_multi.get(), handle) != CURLM_OK)
            throw WebError("Cannot start the request for " + request->Url());
        m_running.emplace(handle, std::move(request));
    }

    /// Takes the handle out; the request is no longer held here.
    void Remove(CURL* handle)
    {
        curl_multi_remove_handle(m_multi.get(), handle);
        m_running.erase(handle);
    }

    /// Moves every exchange on as far as it can go without waiting, and finishes those that ended.
    void Poll();

    /// Lets the exchanges in flight go on for at most `limit`, waiting on their sockets; those still running then
    /// are left to whoever owns them.
    void Settle(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_running.empty() && std::chrono::steady_clock::now() < end)
        {
            Poll();
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            // Waits are cut at 50 ms so that stalls and the deadline are looked at regularly: with
            // idle sockets, a limit of 120 ms gives waits of about 50, 50 and 20.
            if (!m_running.empty() && left.count() > 0)
                curl_multi_wait(m_multi.get(), nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 50)),
                                nullptr);
        }
    }

private:
    Pool() : m_multi(curl_multi_init())
    {
        if (!m_multi)
            throw WebError("Cannot start the HTTP library");
    }

    Detail::Multi m_multi;
    // This reference keeps a sent request alive until `Remove`, even when its owner lets go of it.
    std::map<CURL*, std::shared_ptr<WebRequest>> m_running;
    bool m_polling = false;
};

} // namespace

// One transfer to one address. A redirect makes a new exchange rather than using this one again,
// so head, error text and stall clock start fresh.
struct WebRequest::Exchange
{
    // What a callback could not keep; the request fails with it. Set inside the library's callbacks, which must
    // raise nothing.
    enum class Failure
    {
        None,
        TooLong,
        NoMemory,
    };

    WebRequest* request = nullptr; // held by the pool while the exchange runs
    std::string url;
    bool withBody = false;
    std::uint64_t limit = 0;
    Detail::Easy easy;
    Detail::HeaderList headers;
    curl_mime* mime = nullptr;
    char detail[CURL_ERROR_SIZE] = {};
    Detail::ResponseHead head;
    Detail::StallWatch stall;
    Failure failure = Failure::None;

    ~Exchange()
    {
        if (mime)
            curl_mime_free(mime);
    }

    // The library hands back the `user` pointer set in `StartExchange`; returning fewer bytes than
    // it gave makes it end the transfer with an error.
    static std::size_t TakeBody(char* data, std::size_t size, std::size_t count, void* user)
    {
        return static_cast<Exchange*>(user)->Body(std::string_view(data, size * count));
    }

    static std::size_t TakeHeader(char* data, std::size_t size, std::size_t count, void* user)
    {
        return static_cast<Exchange*>(user)->Header(std::string_view(data, size * count));
    }

    std::size_t Header(std::string_view line)
    {
        try
        {
            head.Take(line);
            // An announced body over the limit fails at once; a redirect's body is not read anyway.
            if (head.complete && !head.Redirects() && head.contentLength && *head.contentLength > limit)
                return Fail(Failure::TooLong);
            return line.size();
        }
        catch (...)
        {
            return Fail(Failure::NoMemory);
        }
    }

    std::size_t Body(std::string_view data)
    {
        // The body of a redirect is not wanted: the exchange ends here, and the request follows it.
        if (head.Redirects())
            return CURL_WRITEFUNC_ERROR;
        std::string& body = request->m_body;
        // The `min` keeps the subtraction from wrapping below zero. With a limit of 100 and 90
        // bytes held, `room` is 10: a block of 30 adds its first 10 bytes and then fails as too
        // long.
        const std::uint64_t room = limit - std::min<std::uint64_t>(limit, body.size());
        const bool fits = data.size() <= room;
        try
        {
            body.append(fits ? data : data.substr(0, static_cast<std::size_t>(room)));
        }
        catch (...)
        {
            return Fail(Failure::NoMemory);
        }
        return fits ? data.size() : Fail(Failure::TooLong);
    }

    std::size_t Fail(Failure why)
    {
        failure = why;
        return CURL_WRITEFUNC_ERROR;
    }

    /// Ends the exchange: the request finishes, or follows the redirect with a new one.
    static void End(WebRequest& request, CURLcode result)
    {
        // Moved out first: `Done` may put a new exchange into the request, while this one, whose
        // address and head it still reads, lives until the end of this function.
        const std::unique_ptr<Exchange> exchange = std::move(request.m_exchange);
        try
        {
            exchange->Done(request, result);
        }
        catch (const std::exception& error)
        {
            request.Finish(error.what());
        }
    }

    static bool IsStalled(WebRequest& request, CURL* handle)
    {
        return request.m_exchange && request.m_exchange->stall.Stalled(handle);
    }

    static void EndStalled(WebRequest& request)
    {
        const std::unique_ptr<Exchange> exchange = std::move(request.m_exchange);
        curl_easy_getinfo(exchange->easy.get(), CURLINFO_RESPONSE_CODE, &request.m_responseCode);
        request.m_statusLine = exchange->head.statusLine;
        request.Finish(exchange->stall.Error());
    }

    // Turns the transfer's end into the request's result. A status from 400 up is an error even
    // though the transfer worked: its text is the status line, or one like `HTTP/1.1 404` built
    // from the code when there is none, and the body stays in `m_body`.
    void Done(WebRequest& request, CURLcode result)
    {
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &request.m_responseCode);
        request.m_statusLine = head.statusLine;
        // Our own refusals are looked at before `result`, since they too reach here as a write
        // error.
        if (failure == Failure::TooLong)
            return request.Finish("The body is longer than the limit of " + std::to_string(limit) + " bytes");
        if (failure == Failure::NoMemory)
            return request.Finish("There is no memory for the body");
        // A redirect ends in our own refusal of its body, or without one.
        if (head.Redirects() && (result == CURLE_OK || result == CURLE_WRITE_ERROR))
            return Follow(request);
        if (result != CURLE_OK)
        {
            std::string text = curl_easy_strerror(result);
            if (detail[0])
                text += std::string(": ") + detail;
            request.Finish(std::move(text));
        }
        else if (request.m_responseCode >= 400)
            request.Finish(request.m_statusLine.empty() ? "HTTP/1.1 " + std::to_string(request.m_responseCode)
                                                        : request.m_statusLine);
        else
            request.Finish(std::nullopt);
    }

    void Follow(WebRequest& request)
    {
        const Detail::Hop hop = Detail::NextHop(url, head);
        // Ten hops are followed; the eleventh redirect raises the count to 11 and fails.
        if (++request.m_hops > Detail::maximumRedirects)
            return request.Finish("Number of redirects hit maximum amount");
        // Once the headers have been dropped they stay dropped: going from host A to B and then on
        // within B, the second hop has `hop.sameOrigin` true but `m_headersGo` false.
        const bool sameOrigin = hop.sameOrigin && request.m_headersGo;
        if (!sameOrigin && request.m_redirects == Redirects::SameOrigin)
            return request.Finish("The answer redirects to another host or to plain http: " + hop.url);
        // 301, 302 and 303 turn a post into a plain GET, as browsers do; 307 and 308 send the body again.
        const bool body = withBody && hop.keepsBody;
        if (body && !sameOrigin)
            return request.Finish("The answer redirects the request's body to another host or to plain http: " +
                                  hop.url);
        request.m_headersGo = sameOrigin;
        // What the redirect's answer left in the request is cleared, so that the next answer
        // starts from nothing; a body kept here would also use up the limit.
        request.m_body.clear();
        request.m_statusLine.clear();
        request.m_responseCode = 0;
        request.StartExchange(hop.url, body);
    }
};

// Collects first the transfers that ended and those that stalled, then finishes them. Finishing
// takes handles out of `m_running` and may add new ones, which must not happen while the map is
// walked.
void Pool::Poll()
{
    // A request finished here may start another from its owner's code; that one waits for the next poll.
    if (m_polling || m_running.empty())
        return;
    m_polling = true;
    // However the poll ends, the next one runs: a poll left marked as running would stop every request for good.
    const Base::ScopeExit polled([this] { m_polling = false; });
    int active = 0;
    curl_multi_perform(m_multi.get(), &active);
    int queued = 0;
    // An empty result marks a stall. The codes are copied because a message from the library does
    // not outlive the removal of its handle.
    std::vector<std::pair<CURL*, std::optional<CURLcode>>> ended;
    while (CURLMsg* message = curl_multi_info_read(m_multi.get(), &queued))
        if (message->msg == CURLMSG_DONE)
            ended.emplace_back(message->easy_handle, message->data.result);
    // An exchange that moved no byte for the stall time-out ends as one that timed out.
    for (const auto& [handle, request] : m_running)
        if (std::none_of(ended.begin(), ended.end(),
                         [handle = handle](const auto& end) { return end.first == handle; }) &&
            WebRequest::Exchange::IsStalled(*request, handle))
            ended.emplace_back(handle, std::nullopt);
    for (const auto& [handle, result] : ended)
    {
        const auto found = m_running.find(handle);
        if (found == m_running.end())
            continue;
        // A reference of our own is needed: `Remove` drops the pool's, which may be the last one.
        const std::shared_ptr<WebRequest> request = found->second;
        Remove(handle);
        if (result)
            WebRequest::Exchange::End(*request, *result);
        else
            WebRequest::Exchange::EndStalled(*request);
    }
}

void WebForm::AddField(std::string name, std::string value)
{
    m_fields.push_back({std::move(name), std::move(value), std::nullopt, {}});
}

void WebForm::AddBinaryData(std::string name, std::string data, std::string fileName, std::string mimeType)
{
    m_fields.push_back({std::move(name), std::move(data), std::move(fileName), std::move(mimeType)});
}

// Decides the form's encoding: one file field makes the whole form multipart, otherwise it is sent
// as one escaped text.
bool WebForm::HasBinaryData() const
{
    return std::any_of(m_fields.begin(), m_fields.end(), [](const Field& field) { return field.fileName.has_value(); });
}

WebRequest::WebRequest(std::string url, std::string method) : m_url(std::move(url)), m_method(std::move(method)) {}

// Defined here because destroying `m_exchange` needs the full definition of `Exchange`, which
// stands above.
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url)
{
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "GET"));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form)
{
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), "POST"));
    request->m_form = form;
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType)
{
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), "POST"));
    request->m_requestBody = std::move(body);
    request->m_contentType = std::move(contentType);
    return request;
}

// Headers are read when an exchange starts, and a redirect starts another, so changes after
// sending are refused.
void WebRequest::SetRequestHeader(std::string name, std::string value)
{
    if (m_sent)
        throw Base::InvalidStateError("The request for " + m_url + " was sent already");
    m_headers.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetRedirects(Redirects redirects)
{
    if (m_sent)
        throw Base::InvalidStateError("The request for " + m_url + " was sent already");
    m_redirects = redirects;
}

void WebRequest::SetMaximumBodySize(std::uint64_t bytes)
{
    if (m_sent)
        throw Base::InvalidStateError("The request for " + m_url + " was sent already");
    m_maximumBodySize = bytes;
}

// A second call returns the same request and starts nothing. An address outside http and https is
// already done when this returns, with its content or an error.
std::shared_ptr<WebRequest> WebRequest::SendWebRequest()
{
    auto self = std::static_pointer_cast<WebRequest>(shared_from_this());
    if (m_sent)
        return self;
    m_sent = true;
    if (!IsNetworkAddress(m_url))
    {
        ReadPackage();
        return self;
    }
    if (!m_maximumBodySize)
        m_maximumBodySize = WebSettings::MaximumBodySize();
    if (m_form && !m_form->HasBinaryData())
    {
        const Detail::Easy escaper = Detail::NewEasy(m_url);
        const auto escape = [handle = escaper.get()](const std::string& text) {
            char* escaped = curl_easy_escape(handle, text.data(), static_cast<int>(text.size()));
            std::string result = escaped ? escaped : "";
            curl_free(escaped);
            return result;
        };
        // The fields `a b` with value `1` and `c` with value `x&y` give `a%20b=1&c=x%26y`.
        for (const auto& field : m_form->Fields())
            m_requestBody += (m_requestBody.empty() ? "" : "&") + escape(field.name) + "=" + escape(field.value);
        m_contentType = "application/x-www-form-urlencoded";
    }
    StartExchange(m_url, m_method == "POST");
    return self;
}

void WebRequest::StartExchange(const std::string& url, bool withBody)
{
    auto exchange = std::make_unique<Exchange>();
    exchange->request = this;
    exchange->url = url;
    exchange->withBody = withBody;
    exchange->limit = *m_maximumBodySize;
    exchange->easy = Detail::NewEasy(url);
    CURL* handle = exchange->easy.get();
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Exchange::TakeBody);
    // The library keeps this pointer for the whole transfer; it stays good when `exchange` moves
    // into `m_exchange`, because only the owner changes.
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, exchange.get());
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Exchange::TakeHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, exchange.get());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, exchange->detail);
    if (m_headersGo)
        for (const auto& [name, value] : m_headers)
            Detail::AppendHeader(exchange->headers, name, value);

    if (withBody && m_form && m_form->HasBinaryData())
    {
        exchange->mime = curl_mime_init(handle);
        for (const auto& field : m_form->Fields())
        {
            curl_mimepart* part = curl_mime_addpart(exchange->mime);
            curl_mime_name(part, field.name.c_str());
            curl_mime_data(part, field.value.data(), field.value.size());
            if (field.fileName)
            {
                curl_mime_filename(part, field.fileName->c_str());
                curl_mime_type(part, field.mimeType.c_str());
            }
        }
        curl_easy_setopt(handle, CURLOPT_MIMEPOST, exchange->mime);
    }
    else if (withBody)
    {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // The library does not copy the body, so `m_requestBody` must stay as it is until the
        // transfer ends. The size is given because the body may hold zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, m_requestBody.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_requestBody.size()));
        Detail::AppendHeader(exchange->headers, "Content-Type", m_contentType);
        Detail::AppendHeader(exchange->headers, "Expect", "");
    }
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, exchange->headers.get());

    // Stored before the handle joins the pool, since a poll looks for the exchange through the
    // request. When joining fails it is dropped again, and the error goes to the sender or, after
    // a redirect, to `End`.
    m_exchange = std::move(exchange);
    try
    {
        Pool::Shared().Add(handle, std::static_pointer_cast<WebRequest>(shared_from_this()));
    }
    catch (...)
    {
        m_exchange.reset();
        throw;
    }
}

// Does nothing before sending or after the end. The caller must hold a reference of its own,
// because `Remove` drops the pool's while this function still uses the request. Bytes already
// received stay in `m_body`.
void WebRequest::Abort()
{
    if (m_done || !m_sent)
        return;
    if (m_exchange)
        Pool::Shared().Remove(m_exchange->easy.get());
    m_exchange.reset();
    Finish("Request aborted");
}

void WebRequest::SettleInFlight(std::chrono::milliseconds limit)
{
    // With no request ever sent there is nothing to settle, and no reason to open the pool now.
    if (Pool::Made())
        Pool::Shared().Settle(limit);
}

bool WebRequest::IsDone() const
{
    // Asking is what moves the transfers on. A call from inside a running poll changes nothing and
    // gives the present state.
    if (!m_done && m_exchange)
        Pool::Shared().Poll();
    return m_done;
}

// Reads the content within this call. A missing application, an address that the package does not
// have and a read that fails with `Base::Error` all end as the request's error, not as an
// exception. The body limit is not applied here.
void WebRequest::ReadPackage()
{
    if (!Application::Exists())
        return Finish("Cannot read " + m_url + ": no application");
    Package& package = Application::Current().GetPackage();
    const std::optional<std::string> relative = package.Relative(m_url);
    if (!relative || !package.Exists(*relative))
        return Finish("Cannot read " + m_url);
    try
    {
        m_body = package.Read(*relative);
        Finish(std::nullopt);
    }
    catch (const Base::Error& error)
    {
        Finish(error.what());
    }
}

void WebRequest::Finish(std::optional<std::string> error)
{
    m_error = std::move(error);
    m_done = true;
}

} // namespace Runtime
