// What scripts see of HTTP: the engine's web request and the download queue.

#include "bindings/Bindings.h"
#include "corvane/network/Downloader.h"
#include "runtime/io/WebRequest.h"
#include "script/Class.h"

namespace Bindings
{

namespace
{

using Downloader = CorvaneEngine::Downloader;

constexpr auto AddHandler =
    static_cast<void (Downloader::*)(const Script::Function&)>(&Downloader::AddLoadedResourceHandler);
constexpr auto RemoveHandler =
    static_cast<void (Downloader::*)(const Script::Function&)>(&Downloader::RemoveLoadedResourceHandler);

} // namespace

void BindHttp(Script::State& state)
{
    using Runtime::WebRequest;
    Script::Namespace runtime(state, "Runtime");
    runtime.Class<WebRequest>("WebRequest")
        .Property<&WebRequest::Url>("url")
        .Property<&WebRequest::IsDone>("isDone")
        .Property<&WebRequest::Error>("error")
        .Property<&WebRequest::ResponseCode>("responseCode")
        .Property<&WebRequest::Text>("text")
        .Property<&WebRequest::Data>("bytes");

    Script::Namespace lua(state, "CorvaneEngine");
    lua.Class<Downloader>("Downloader")
        .Enum<Downloader::LOADED_TYPE>("LOADED_TYPE")
        .Static<&Downloader::Instance>("Instance")
        .Static<&Downloader::Destroy>("Destroy")
        .Method<&Downloader::AddDownloadResource>("AddDownloadResource")
        .Method<&Downloader::StartDownload>("StartDownload")
        .Method<&Downloader::StopAll>("StopAll")
        .Method<&Downloader::Execute>("Execute")
        .Method<&Downloader::NotifyResourceDownloadProgress>("NotifyResourceDownloadProgress")
        .Method<AddHandler>("AddLoadedResourceHandler")
        .Method<RemoveHandler>("RemoveLoadedResourceHandler")
        .Method<&Downloader::Info>("Info");
}

} // namespace Bindings
