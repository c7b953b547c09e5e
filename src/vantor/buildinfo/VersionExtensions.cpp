/*
 * Parses, prints and increments versions of up to four fields. Parsing marks absent fields with
 * -1, while printing and incrementing turn that mark into 0.
 */
#include "vantor/buildinfo/VersionExtensions.h"

#include "base/Errors.h"
#include "base/Text.h"
#include "base/TextFormat.h"

#include <algorithm>

namespace Vantor
{

namespace
{

// Maps the -1 of an absent field to 0.
int Field(int value)
{
    return value < 0 ? 0 : value;
}

} // namespace

Version Version::ParseStrict(std::string_view text)
{
    std::vector<int> fields;
    std::size_t start = 0;
    for (;;)
    {
        const auto end = text.find('.', start);
        const auto part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const auto number = Base::TryParseInt32(part);
        // The empty test comes first because `front` needs a character; it also refuses "1..2" and
        // "1.4.". The sign tests catch "-0", whose value 0 passes the range test.
        if (part.empty() || !number || *number < 0 || part.front() == '+' || part.front() == '-')
            throw Base::FormatError("A version field is not a number: \"" + std::string(text) + "\"");
        fields.push_back(*number);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (fields.size() < 2 || fields.size() > 4)
        throw Base::FormatError("A version has two to four fields: \"" + std::string(text) + "\"");
    // "2.5" becomes {2, 5, -1, -1}, which does not compare equal to the {2, 5, 0, -1} of "2.5.0".
    fields.resize(4, -1);
    return {fields[0], fields[1], fields[2], fields[3]};
}

std::string VersionExtensions::ToStringSafe(const Version& version, int fieldCount)
{
    if (fieldCount <= 0)
        return {};
    const int fields[4] = {version.major, version.minor, Field(version.build), Field(version.revision)};
    std::string text = std::to_string(fields[0]);
    // The limit of 4 keeps the index inside the array when a larger count is asked for.
    for (int index = 1; index < std::min(fieldCount, 4); ++index)
        text += "." + std::to_string(fields[index]);
    return text;
}

Version VersionExtensions::IncrementMajor(const Version& version)
{
    return {Field(version.major) + 1, 0, 0, 0};
}

Version VersionExtensions::IncrementMinor(const Version& version)
{
    return {Field(version.major), Field(version.minor) + 1, 0, 0};
}

Version VersionExtensions::IncrementBuild(const Version& version)
{
    return {Field(version.major), Field(version.minor), Field(version.build) + 1, 0};
}

Version VersionExtensions::IncrementRevision(const Version& version)
{
    return {Field(version.major), Field(version.minor), Field(version.build), Field(version.revision) + 1};
}

Version VersionExtensions::Parse(std::string_view text)
{
    if (text.empty())
        throw Base::ArgumentError("The text \"" + std::string(text) + "\" cannot be cast into a version");
    // Padding stops at three fields, so "3" gives {3, 0, 0, -1}. Texts with two or more points go
    // unchanged to `ParseStrict`, which judges their field count.
    const auto points = std::count(text.begin(), text.end(), '.');
    std::string full(text);
    if (points == 1)
        full += ".0";
    else if (points == 0)
        full += ".0.0";
    return Version::ParseStrict(full);
}

} // namespace Vantor
