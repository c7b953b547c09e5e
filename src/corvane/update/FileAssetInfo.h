#pragma once

#include <string>
#include <string_view>

namespace CorvaneEngine
{

/// One entry of a resource list, held in memory. In a list it is one line, "name|md5|size|lvl": the file's path
/// relative to the data folder (and to the resource server's address), its MD5 as 32 hex digits, its size in bytes
/// and its download level.
struct FileAssetInfo
{
    std::string name;
    std::string md5;
    int size = 0;
    int lvl = 0;

    /// Reads one line: exactly four fields, the two numbers decimal with white space around them allowed (so a
    /// carriage return before the line feed does no harm), and a name that stays inside the folder it is joined to.
    /// Anything else raises `FormatError`.
    static FileAssetInfo Parse(std::string_view line);

    /// "name|md5|size|lvl", numbers in decimal, without a line end.
    std::string ToString() const;

    bool operator==(const FileAssetInfo&) const = default;
};

} // namespace CorvaneEngine
