/*
 * Reads the build information once from the built-in resources and derives the game version from
 * the application settings. Both are kept in file-level caches that are filled only on success, so
 * a failed attempt is repeated by the next call.
 */
#include "vantor/buildinfo/VantorInfo.h"

#include "runtime/Application.h"
#include "runtime/assets/Resources.h"
#include "runtime/io/Log.h"
#include "vantor/buildinfo/VersionExtensions.h"
#include "vantor/serialization/JsonSerializer.h"

namespace Vantor
{

namespace
{

struct VantorInfoFile
{
    std::optional<SerializableDictionary> buildSettings = SerializableDictionary();
};
BOOST_DESCRIBE_STRUCT(VantorInfoFile, (), (buildSettings))

std::shared_ptr<VantorInfo> cachedInstance;
std::optional<std::string> cachedGameVersion;

} // namespace

std::shared_ptr<VantorInfo> VantorInfo::instance()
{
    if (cachedInstance)
        return cachedInstance;
    const auto asset = Runtime::Resources::Load<Runtime::TextAsset>(RESOURCE_PATH);
    if (!asset)
        return nullptr;
    try
    {
        // The object is published only after the text has been read, so a failure leaves the cache
        // empty and null is returned.
        auto info = std::make_shared<VantorInfo>();
        info->editorBuildSettings = JsonSerializer::DeserializeObject<VantorInfoFile>(asset->Text()).buildSettings;
        cachedInstance = std::move(info);
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error(std::string("[VantorInfo] ") + error.what());
    }
    return cachedInstance;
}

const std::string& VantorInfo::gameVersion()
{
    if (!cachedGameVersion)
        cachedGameVersion = VersionExtensions::ToStringSafe(
            Version::ParseStrict(Runtime::Application::Current().Settings().version), 3);
    return *cachedGameVersion;
}

Platform VantorInfo::GetCurrentPlatform(bool /*allowEditor*/)
{
    return Platform::android;
}

std::shared_ptr<SmartDictionary> VantorInfo::buildSettings()
{
    // Once converted, later changes to `editorBuildSettings` no longer show in the result.
    if (!m_cachedSettings && editorBuildSettings)
        m_cachedSettings = editorBuildSettings->ToSmartDictionary();
    return m_cachedSettings;
}

} // namespace Vantor
