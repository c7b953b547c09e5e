/*
 * Records what the application asks of the system in one process-wide `State`, which the matching
 * getters read back. The getters that return references point into that state, so their contents
 * change with later calls. Only the advertising identifier is answered later, by a routine that
 * the requester runs.
 */
#include "runtime/device/DeviceServices.h"

#include "runtime/Application.h"
#include "runtime/io/Log.h"

namespace Runtime
{

namespace
{

struct State
{
    std::vector<std::string> openedUrls;
    std::string clipboard;
    int vibrations = 0;
};

State& Current()
{
    static State state;
    return state;
}

// Both parameters are taken by value because the routine outlives the call that starts it, and
// references could dangle after the wait.
Routine AnswerAdvertisingId(DeviceServices::AdvertisingIdCallback callback, std::string id)
{
    co_await NextFrame();
    // An empty identifier is reported as tracking disabled, with the error text filled in.
    callback(id, !id.empty(), id.empty() ? "The device has no advertising identifier" : "");
}

} // namespace

void DeviceServices::OpenURL(std::string_view url)
{
    if (url.empty())
        return;
    Log::Info("Opening " + std::string(url));
    Current().openedUrls.emplace_back(url);
}

const std::vector<std::string>& DeviceServices::OpenedURLs()
{
    return Current().openedUrls;
}

void DeviceServices::SetClipboardText(std::string_view text)
{
    Current().clipboard = text;
}

const std::string& DeviceServices::ClipboardText()
{
    return Current().clipboard;
}

void DeviceServices::Vibrate()
{
    ++Current().vibrations;
}

int DeviceServices::VibrationCount()
{
    return Current().vibrations;
}

bool DeviceServices::RequestAdvertisingIdentifierAsync(Component& requester, AdvertisingIdCallback callback)
{
    // An empty callback is refused here, since calling it a frame later would throw.
    if (!Application::Exists() || !Application::Current().IsMobilePlatform() || !callback)
        return false;
    requester.StartRoutine(
        AnswerAdvertisingId(std::move(callback), Application::Current().Device().advertisingIdentifier));
    return true;
}

} // namespace Runtime
