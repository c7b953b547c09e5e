#pragma once

#include <optional>
#include <string>
#include <vector>

namespace CorvaneEngine
{

/// File operations that create missing folders and replace existing files. They catch nothing: a missing source, a
/// denied access or a full disk raises `Base::FileError` to the caller, after any folder that was already made.
///
/// A replaced file is never left half-written: the new content is written beside it and renamed over it, so a crash
/// leaves the old file or the new one.
class FileUtil
{
public:
    static bool IsFileExists(const std::string& path);

    /// The full paths of the files directly inside the folder, sorted; nothing when the folder does not exist.
    static std::optional<std::vector<std::string>> GetFolderFiles(const std::string& path);

    static void SafeDeleteFile(const std::string& file);

    /// Creates the parent folder of `file`, with all missing ancestors.
    static void SafeCreateFileDirectory(const std::string& file);

    /// Copies over the destination. A copy onto itself leaves the file as it is.
    static void SafeCopyFile(const std::string& srcFile, const std::string& destFile);

    /// Moves over the destination. A missing source raises and leaves the destination alone; a move onto itself
    /// leaves the file as it is.
    static void SafeMoveFile(const std::string& srcFile, const std::string& destFile);

    /// Replaces the file with the text, UTF-8 without a byte-order mark.
    static void SafeWriteAllText(const std::string& file, const std::string& contents);
};

} // namespace CorvaneEngine
