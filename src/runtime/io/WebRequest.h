#pragma once

#include "base/Object.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Runtime
{

/// The fields of a form to post: text fields, and binary ones that make it a multipart form.
class WebForm
{
public:
    void AddField(std::string name, std::string value);
    void AddBinaryData(std::string name, std::string data, std::string fileName = "file.dat",
                       std::string mimeType = "application/octet-stream");

    bool HasBinaryData() const;

    struct Field
    {
        std::string name;
        std::string value;
        /// Set for a binary field.
        std::optional<std::string> fileName;
        std::string mimeType;
    };
    const std::vector<Field>& Fields() const { return m_fields; }

private:
    std::vector<Field> m_fields;
};

/// The engine's web request: one HTTP exchange, or one read of a file in the package, that the main thread starts
/// and then polls, never waiting for it. A routine waits for it with `WaitFor(request)`.
///
/// http and https addresses go to the network; certificates are always checked and redirects followed (at most 10,
/// to http and https only). The headers set here, and a body, go along only while the redirects stay on the
/// request's origin (its scheme, host and port): never to another host, and never from https to plain http. Every
/// request has the connect and stall time-outs of `WebSettings`, and reads at most its limit of body into memory.
/// The package's own addresses ("jar:file://<package>!/assets/...", "<package>/StreamingAssets/...",
/// "<package>/Raw/..." and "<package>/...") are read from the application's package instead, and are done at once.
///
/// The exchanges in flight move on whenever one of them is asked `IsDone`, which the waiting routines do once a
/// frame. A request that was sent stays alive until it is done or aborted. Main thread only.
class WebRequest : public Base::Object
{
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    /// URL-encoded when the form has only text fields, multipart when it has a binary one.
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    /// The bytes as they are, under the content type given.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);

    /// At the application's end: the requests already sent get at most `limit` to finish. Main thread only.
    static void SettleInFlight(std::chrono::milliseconds limit);

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Where a redirect may lead.
    enum class Redirects
    {
        /// Anywhere: the headers set here stay behind once a redirect leaves the origin, and a redirect that would
        /// take the request's body along there fails the request.
        Follow,
        /// Only within the origin: a redirect that leaves it fails the request. For requests that carry a secret.
        SameOrigin,
    };

    /// Before `SendWebRequest` only.
    void SetRequestHeader(std::string name, std::string value);
    void SetRedirects(Redirects redirects);
    /// The most bytes of body to read: a longer one fails the request, which keeps the bytes up to the limit.
    /// Without it, the limit is `WebSettings::MaximumBodySize` as it stands when the request is sent.
    void SetMaximumBodySize(std::uint64_t bytes);

    /// Starts the request; answers it, for a routine to wait on. A second call does nothing.
    std::shared_ptr<WebRequest> SendWebRequest();
    /// Ends the request at once; it is done, with the error "Request aborted".
    void Abort();

    const std::string& Url() const { return m_url; }
    const std::string& Method() const { return m_method; }
    /// Whether the request has ended, whatever the outcome. Moves every exchange in flight on.
    bool IsDone() const;
    /// Why the request failed: the transport's text, or the status line of an error status (400 and above).
    /// None while it runs and when it succeeded.
    const std::optional<std::string>& Error() const { return m_error; }
    /// The HTTP status of the answer; 0 before one and for a read of the package.
    long ResponseCode() const { return m_responseCode; }
    /// The body, as text and as bytes: the same bytes.
    const std::string& Text() const { return m_body; }
    const std::string& Data() const { return m_body; }

    struct Exchange; // the transport's part, while the request runs

private:
    friend struct Exchange;
    WebRequest(std::string url, std::string method);

    void ReadPackage();
    void Finish(std::optional<std::string> error);
    /// Starts the exchange of one hop: the request itself, or a redirect that it follows.
    void StartExchange(const std::string& url, bool withBody);

    std::string m_url;
    std::string m_method;
    std::vector<std::pair<std::string, std::string>> m_headers;
    std::string m_requestBody;
    std::string m_contentType;
    std::optional<WebForm> m_form;
    Redirects m_redirects = Redirects::Follow;
    std::optional<std::uint64_t> m_maximumBodySize;
    // The hops taken so far, and whether the headers still go along: only while every hop kept the origin.
    int m_hops = 0;
    bool m_headersGo = true;

    std::unique_ptr<Exchange> m_exchange;
    bool m_sent = false;
    bool m_done = false;
    std::optional<std::string> m_error;
    long m_responseCode = 0;
    std::string m_statusLine;
    std::string m_body;
};

} // namespace Runtime
