#include "runtime/io/WebTransfer.h"

#include "base/ScopeExit.h"
#include "runtime/io/Curl.h"

namespace Runtime
{

namespace
{

struct Callbacks
{
    const WebTransfer::Sink* sink;
    WebTransfer::Source* source;
    std::exception_ptr* error;
    std::atomic<bool>* cancelled;
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& callbacks = *static_cast<Callbacks*>(user);
    const std::size_t length = size * count;
    try
    {
        if (*callbacks.cancelled || !(*callbacks.sink)(std::string_view(data, length)))
        {
            *callbacks.cancelled = true;
            return CURL_WRITEFUNC_ERROR;
        }
    }
    catch (const std::exception&)
    {
        *callbacks.error = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
    return length;
}

std::size_t Send(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto& callbacks = *static_cast<Callbacks*>(user);
    try
    {
        if (*callbacks.cancelled)
            return CURL_READFUNC_ABORT;
        return (*callbacks.source)(buffer, size * count);
    }
    catch (const std::exception&)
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

void WebTransfer::SetBody(std::uint64_t length, Source source)
{
    m_post = true;
    m_bodyLength = length;
    m_source = std::move(source);
}

void WebTransfer::Cancel()
{
    m_cancelled = true;
    const std::lock_guard guard(m_runLock);
    if (m_running)
        curl_multi_wakeup(static_cast<CURLM*>(m_running));
}

void WebTransfer::Run(const Sink& sink)
{
    Detail::Easy easy = Detail::NewEasy(m_url);
    CURL* handle = easy.get();
    Callbacks callbacks{&sink, &m_source, &m_error, &m_cancelled};
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &callbacks);
    // Large reads from the connection: a big body then costs few calls.
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 256L * 1024);
    // Nothing of an error page reaches the sink.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    if (m_timeout.count() > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeout.count()));
    if (!m_keepAlive)
        curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    if (m_post)
    {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_bodyLength));
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, &Send);
        curl_easy_setopt(handle, CURLOPT_READDATA, &callbacks);
    }
    Detail::HeaderList headers;
    for (const auto& [name, value] : m_headers)
        Detail::AppendHeader(headers, name, value);
    if (!m_keepAlive)
        Detail::AppendHeader(headers, "Connection", "close");
    // The body goes out at once, without waiting for the server's leave.
    if (m_post)
        Detail::AppendHeader(headers, "Expect", "");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);

    // A multi handle of its own, only so that `Cancel` can wake a transfer that waits for the server.
    Detail::Multi multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK)
        throw WebError("Cannot start the request for " + m_url);
    {
        const std::lock_guard guard(m_runLock);
        m_running = multi.get();
    }
    const Base::ScopeExit stop([&] {
        {
            const std::lock_guard guard(m_runLock);
            m_running = nullptr;
        }
        curl_multi_remove_handle(multi.get(), handle);
    });

    CURLcode result = CURLE_OK;
    for (bool running = true; running;)
    {
        if (m_cancelled)
            break;
        int active = 0;
        if (curl_multi_perform(multi.get(), &active) != CURLM_OK)
            throw WebError("The request for " + m_url + " failed");
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued))
            if (message->msg == CURLMSG_DONE)
            {
                result = message->data.result;
                running = false;
            }
        if (running && curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr) != CURLM_OK)
            throw WebError("The request for " + m_url + " failed");
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &m_status);
    if (m_error)
        std::rethrow_exception(m_error);
    if (m_cancelled)
        throw WebError("stop");
    if (result != CURLE_OK)
        Detail::Fail(result, m_url, detail);
}

} // namespace Runtime
