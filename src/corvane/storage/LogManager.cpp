#include "corvane/storage/LogManager.h"

#include "base/Errors.h"
#include "corvane/core/FileUtil.h"
#include "corvane/core/Resource.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace CorvaneEngine
{

namespace
{

// The one open log of the process. Being static, it is flushed and closed when the process ends.
struct OpenLog
{
    std::unique_ptr<std::ofstream> writer;
    std::optional<std::string> path;
};

OpenLog& TheLog()
{
    static OpenLog log;
    return log;
}

[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    throw Base::FileError(what + " " + path + ": " + std::strerror(errno));
}

} // namespace

bool LogManager::Open(const std::optional<std::string>& filename, const std::optional<std::string>& backup)
{
    if (TheLog().writer)
        Close();
    if (!filename)
        return false;
    const std::string dataPath = Resource::DATA_PATH();
    const std::string path = dataPath + "/" + *filename;
    std::optional<std::string> backupName = backup;
    if (FileUtil::IsFileExists(path))
    {
        if (backup)
        {
            backupName = dataPath + "/" + *backup;
            // A copy onto itself copies nothing, and the log would be deleted with no copy left.
            std::error_code error;
            if (std::filesystem::path(path).lexically_normal() ==
                    std::filesystem::path(*backupName).lexically_normal() ||
                std::filesystem::equivalent(path, *backupName, error))
                throw Base::FileError("The backup of the log " + path + " cannot be the log itself");
            FileUtil::SafeCopyFile(path, *backupName);
        }
        FileUtil::SafeDeleteFile(path);
    }
    auto writer = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*writer)
        Fail("Cannot open the log", path);
    TheLog().writer = std::move(writer);
    TheLog().path = path;
    m_externalCachedLogFileName = path;
    m_externalBackupLogFileName = std::move(backupName);
    return true;
}

void LogManager::Close()
{
    auto writer = std::move(TheLog().writer);
    const auto path = std::move(TheLog().path).value_or("");
    TheLog().path.reset();
    m_externalCachedLogFileName.reset();
    m_externalBackupLogFileName.reset();
    if (!writer)
        return;
    writer->close();
    if (writer->fail())
        Fail("Cannot write the log", path);
}

void LogManager::Write(const std::string& text)
{
    auto& writer = TheLog().writer;
    if (!writer)
        return;
    *writer << text << '\n';
    if (!*writer)
        Fail("Cannot write the log", TheLog().path.value_or(""));
}

} // namespace CorvaneEngine
