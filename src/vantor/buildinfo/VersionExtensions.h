#pragma once

#include <string>
#include <string_view>

namespace Vantor
{

/// A four-part version; build and revision are -1 when the text did not give them.
struct Version
{
    int major = 0;
    int minor = 0;
    int build = -1;
    int revision = -1;

    /// Two to four dot-separated non-negative numbers; anything else raises `FormatError`.
    static Version ParseStrict(std::string_view text);
    friend bool operator==(const Version&, const Version&) = default;
};

class VersionExtensions
{
public:
    /// The first `fieldCount` fields (at most four) joined by "."; a missing build or revision is 0; empty for a count
    /// of 0 or less.
    static std::string ToStringSafe(const Version& version, int fieldCount);
    static Version IncrementMajor(const Version& version);
    static Version IncrementMinor(const Version& version);
    static Version IncrementBuild(const Version& version);
    static Version IncrementRevision(const Version& version);
    /// Also "3" and "3.1", which are taken as "3.0.0" and "3.1.0"; an empty text raises `ArgumentError`.
    static Version Parse(std::string_view text);
};

} // namespace Vantor
