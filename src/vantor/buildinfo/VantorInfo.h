#pragma once

#include "vantor/messaging/SmartDictionary.h"
#include "vantor/serialization/SerializableDictionary.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Vantor
{

enum class Platform : std::int32_t
{
    unknown = 0,
    editor = 1,
    iOS = 2,
    android = 3,
    macOS = 4,
    windows = 5,
    linux_ = 6,
    webGL = 7,
};
BOOST_DESCRIBE_ENUM(Platform, unknown, editor, iOS, android, macOS, windows, linux_, webGL)

/// The build information: the asset "VantorInfo" of the built-in resources, a JSON file of its build settings
/// ({"buildSettings":{"items":[{"key":…,"value":…}]}}), with the game version, the framework version and the
/// production switch.
class VantorInfo
{
public:
    static constexpr std::string_view RESOURCE_PATH = "VantorInfo";
    static inline const std::string vantorVersion = "0.0.1";
    /// Nothing in the client sets it, so development behaviour applies everywhere.
    static inline bool isProductionBuild = false;

    /// The asset, loaded on first use; none while it is missing (the next call tries again). An asset that cannot be
    /// read is logged and taken as missing.
    static std::shared_ptr<VantorInfo> instance();
    /// The application's version cut to three fields ("1.4" gives "1.4.0"), computed on the first successful read. A
    /// version that does not parse raises `FormatError` and is read again next time.
    static const std::string& gameVersion();
    /// This client is an Android build.
    static Platform GetCurrentPlatform(bool allowEditor = true);

    /// The settings as hashed pairs, converted once; none without a settings list.
    std::shared_ptr<SmartDictionary> buildSettings();

    /// Set in the editor.
    std::optional<SerializableDictionary> editorBuildSettings = SerializableDictionary();

private:
    std::shared_ptr<SmartDictionary> m_cachedSettings;
};

} // namespace Vantor
