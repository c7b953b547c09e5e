#include "corvane/network/NetworkManager.h"

#include "corvane/core/Debugger.h"
#include "corvane/network/Downloader.h"
#include "corvane/network/HttpUploader.h"
#include "corvane/timing/ThreadManager.h"

namespace CorvaneEngine
{

namespace
{

std::shared_ptr<ThreadManager> Runner(const NetworkManager& network)
{
    auto threads = network.ThreadManager();
    Debugger::Assert(threads != nullptr, "HTTP requests run on the thread manager, which is missing");
    return threads;
}

} // namespace

void NetworkManager::SendRequest(const std::string& url, HttpClient::OnHttpResponseHandler handler)
{
    Runner(*this)->StartRoutine(HttpClient::SendRequest(url, std::move(handler)));
}

void NetworkManager::SendPostRequest(const std::string& url, const std::string& fields, std::optional<std::string> data,
                                     HttpClient::OnHttpResponseHandler handler)
{
    Runner(*this)->StartRoutine(HttpClient::SendPostRequest(url, fields, std::move(data), std::move(handler)));
}

void NetworkManager::UploadPost(const std::string& url, const std::string& param,
                                HttpClient::OnHttpResponseTextHandler handler)
{
    Runner(*this)->StartRoutine(HttpClient::UploadPost(url, param, std::move(handler)));
}

void NetworkManager::OnApplicationQuit()
{
    Downloader::Instance()->StopAll();
    HttpUploader::StopRunning();
}

} // namespace CorvaneEngine
