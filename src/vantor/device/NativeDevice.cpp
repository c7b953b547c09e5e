/*
 * Passes device requests to the imported bridges in their order and stops at the first one that
 * handles or answers them. Clipboard text and the opening of addresses go straight to the
 * runtime's device services, with the bridges asked only whether an address can be opened. The
 * Android bridge turns failures of its Java calls into "no answer", which lets the search move on
 * to the next bridge.
 */
#include "vantor/device/NativeDevice.h"

#include "runtime/Application.h"
#include "runtime/device/AndroidBridge.h"
#include "runtime/device/DeviceServices.h"
#include "vantor/reflection/TypeImporter.h"

namespace Vantor
{

namespace
{

// The names under which per-platform addresses are kept; the rich-text links use "Android".
std::string_view RuntimePlatformName()
{
    // Current() is reached only once an application exists; until then the name is the same as the
    // default below.
    if (!Runtime::Application::Exists())
        return "Android";
    switch (Runtime::Application::Current().Platform())
    {
    case Runtime::PlatformKind::IPhone:
        return "iOS";
    case Runtime::PlatformKind::Windows:
        return "Windows";
    case Runtime::PlatformKind::Editor:
        return "Editor";
    default:
        return "Android";
    }
}

// Runs the call and turns a standard exception into none. The result type is the call's own and
// must accept std::nullopt, which is why the lambdas below spell out an optional return type.
template <class Call>
auto Guarded(Call call) -> decltype(call())
{
    try
    {
        return call();
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

} // namespace

bool AndroidDeviceBridge::Vibrate()
{
    Runtime::DeviceServices::Vibrate();
    return true;
}

std::optional<bool> AndroidDeviceBridge::CanOpenUri(const std::string& uri)
{
    return Guarded([&]() -> std::optional<bool> {
        const auto plugin = Runtime::Android::NewObject(PLUGIN_CLASS, {Runtime::Android::CurrentActivity()});
        // A plug-in answer of 1 gives true and 0 gives false, while an exception gives none. The
        // difference matters: false ends the search in NativeDevice::CanOpenUri, none does not.
        return plugin->Call("DoesSupportUri", {uri}).As<std::int64_t>() > 0;
    });
}

std::optional<std::string> AndroidDeviceBridge::GetNetworkOperatorName()
{
    return Guarded([&]() -> std::optional<std::string> {
        const auto phone = Runtime::Android::CurrentActivity()->Call("getSystemService", {"phone"});
        const auto service = phone.AsObject<Runtime::Android::JavaObject>();
        if (!service)
            return std::nullopt;
        return service->Call("getNetworkOperatorName", {}).As<std::string>();
    });
}

std::optional<std::string> AndroidDeviceBridge::GetHashKey()
{
    return Guarded([&]() -> std::optional<std::string> {
        const auto plugin = Runtime::Android::NewObject(PLUGIN_CLASS, {Runtime::Android::CurrentActivity()});
        return plugin->Call("GetHashKey", {Runtime::Application::Current().Settings().identifier}).As<std::string>();
    });
}

const std::vector<std::shared_ptr<INativeDeviceBridge>>& NativeDevice::bridges()
{
    // Imported on the first call and not rebuilt, so bridge types must be registered before
    // anything here is used.
    static const auto found = ReflectionTools::typeImporter().ImportObjects<INativeDeviceBridge>();
    return found;
}

bool NativeDevice::OpenRateUsModal()
{
    for (const auto& bridge : bridges())
        if (bridge->OpenRateUsModal())
            return true;
    return false;
}

bool NativeDevice::OpenWebView(const std::string& url)
{
    for (const auto& bridge : bridges())
        if (bridge->OpenWebView(url))
            return true;
    return false;
}

bool NativeDevice::Vibrate()
{
    for (const auto& bridge : bridges())
        if (bridge->Vibrate())
            return true;
    return false;
}

bool NativeDevice::CanOpenUri(const std::string& uri)
{
    // Tests whether there is an answer, not whether it is yes. If the first bridge gives none and
    // the second false, the result is false and a third is not asked.
    for (const auto& bridge : bridges())
        if (const auto answer = bridge->CanOpenUri(uri))
            return *answer;
    return false;
}

std::optional<std::string> NativeDevice::GetNetworkOperatorName()
{
    // An empty name counts as no answer, so a later bridge may still supply one.
    for (const auto& bridge : bridges())
        if (auto name = bridge->GetNetworkOperatorName(); name && !name->empty())
            return name;
    return std::nullopt;
}

bool NativeDevice::CopyTextToClipboard(const std::string& text)
{
    Runtime::DeviceServices::SetClipboardText(text);
    return true;
}

void NativeDevice::OpenCustomSchemeURL(const std::optional<std::string>& url,
                                       const std::optional<std::string>& fallback)
{
    if (url && !url->empty() && CanOpenUri(*url))
        Runtime::DeviceServices::OpenURL(*url);
    else if (fallback)
        Runtime::DeviceServices::OpenURL(*fallback);
}

void NativeDevice::OpenPlatformSpecificURL(const PlatformURLs& platformURLs, const HashedString& fallbackKey)
{
    auto entry = [&](const HashedString& key) -> std::optional<std::string> {
        if (key.IsNull())
            return std::nullopt;
        const auto found = platformURLs.find(key);
        return found == platformURLs.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    // Both entries are looked up first, and the fallback also serves when the platform's address
    // cannot be opened. On an iPhone with entries for "iOS" and "Android" and the fallback key
    // "Android", the "iOS" address is tried and the "Android" one opened if no bridge accepts it.
    OpenCustomSchemeURL(entry(HashedString(RuntimePlatformName())), entry(fallbackKey));
}

} // namespace Vantor
