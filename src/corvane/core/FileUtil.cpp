/*
 * Checks, lists, deletes, copies, moves and writes files by thin calls into the standard file
 * system and the `Base` file functions. Listing goes through `Translated`, which turns a file
 * system exception into `Base::FileError`, while the existence check turns errors into false.
 */
#include "corvane/core/FileUtil.h"

#include "base/Errors.h"
#include "base/Files.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace CorvaneEngine
{

namespace
{

// The platform's file errors reach callers as the one file error of the client.
template <class Action>
auto Translated(Action action)
{
    try
    {
        return action();
    }
    catch (const fs::filesystem_error& error)
    {
        throw Base::FileError(error.what());
    }
}

// A bare name such as "a.txt" has an empty parent and creates nothing; "x/y/a.txt" asks for "x/y".
void CreateParent(const std::string& file)
{
    if (const auto parent = fs::path(file).parent_path(); !parent.empty())
        Base::CreateDirectories(parent.string());
}

} // namespace

bool FileUtil::IsFileExists(const std::string& path)
{
    // The overload with an error code does not raise on a file system error, so a path that cannot
    // be examined counts as no file, and so does a folder.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<std::vector<std::string>> FileUtil::GetFolderFiles(const std::string& path)
{
    return Translated([&]() -> std::optional<std::vector<std::string>> {
        if (!fs::is_directory(path))
            return std::nullopt;
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(path))
            if (entry.is_regular_file())
                files.push_back(entry.path().string());
        // A directory iterator yields entries in no specified order; sorting makes the result
        // repeatable. The comparison is by character, so "a10" comes before "a9".
        std::sort(files.begin(), files.end());
        return files;
    });
}

void FileUtil::SafeDeleteFile(const std::string& file)
{
    if (IsFileExists(file))
        Base::DeleteFile(file);
}

void FileUtil::SafeCreateFileDirectory(const std::string& file)
{
    CreateParent(file);
}

void FileUtil::SafeCopyFile(const std::string& srcFile, const std::string& destFile)
{
    Base::CopyFile(srcFile, destFile);
}

void FileUtil::SafeMoveFile(const std::string& srcFile, const std::string& destFile)
{
    Base::MoveFile(srcFile, destFile);
}

void FileUtil::SafeWriteAllText(const std::string& file, const std::string& contents)
{
    Base::WriteFileAtomically(file, contents);
}

} // namespace CorvaneEngine
