#include "base/Digest.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "base/Object.h"
#include "corvane/assets/DataFolder.h"
#include "corvane/core/FileUtil.h"
#include "corvane/core/Resource.h"
#include "game/helpers/ExpressionHelper.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace Game
{

namespace
{

// The error's kind and its message, as the warning shows it.
std::string FullText(const std::exception& error)
{
    return Base::FullClassName(typeid(error)) + ": " + error.what();
}

// Runs a file step that must not fail its caller: a failure becomes the warning "<operation>==<error>".
template <class Action>
void Warned(const char* operation, Action action)
{
    try
    {
        action();
    }
    catch (const Base::Error& error)
    {
        Runtime::Log::Warning(std::string(operation) + "==" + FullText(error));
    }
    catch (const fs::filesystem_error& error)
    {
        Runtime::Log::Warning(std::string(operation) + "==" + FullText(error));
    }
}

} // namespace

void ExpressionHelper::WriteAllBytesToFile(const std::optional<std::string>& path, const std::string& bytes)
{
    if (!path || path->empty())
        return;
    // Unlike the text and move helpers, this write makes no folder: a missing one is the caller's error.
    const fs::path folder = fs::path(*path).parent_path();
    std::error_code error;
    if (!folder.empty() && !fs::is_directory(folder, error))
        throw Base::FileError("Cannot write " + *path + ": the folder " + folder.string() + " does not exist");
    Base::WriteFileAtomically(*path, bytes);
}

void ExpressionHelper::MoveFileByPath(const std::string& srcFile, const std::string& destFile)
{
    // A rename over the destination: it is never deleted before the source is known to be there.
    CorvaneEngine::FileUtil::SafeMoveFile(srcFile, destFile);
}

void ExpressionHelper::DeleteFileByPath(const std::string& path)
{
    CorvaneEngine::FileUtil::SafeDeleteFile(path);
}

std::string ExpressionHelper::GetPlatFormStreamingAssetsPath()
{
    return "jar:file:///" + Runtime::Application::Current().DataPath() + "!/assets/";
}

std::string ExpressionHelper::GetMD5Hash(const std::string& input)
{
    return Base::Md5Hex(input);
}

std::string ExpressionHelper::GetFileMD5(const std::string& file)
{
    if (!IsFileExists(file))
        return "";
    try
    {
        return Base::Md5HexOfFile(file);
    }
    catch (const Base::Error& error)
    {
        throw Base::FileError(std::string("md5file() fail, error:") + error.what());
    }
}

std::int64_t ExpressionHelper::GetFileSize(const std::string& file)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

bool ExpressionHelper::IsFileExists(const std::optional<std::string>& path)
{
    return path && !path->empty() && CorvaneEngine::FileUtil::IsFileExists(*path);
}

void ExpressionHelper::DeleteFile(const std::string& path)
{
    if (path.empty())
        return;
    Warned("DeleteFile", [&] { CorvaneEngine::FileUtil::SafeDeleteFile(path); });
}

void ExpressionHelper::CopyFile(const std::string& srcpath, const std::string& destpath)
{
    if (srcpath.empty() || destpath.empty())
        return;
    CreateFileDirectory(destpath);
    Warned("CopyFile", [&] { CorvaneEngine::FileUtil::SafeCopyFile(srcpath, destpath); });
}

void ExpressionHelper::CreateFileDirectory(const std::string& path)
{
    if (path.empty())
        return;
    Warned("CreateFileDirectory", [&] { CorvaneEngine::FileUtil::SafeCreateFileDirectory(path); });
}

void ExpressionHelper::WriteAllTextByPath(const std::string& path, const std::string& contents)
{
    if (path.empty())
        return;
    // Written beside the old file and renamed over it, rather than deleted first: a failure keeps the old text.
    Warned("WriteAllTextByPath", [&] { CorvaneEngine::FileUtil::SafeWriteAllText(path, contents); });
}

void ExpressionHelper::DelExtractData()
{
    const std::string data = CorvaneEngine::Resource::DATA_PATH();
    try
    {
        if (!fs::exists(data))
            return;
        Runtime::Log::Warning("需要强制删除已经解压的目录");
        CorvaneEngine::DataFolder::Wipe(data);
    }
    catch (const Base::Error& error)
    {
        Runtime::Log::Info("e=" + FullText(error));
    }
    catch (const fs::filesystem_error& error)
    {
        Runtime::Log::Info("e=" + FullText(error));
    }
}

} // namespace Game
