#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace CorvaneEngine
{

/// One multipart file upload with extra form fields, run on a pool worker and streamed from disk. Single use.
///
/// The body: a part for each field pair, the file's part ("file", under `saveName`, as "application/octet-stream"),
/// and the closing line. A quotation mark, CR or LF in a field name or in `saveName` is percent-encoded, so that a
/// name can never end its header early.
class HttpUploader
{
public:
    using OnHttpResponseHandler = std::function<void(const std::string& msg)>;

    /// The whole exchange may take this long.
    static constexpr int TimeoutMilliseconds = 300000;

    /// The boundary is made now, from the runtime's clock when an application runs.
    HttpUploader();

    std::string fileNamePath;
    std::string url;
    std::string saveName;
    /// Extra form fields as "key|value|key|value"; an odd number of parts sends no field.
    std::string postParams;
    /// Set while the file is being sent, the upload ends on its failure path with the message "stop".
    std::atomic<bool> isStop = false;

    /// The blocking upload: `succCallback` receives the reply text; `failCallback` the error's text, for any
    /// failure, also a file or an address that cannot be opened.
    void Upload(const OnHttpResponseHandler& succCallback, const OnHttpResponseHandler& failCallback);

    /// Ends every upload under way at once, each on its failure path with the message "stop"; any thread. The
    /// application's quit calls it, so that no worker waits for a slow server.
    static void StopRunning();

    /// "----------" and the ticks of the moment of construction in lower-case hexadecimal.
    const std::string& Boundary() const { return m_boundary; }

private:
    void Send(const OnHttpResponseHandler& succCallback);

    std::string m_boundary;
};

} // namespace CorvaneEngine
