#pragma once

#include "base/Object.h"
#include "vantor/messaging/HashedString.h"

#include <tsl/ordered_map.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// What a platform's native code offers the framework. Each answer says whether this bridge handled the request.
class INativeDeviceBridge
{
public:
    virtual ~INativeDeviceBridge() = default;
    virtual bool OpenRateUsModal() = 0;
    virtual bool OpenWebView(const std::string& url) = 0;
    virtual bool Vibrate() = 0;
    /// None when this bridge cannot tell.
    virtual std::optional<bool> CanOpenUri(const std::string& uri) = 0;
    virtual std::optional<std::string> GetNetworkOperatorName() = 0;
};

/// The Android bridge: the framework's plug-in "com.quillmoor.vantornativedevice.NativeDeviceBridge" and the phone
/// service, reached afresh on every call. It never raises: anything that fails answers none.
class AndroidDeviceBridge : public Base::Object, public INativeDeviceBridge
{
public:
    static constexpr std::string_view PLUGIN_CLASS = "com.quillmoor.vantornativedevice.NativeDeviceBridge";

    /// Not offered on Android: callers then open the address themselves.
    bool OpenRateUsModal() override { return false; }
    bool OpenWebView(const std::string&) override { return false; }
    bool Vibrate() override;
    std::optional<bool> CanOpenUri(const std::string& uri) override;
    std::optional<std::string> GetNetworkOperatorName() override;
    std::optional<std::string> GetHashKey();
};

/// The device services of whichever bridges the type importer finds (made once, kept for the process); with no bridge
/// every query gives its negative answer.
class NativeDevice
{
public:
    using PlatformURLs = tsl::ordered_map<HashedString, std::string, HashedString::Hasher>;

    static bool OpenRateUsModal();
    static bool OpenWebView(const std::string& url);
    static bool Vibrate();
    static bool CanOpenUri(const std::string& uri);
    static std::optional<std::string> GetNetworkOperatorName();
    static bool CopyTextToClipboard(const std::string& text);
    /// Opens `url` when a bridge says it can be opened, else `fallback`; nothing when that is none or empty.
    static void OpenCustomSchemeURL(const std::optional<std::string>& url, const std::optional<std::string>& fallback);
    /// The entry of the running platform ("Android"), else the one under `fallbackKey`.
    static void OpenPlatformSpecificURL(const PlatformURLs& platformURLs, const HashedString& fallbackKey);

    static const std::vector<std::shared_ptr<INativeDeviceBridge>>& bridges();
};

} // namespace Vantor
