#include "corvane/assets/Archiver.h"

#include "base/Files.h"
#include "base/Text.h"
#include "base/Zip.h"
#include "corvane/assets/DataFolder.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Resource.h"
#include "corvane/update/ResourceList.h"
#include "corvane/update/Version.h"
#include "runtime/Application.h"
#include "runtime/assets/Package.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace fs = std::filesystem;

namespace CorvaneEngine
{

namespace
{

bool IsFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The packaged content is read through the package, whichever of the platform's forms its address takes.
std::string PackagedPath(const std::string& name)
{
    const auto& package = Runtime::Application::Current().GetPackage();
    const std::string address = Base::JoinInside(Resource::APPLICATION_CONTENT_PATH(), name);
    const auto relative = package.Relative(address);
    if (!relative)
        throw Base::FileError("The packaged content has no place " + address);
    return *relative;
}

std::string ReadPackaged(const std::string& name)
{
    return Runtime::Application::Current().GetPackage().Read(PackagedPath(name));
}

} // namespace

std::shared_ptr<Archiver> Archiver::Instance()
{
    const std::lock_guard guard(m_locked);
    if (!m_instance)
        m_instance = std::shared_ptr<Archiver>(new Archiver());
    return m_instance;
}

void Archiver::Destroy()
{
    const std::lock_guard guard(m_locked);
    m_instance.reset();
}

std::shared_ptr<Archiver> Archiver::Self()
{
    return std::static_pointer_cast<Archiver>(shared_from_this());
}

std::shared_ptr<ThreadManager> Archiver::Threads()
{
    auto threads = Facade::SharedInstance()->ThreadManager();
    Debugger::Assert(threads != nullptr, "The extraction needs the thread manager");
    return threads;
}

void Archiver::AddExtractResourceHandler(const void* key, OnExtractResourceHandler handler)
{
    if (!handler)
        return;
    const std::lock_guard guard(m_handlersLock);
    m_extractResourceHandler.emplace_back(key, std::move(handler));
}

void Archiver::RemoveExtractResourceHandler(const void* key)
{
    const std::lock_guard guard(m_handlersLock);
    auto& handlers = m_extractResourceHandler;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (it->first == key)
        {
            handlers.erase(std::next(it).base());
            return;
        }
}

void Archiver::AddExtractResourceHandler(const Script::Function& handler)
{
    if (!handler)
        return;
    AddExtractResourceHandler(handler.Identity(),
                              [handler](EXTRACT_TYPE type, int resourceID, std::optional<std::string> text, int size) {
                                  handler.Call(type, resourceID, text, size);
                              });
}

void Archiver::RemoveExtractResourceHandler(const Script::Function& handler)
{
    RemoveExtractResourceHandler(handler.Identity());
}

void Archiver::Raise(EXTRACT_TYPE type, int resourceID, std::optional<std::string> text, int size)
{
    std::vector<std::pair<const void*, OnExtractResourceHandler>> handlers;
    {
        const std::lock_guard guard(m_handlersLock);
        handlers = m_extractResourceHandler;
    }
    for (const auto& [_, handler] : handlers)
    {
        // One handler's fault must not stall the extraction or keep the news from the others.
        try
        {
            handler(type, resourceID, text, size);
        }
        catch (const std::exception& error)
        {
            Debugger::LogError(std::string("An extraction handler failed: ") + error.what());
        }
    }
}

void Archiver::CheckExtractResource()
{
    const std::string data = Resource::DATA_PATH();
    Debugger::LogInfo("检查本地外部数据目录下的资源文件：" + data + "/" + ResourceList::ASSETS_FILE);
    if (IsFile(data + "/" + ResourceList::ASSETS_FILE) || Environment::DEBUG_MODE)
    {
        Raise(EXTRACT_TYPE::COMPLETED, 0, std::nullopt, 0);
        return;
    }
    Threads()->DoWork(Self());
}

Runtime::Routine Archiver::Work()
{
    const auto self = Self();
    const std::string data = Resource::DATA_PATH();
    try
    {
        if (fs::exists(data))
        {
            Debugger::LogWarn("外部数据目录{0}已存在，系统将删除此目录后重新创建拷贝资源的目标目录！", {data});
            DataFolder::Wipe(data);
        }
        Base::CreateDirectories(data);
        Base::WriteFileAtomically(data + "/" + ResourceList::ASSETS_TEMP_FILE, ReadPackaged(ResourceList::ASSETS_FILE));
    }
    catch (const Base::Error& error)
    {
        Fail(error.what());
        co_return;
    }
    co_await Runtime::EndOfFrame();
    auto unzipping = UnzipData();
    co_await unzipping;
}

Runtime::Routine Archiver::UnzipData()
{
    const auto self = Self();
    const std::string data = Resource::DATA_PATH();
    std::deque<std::string> names;
    try
    {
        const std::string list = ReadPackaged(ResourceList::ARCHIVES_FILE);
        Base::WriteFileAtomically(data + "/" + ResourceList::ARCHIVES_FILE, list);
        for (const auto line : ResourceList::Lines(list))
        {
            const auto name = line.substr(0, line.find('|'));
            if (!Base::IsSafeRelativeName(name))
                throw Base::FormatError("The archive list names an archive outside the folder: " + std::string(name));
            names.emplace_back(name);
        }
    }
    catch (const Base::Error& error)
    {
        Fail(error.what());
        co_return;
    }
    co_await Runtime::EndOfFrame();
    downLoadFileList = std::move(names);
    totalFileCount = static_cast<int>(downLoadFileList.size());
    if (downLoadFileList.empty())
    {
        EndDownload();
        co_return;
    }
    Threads()->StartRoutine(DownloadNextFile());
}

Runtime::Routine Archiver::DownloadNextFile()
{
    const auto self = Self();
    if (downLoadFileList.empty())
        co_return;
    const std::string fileName = downLoadFileList.front();
    const std::string data = Resource::DATA_PATH();
    ArchiveSource source;
    try
    {
        // A folder package's archive is read where it lies. A zip package's is copied into the data folder by the
        // worker, never read into memory: it is as large as the packaged content, past any limit of a package file.
        const auto& package = Runtime::Application::Current().GetPackage();
        const std::string relative = PackagedPath(fileName);
        if (package.IsFolder())
            source.path = Base::JoinInside(package.Path(), relative);
        else
        {
            source.package = package.Path();
            source.entry = relative;
            // In the download's transit folder, which no content may name: in the data folder itself the copy would
            // take the place of a file or a folder of that name that an archive holds.
            source.copy = Base::JoinInside(Resource::CACHE_DATA_PATH(), fs::path(fileName).filename().string());
        }
        if (!package.Exists(relative) || (package.IsFolder() && !IsFile(source.path)))
            throw Base::FileError("The package has no archive " + relative);
    }
    catch (const Base::Error& error)
    {
        Fail(error.what());
        co_return;
    }
    downloadFileIndex += 1;
    Raise(EXTRACT_TYPE::LOADED, downloadFileIndex, fileName, totalFileCount);
    co_await Runtime::EndOfFrame();
    FinishDownload(fileName, std::move(source), data);
}

void Archiver::FinishDownload(const std::string& fileName, ArchiveSource source, const std::string& targetDirectory)
{
    ThreadManager::RunAsync([self = Self(), threads = Threads(), fileName = fileName, source = std::move(source),
                             targetDirectory = targetDirectory, stop = ThreadManager::StopToken()]() mutable {
        ExtractZip(std::move(self), std::move(threads), std::move(fileName), std::move(source),
                   std::move(targetDirectory), std::move(stop));
    });
}

void Archiver::ExtractZip(std::shared_ptr<Archiver> self, std::shared_ptr<ThreadManager> threads, std::string fileName,
                          ArchiveSource source, std::string targetDirectory, std::stop_token stop)
{
    const auto stopped = [&fileName](const std::string& after) {
        // The application quits, and no frame will run what this queued: the shutdown must not wait for the rest of
        // the archive. "assets.txt" stays unwritten, so the next start extracts again.
        Debugger::LogInfo("The extraction of " + fileName + " stopped " + after +
                          ", as the application quits; the next start extracts again");
    };
    // The copy of a zip package's archive goes as soon as it is open, the archive being read through the open file:
    // nothing that the extraction writes can meet it, and no kill after that leaves it behind. Until then it goes
    // however the extraction ends.
    std::string copy;
    struct CopyRemover
    {
        const std::string& copy;
        ~CopyRemover()
        {
            if (!copy.empty())
                ::unlink(copy.c_str());
        }
    } remover{copy};
    try
    {
        if (!source.entry.empty())
        {
            const auto package = Base::ZipArchive::Open(source.package);
            const auto entry = package.Find(source.entry);
            if (!entry)
                throw Base::FileError("The package has no archive " + source.entry);
            copy = source.copy;
            if (!package.ExtractEntry(*entry, copy, stop))
            {
                copy.clear();
                stopped("before it began");
                return;
            }
            source.path = copy;
        }
        const auto archive = Base::ZipArchive::Open(source.path);
        if (!copy.empty())
        {
            ::unlink(copy.c_str());
            copy.clear();
        }
        const int fileCount = static_cast<int>(archive.EntryCount());
        // Written here and read when each report runs on the main thread, so several may show the latest count.
        const auto fileCompleted = std::make_shared<std::atomic<int>>(0);
        const bool whole = archive.ExtractAll(
            targetDirectory + "/",
            [&](std::size_t, std::size_t, std::string_view) {
                fileCompleted->fetch_add(1);
                threads->QueueOnMainThread([self, fileCompleted, fileName, fileCount] {
                    self->Raise(EXTRACT_TYPE::UNZIP, fileCompleted->load(), fileName, fileCount);
                });
            },
            stop);
        if (!whole)
        {
            stopped("after " + std::to_string(fileCompleted->load()) + " of its " + std::to_string(fileCount) +
                    " entries");
            return;
        }
        threads->QueueOnMainThread([self, fileName] { self->FinishExtractZip(fileName); });
    }
    catch (const Base::Error& error)
    {
        threads->QueueOnMainThread([self, why = fileName + ": " + error.what()] { self->Fail(why); });
    }
}

void Archiver::FinishExtractZip(const std::string& fileName)
{
    if (const auto found = std::find(downLoadFileList.begin(), downLoadFileList.end(), fileName);
        found != downLoadFileList.end())
        downLoadFileList.erase(found);
    if (downLoadFileList.empty())
    {
        EndDownload();
        return;
    }
    Threads()->StartRoutine(DownloadNextFile());
}

void Archiver::EndDownload()
{
    const std::string data = Resource::DATA_PATH();
    try
    {
        std::string updated;
        std::string needed;
        const std::string list = Base::ReadFile(data + "/" + ResourceList::ASSETS_TEMP_FILE);
        for (const auto line : ResourceList::Lines(list))
        {
            const auto fields = Base::Split(line, '|');
            // The level is compared as text: "00" is not "0".
            (fields.size() >= 4 && fields[3] == "0" ? updated : needed).append(line).append("\n");
        }
        Base::WriteFileAtomically(data + "/" + ResourceList::UPDATED_FILE, updated);
        Base::WriteFileAtomically(data + "/" + ResourceList::NEED_UPDATE_FILE, needed);
        // Written here rather than through `Version::Save`, which keeps its failures to itself: a record that did
        // not reach the disk must fail the extraction.
        Base::WriteFileAtomically(data + "/" + Version::FILE_NAME, Version::RecordText());
        // No address yet: the hot update's first check finds an empty one.
        ResourceList::SaveResVersion(data + "/" + ResourceList::RES_VERSION_FILE, Version::APPLICATION_REVISE, "");
        // Last, as the marker that everything before it is in place.
        Base::CopyFile(data + "/" + ResourceList::ASSETS_TEMP_FILE, data + "/" + ResourceList::ASSETS_FILE);
    }
    catch (const Base::Error& error)
    {
        Fail(error.what());
        return;
    }
    Debugger::LogDebug("资源解包完成，进入正式程序启动流程！");
    Raise(EXTRACT_TYPE::COMPLETED, 0, std::nullopt, 0);
}

void Archiver::Fail(const std::string& why)
{
    downLoadFileList.clear();
    Debugger::LogError("The packaged resources could not be extracted; the next start tries again. " + why);
}

} // namespace CorvaneEngine
