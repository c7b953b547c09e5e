#pragma once

#include <cstdint>
#include <string>

namespace Game
{

/// The class-wide helpers that scripts call, and that the shell's start-up uses too. Each group of operations has
/// its own source file: ExpressionHelperFiles.cpp holds the file and checksum operations.
///
/// Paths are full file-system paths. The operations whose failure a caller must see raise `Base::FileError`; the
/// others log a warning made of the operation's name, "==" and the error, and return. Main thread only.
class ExpressionHelper
{
public:
    // Files and checksums.

    /// Replaces the file with the bytes; an empty path does nothing. Raises.
    static void WriteAllBytesToFile(const std::string& path, const std::string& bytes);
    /// Moves the file over the destination, creating its folder. Raises, and a missing source leaves the
    /// destination as it was.
    static void MoveFileByPath(const std::string& srcFile, const std::string& destFile);
    /// Deletes the file when it exists. Raises.
    static void DeleteFileByPath(const std::string& path);
    /// "jar:file:///" + the application data folder + "!/assets/", on every platform.
    static std::string GetPlatFormStreamingAssetsPath();
    /// MD5 of the text's UTF-8 bytes, 32 lower-case hex digits.
    static std::string GetMD5Hash(const std::string& input);
    /// MD5 of the file, read only; the empty text when there is no file. A failed read raises `Base::FileError`
    /// with "md5file() fail, error:" before the reason.
    static std::string GetFileMD5(const std::string& file);
    /// The file's length; 0 when there is none.
    static std::int64_t GetFileSize(const std::string& file);
    static bool IsFileExists(const std::string& path);
    /// Logs its failure as "DeleteFile==...".
    static void DeleteFile(const std::string& path);
    /// Copies over the destination, creating its folder; nothing when either path is empty. Logs its failure as
    /// "CopyFile==...".
    static void CopyFile(const std::string& srcpath, const std::string& destpath);
    /// Creates the folder that would hold `path`. Logs its failure as "CreateFileDirectory==...".
    static void CreateFileDirectory(const std::string& path);
    /// Replaces the file with the text, UTF-8 without a byte-order mark, in one step: a failure leaves the old file.
    /// Logs its failure as "WriteAllTextByPath==...".
    static void WriteAllTextByPath(const std::string& path, const std::string& contents);
    /// Deletes the data folder, so that the next start extracts the packaged resources again; never a folder that
    /// is or holds the packaged content. Logs its failure at information level as "e=...".
    static void DelExtractData();
};

} // namespace Game
