#pragma once

#include "corvane/core/Manager.h"
#include "corvane/network/HttpClient.h"

#include <optional>
#include <string>

namespace CorvaneEngine
{

/// The manager under "NETWORK_MANAGER". Its HTTP requests run as routines on the thread manager's component and
/// answer their handlers on the main thread, in a later frame. When the application quits, it stops the download
/// queue and the uploads, so that the pool's workers can be joined without waiting for a server.
class NetworkManager : public Manager
{
public:
    /// A GET of `url`; the handler receives the finished request.
    void SendRequest(const std::string& url, HttpClient::OnHttpResponseHandler handler);
    /// A form POST of the fields "name|value|..." and, when given, the bytes `data`.
    void SendPostRequest(const std::string& url, const std::string& fields, std::optional<std::string> data,
                         HttpClient::OnHttpResponseHandler handler);
    /// A JSON POST; the handler receives the reply text, or "{}" on failure.
    void UploadPost(const std::string& url, const std::string& param, HttpClient::OnHttpResponseTextHandler handler);

protected:
    void OnApplicationQuit() override;
};

} // namespace CorvaneEngine
