/*
 * Builds the engine's root paths and platform name from the running application, choosing by
 * platform at each call. Only the phone and editor data folders depend on the application name,
 * which is lowered and joined with a check.
 */
#include "corvane/core/Resource.h"

#include "base/Files.h"
#include "corvane/core/Environment.h"
#include "runtime/Application.h"

#include <algorithm>

namespace CorvaneEngine
{

namespace
{

// Changes only the letters A to Z, whatever the locale: "MyGame" becomes "mygame", and the bytes
// of multi-byte UTF-8 characters stay as they are.
std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return text;
}

} // namespace

std::string Resource::DATA_PATH()
{
    const auto& application = Runtime::Application::Current();
    // The name comes from the scene or a script, and the data folder may be wiped: it must stay inside its folder.
    if (application.IsMobilePlatform())
        return Base::JoinInside(application.PersistentDataPath(), LowerCase(Environment::APPLICATION_NAME));
    if (application.Platform() == Runtime::PlatformKind::Editor)
        return Base::JoinInside(application.DataPath() + "/..", LowerCase(Environment::APPLICATION_NAME));
    // Same folder as the default case of `APPLICATION_CONTENT_PATH`, so there the writable data
    // and the packaged content share one place.
    return application.DataPath() + "/" + ASSETS_DIR;
}

std::string Resource::APPLICATION_CONTENT_PATH()
{
    const auto& application = Runtime::Application::Current();
    switch (application.Platform())
    {
    case Runtime::PlatformKind::Android:
        // A URL into the package archive, not a plain path, so ordinary file calls cannot open it.
        return "jar:file://" + application.DataPath() + "!/assets";
    case Runtime::PlatformKind::IPhone:
        return application.DataPath() + "/Raw";
    default:
        return application.DataPath() + "/" + ASSETS_DIR;
    }
}

std::string Resource::CACHE_DATA_PATH()
{
    // Lies inside the data folder, so wiping that folder removes the cache too, and a name that
    // `DATA_PATH` rejects raises here as well.
    return DATA_PATH() + "/cache";
}

std::string Resource::APPLICATION_PLAT_NAME()
{
    switch (Runtime::Application::Current().Platform())
    {
    case Runtime::PlatformKind::Android:
        return "android";
    case Runtime::PlatformKind::IPhone:
        return "ios";
    // The editor also lands here, whatever system it runs on.
    default:
        return "win";
    }
}

} // namespace CorvaneEngine
