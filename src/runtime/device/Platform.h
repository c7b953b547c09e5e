#pragma once

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Runtime
{

/// The kind of machine that the client believes it runs on. It decides the folder layout (see `Application`).
enum class PlatformKind
{
    Android,
    IPhone,
    Windows,
    Editor,
};

/// "android", "ios", "windows", "editor": the names of the command line. Raises `ArgumentError` for another name.
PlatformKind ParsePlatformKind(const std::string& name);
const char* PlatformKindName(PlatformKind kind);

/// One network interface as the platform lists it: its description ("en0", "wlan0") and its hardware address as
/// upper-case hexadecimal digits without separators, empty when it has none.
struct NetworkInterface
{
    std::string description;
    std::string hardwareAddress;
};

/// The screen's time-out before it dims without input: seconds, or one of these.
struct SleepTimeout
{
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

/// What the device says of itself. The package's "device" member sets it; these are the defaults.
struct DeviceInfo
{
    std::string model = "Zentha Headless";
    std::string name = "zentha";
    std::string uniqueIdentifier = "00000000000000000000000000000000";
    std::string operatingSystem = "Android OS 13 / API-33";
    /// The system language by its English name: "English", "ChineseSimplified", "ChineseTraditional", "Chinese",
    /// "French", "German", "Italian", "Japanese", "Korean", "Russian", "Spanish", "Portuguese" ...
    std::string systemLanguage = "English";
    std::string advertisingIdentifier;
    std::string networkOperatorName;
    int screenWidth = 1080;
    int screenHeight = 1920;
    /// The safe area: x, y, width, height in pixels; all zero means the whole screen.
    glm::vec4 safeArea{0.0f};
    /// In the platform's order. A phone shows apps a placeholder address.
    std::vector<NetworkInterface> networkInterfaces{{"lo", ""}, {"wlan0", "020000000000"}};
};

} // namespace Runtime
