#pragma once

#include "runtime/routines/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Runtime
{
class WebRequest;
}

namespace CorvaneEngine
{

/// The three request helpers: each builds a routine that sends one request, waits for it without blocking the
/// frame, and ends by calling its handler. The caller starts the routine on a component; when that component ends
/// first, the request is aborted and the handler never called.
class HttpClient
{
public:
    /// Receives the finished request, whatever its outcome: it reads `Error()`, `Text()` and `Data()`.
    using OnHttpResponseHandler = std::function<void(const std::shared_ptr<Runtime::WebRequest>& request)>;
    using OnHttpResponseTextHandler = std::function<void(const std::string& text)>;

    /// A GET of `url`.
    static Runtime::Routine SendRequest(std::string url, OnHttpResponseHandler handler);
    /// A form POST: `fields` is "name|value|name|value" (an odd number of parts adds no field), `data` is sent as
    /// the binary field "bin_data", which makes the form multipart.
    static Runtime::Routine SendPostRequest(std::string url, std::string fields, std::optional<std::string> data,
                                            OnHttpResponseHandler handler);
    /// A JSON POST with the header "app-version: V1". The handler receives the reply's body, or "{}" when the
    /// request failed or answered an error status, which is logged.
    static Runtime::Routine UploadPost(std::string url, std::string jsonData, OnHttpResponseTextHandler handler);
};

} // namespace CorvaneEngine
