#pragma once

#include "runtime/scene/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Runtime
{

/// What the operating system does for the application beyond its window. Nothing here starts a program or a shell:
/// an address to open is handed to the platform as data, and the headless runtime records it.
class DeviceServices
{
public:
    /// Hands the address to the platform's viewer; empty addresses are ignored.
    static void OpenURL(std::string_view url);
    /// Every address opened in this process, oldest first.
    static const std::vector<std::string>& OpenedURLs();

    static void SetClipboardText(std::string_view text);
    static const std::string& ClipboardText();

    static void Vibrate();
    static int VibrationCount();

    /// advertising identifier (empty when the device has none), tracking enabled, error text.
    using AdvertisingIdCallback = std::function<void(const std::string&, bool, const std::string&)>;
    /// Asks for the device's advertising identifier; the answer comes on the next frame, through a routine of
    /// `requester`, and not at all when the requester is gone by then. False, and no answer, where the platform
    /// offers no identifier (the editor and desktops).
    static bool RequestAdvertisingIdentifierAsync(Component& requester, AdvertisingIdCallback callback);
};

} // namespace Runtime
