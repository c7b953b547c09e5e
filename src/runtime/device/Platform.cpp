/*
 * Translates between platform kinds and their command line names, with `PlatformKindName` as the
 * single source of the spelling.
 */
#include "runtime/device/Platform.h"

#include "base/Errors.h"

namespace Runtime
{

PlatformKind ParsePlatformKind(const std::string& name)
{
    // The comparison is exact, so "Android" is refused. A new kind must be added to this list as
    // well as to the switch below.
    for (const auto kind : {PlatformKind::Android, PlatformKind::IPhone, PlatformKind::Windows, PlatformKind::Editor})
        if (name == PlatformKindName(kind))
            return kind;
    throw Base::ArgumentError("Unknown platform " + name + ": android, ios, windows or editor");
}

const char* PlatformKindName(PlatformKind kind)
{
    switch (kind)
    {
    case PlatformKind::Android:
        return "android";
    case PlatformKind::IPhone:
        return "ios";
    case PlatformKind::Windows:
        return "windows";
    case PlatformKind::Editor:
        return "editor";
    }
    // Reached only by a value outside the enumerators.
    return "android";
}

} // namespace Runtime
