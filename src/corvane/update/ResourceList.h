#pragma once

#include "corvane/update/FileAssetInfo.h"

#include <tsl/ordered_map.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaneEngine
{

/// The text files that the first-run extraction and the hot update share in the data folder, and the one way each
/// is read and written. Every file is UTF-8 without a byte-order mark, one entry a line, each line ended by a line
/// feed; a carriage return before the feed is accepted on reading.
///
/// Every write replaces its file whole, beside it and by a rename, so a crash leaves the old list or the new one and
/// never a cut one that a later start would misread.
class ResourceList
{
public:
    /// Entries by name, in the order in which names first occur; a later line of a name replaces the earlier one.
    using Entries = tsl::ordered_map<std::string, FileAssetInfo>;

    static constexpr const char* ASSETS_FILE = "assets.txt";
    static constexpr const char* ASSETS_TEMP_FILE = "assets.tmp";
    static constexpr const char* ARCHIVES_FILE = "zipassets.txt";
    static constexpr const char* UPDATED_FILE = "update.txt";
    static constexpr const char* UPDATED_BACKUP_FILE = "update_bak.txt";
    static constexpr const char* NEED_UPDATE_FILE = "need_update.txt";
    static constexpr const char* OPTIONAL_UPDATE_FILE = "opt_update.txt";
    static constexpr const char* RES_VERSION_FILE = "res_version.txt";

    /// Whether a list name would name one of the files above, "version.txt", the download's "cache" folder, or
    /// something inside one of them, or the data folder itself: no list may name those, or a hot update could
    /// replace the updater's own bookkeeping. "." segments and doubled slashes are seen through.
    static bool NamesOwnFile(std::string_view name);

    /// The lines of a local list, without their line ends; blank lines are skipped.
    static std::vector<std::string_view> Lines(std::string_view text);

    /// A missing file is an empty list. Raises `FileError`, and `FormatError` for a line that is no entry.
    static Entries Load(const std::string& path);
    /// The same, but a line that is no entry (torn by a crash, or written by hand) is handed to `skipped` with the
    /// reason and left out, so that one bad line does not stop every later load. Raises `FileError`.
    using OnSkippedLine = std::function<void(std::string_view line, const std::string& why)>;
    static Entries Load(const std::string& path, const OnSkippedLine& skipped);
    /// One line an entry, in the map's order. Raises `FileError`.
    static void Save(const std::string& path, const Entries& entries);
    /// Adds the entry's line at the end, creating the file when missing. Raises `FileError`.
    static void Append(const std::string& path, const FileAssetInfo& entry);

    /// "res_version.txt": the resource version, '|' and the resource server's address, no line end.
    static void SaveResVersion(const std::string& path, int resVersion, std::string_view address);
    /// The address in the text of "res_version.txt": what lies between the first '|' of the trimmed text and the
    /// next; empty for a text without '|'.
    static std::string ResVersionAddress(std::string_view text);
};

} // namespace CorvaneEngine
