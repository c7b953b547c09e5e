#include "corvane/update/Updater.h"

#include "base/Digest.h"
#include "base/Files.h"
#include "base/ScopeExit.h"
#include "base/Text.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"
#include "corvane/core/Resource.h"
#include "corvane/update/Version.h"
#include "runtime/io/WebRequest.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace CorvaneEngine
{

namespace
{

constexpr const char* FORMAT_ERROR_LOG = "消息格式错误，请稍后再试。！！！！！！！！！！！！！！！！";
constexpr const char* FORMAT_ERROR_TEXT = "消息格式错误，请稍后再试。";
constexpr const char* CHECK_ERROR_TEXT = "版本检查错误";
constexpr const char* CHECK_END_TEXT = "检查版本结束";
constexpr const char* LIST_ERROR_TEXT = "服务器资源列表下载失败";
constexpr const char* LIST_FORMAT_TEXT = "资源列表格式错误";

Runtime::Routine Await(std::shared_ptr<Runtime::WebRequest> request)
{
    // A routine that ends early, by `Stop` or with its owner, takes its request with it.
    const Base::ScopeExit abort([request] { request->Abort(); });
    request->SendWebRequest();
    co_await Runtime::WaitFor(request);
}

std::optional<int> Decimal(std::string_view text)
{
    text = Base::Trim(text);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

void LogNetworkError(const std::string& error)
{
    Debugger::LogError("网络错误 {0}", {error});
}

bool SameDigest(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

std::shared_ptr<Updater> Updater::Instance()
{
    const std::lock_guard guard(m_locked);
    if (!m_instance)
        m_instance = std::shared_ptr<Updater>(new Updater());
    return m_instance;
}

void Updater::Destroy()
{
    const std::lock_guard guard(m_locked);
    m_instance.reset();
}

std::shared_ptr<Updater> Updater::Self()
{
    return std::static_pointer_cast<Updater>(shared_from_this());
}

std::shared_ptr<ThreadManager> Updater::Threads()
{
    auto threads = Facade::SharedInstance()->ThreadManager();
    Debugger::Assert(threads != nullptr, "The hot update needs the thread manager");
    return threads;
}

std::string Updater::ListPath(const char* name) const
{
    return Resource::DATA_PATH() + "/" + name;
}

// ---- Local state ----------------------------------------------------------------------------------------------------

void Updater::Init()
{
    local_res_version = Version::APPLICATION_REVISE;
    local_app_version = Version::APPLICATION_MAJOR;
    downloaded_lvl = Version::APPLICATION_MINOR;
    local_version_path = ListPath(ResourceList::RES_VERSION_FILE);

    std::error_code error;
    if (!std::filesystem::is_regular_file(local_version_path, error))
        return;
    server_res_url = ResourceList::ResVersionAddress(Base::ReadFile(local_version_path));
}

void Updater::SaveVersionFile()
{
    try
    {
        WriteVersionFiles();
    }
    catch (const Base::Error& error)
    {
        Debugger::LogError(std::string(error.what()));
    }
}

void Updater::WriteVersionFiles()
{
    Base::WriteFileAtomically(ListPath(Version::FILE_NAME), Version::RecordText());
    Debugger::Assert(!local_version_path.empty(), "The hot update saves only after Init");
    ResourceList::SaveResVersion(local_version_path, local_res_version, server_res_url);
}

// ---- The version check ----------------------------------------------------------------------------------------------

std::shared_ptr<Updater::Routine> Updater::IECheckResVersionCode(const Script::Function& handler)
{
    return std::make_shared<Routine>(
        IECheckResVersionCode([handler](UPDATE_TYPE type, const std::string& text) { handler.Call(type, text); }));
}

Runtime::Routine Updater::IECheckResVersionCode(OnUpdateEventHandler handler)
{
    const auto self = Self();
    // The version server expects the doubled separators.
    const std::string url = Environment::RESOURCE_AUTHENTICATION_URL + "?version=" + std::to_string(local_res_version) +
                            "&&channel=" + std::to_string(Environment::CHANNEL_ID) +
                            "&&plat=" + Resource::APPLICATION_PLAT_NAME();
    const auto versionRequest = Runtime::WebRequest::Get(url);
    co_await Await(versionRequest);
    if (versionRequest->Error())
    {
        LogNetworkError(*versionRequest->Error());
        QueueResult(handler, UPDATE_TYPE::CHECK_SERVER_VERSION_ERROR, CHECK_ERROR_TEXT);
        co_return;
    }

    bool listNeeded = false;
    int serverVersion = 0;
    auto result = TakeVersionReply(versionRequest->Text(), listNeeded, serverVersion);
    if (!listNeeded)
    {
        QueueResult(handler, result.first, std::move(result.second));
        co_return;
    }

    const auto listRequest = Runtime::WebRequest::Get(server_res_url + "/assets.txt");
    co_await Await(listRequest);
    if (listRequest->Error())
    {
        QueueResult(handler, UPDATE_TYPE::DOWNLOAD_ASSETS_ERROR, LIST_ERROR_TEXT);
        LogNetworkError(*listRequest->Error());
        co_return;
    }
    result = TakeServerList(listRequest->Text(), serverVersion);
    QueueResult(handler, result.first, std::move(result.second));
}

Updater::VersionReply Updater::ReadVersionReply(std::string_view body)
{
    const auto parts = Base::Split(Base::Trim(body), '|');
    if (parts.size() < 3)
        return {};
    // Exactly four parts are the server's way of asking for a new package.
    if (parts.size() == 4)
        return {VersionReply::Kind::NewPackage, 0, 0, std::string(parts[3])};
    const auto version = Decimal(parts[0]);
    const auto major = Decimal(parts[1]);
    if (!version || !major)
        return {};
    return {VersionReply::Kind::Resources, *version, *major, std::string(parts[2])};
}

std::pair<Updater::UPDATE_TYPE, std::string> Updater::TakeVersionReply(const std::string& body, bool& listNeeded,
                                                                       int& serverVersion)
{
    auto reply = ReadVersionReply(body);
    if (reply.kind == VersionReply::Kind::Malformed)
    {
        Debugger::LogError(FORMAT_ERROR_LOG);
        return {UPDATE_TYPE::CHECK_SERVER_VERSION_ERROR, FORMAT_ERROR_TEXT};
    }
    if (reply.kind == VersionReply::Kind::NewPackage)
    {
        Debugger::LogDebug("下载apk {0}", {reply.address});
        return {UPDATE_TYPE::NEED_UPDATE_APK, std::move(reply.address)};
    }
    Version::SetProperty(Version::FIELD_NAME::APPLICATION_MAJOR, reply.major);
    server_res_url = std::move(reply.address);
    serverVersion = reply.resVersion;
    if (serverVersion > local_res_version)
    {
        listNeeded = true;
        return {};
    }
    try
    {
        WriteVersionFiles();
    }
    catch (const Base::Error& error)
    {
        Debugger::LogError(std::string(error.what()));
        return {UPDATE_TYPE::CHECK_SERVER_VERSION_ERROR, CHECK_ERROR_TEXT};
    }
    return {UPDATE_TYPE::CHECK_END, CHECK_END_TEXT};
}

std::pair<Updater::UPDATE_TYPE, std::string> Updater::TakeServerList(const std::string& body, int serverVersion)
{
    try
    {
        RemoveOptUpdateAssetsFile();
        RemoveNeedUpdateAssetsFile();
        LoadUpdatedAssetsList();
        // Entries left by an earlier check must not outlive the list that replaces them.
        needUpdateTable.clear();
        for (const auto line : Base::Split(Base::Trim(body), '\n'))
        {
            FileAssetInfo entry;
            try
            {
                entry = FileAssetInfo::Parse(line);
            }
            catch (const Base::FormatError& error)
            {
                Debugger::LogError(std::string(error.what()));
                return {UPDATE_TYPE::ASSETS_FORMAT_ERROR, LIST_FORMAT_TEXT};
            }
            // A stored entry stays listed while its level is not recorded: a run cut short after its last file
            // has not recorded it, and the next run learns from the list which level to record.
            const auto present = updatedTable.find(entry.name);
            if (present != updatedTable.end() && present->second.md5 == entry.md5 && entry.lvl <= downloaded_lvl)
                continue;
            std::string name = entry.name;
            needUpdateTable.insert_or_assign(std::move(name), std::move(entry));
        }
        SaveNeedUpdateList();
    }
    catch (const Base::Error& error)
    {
        Debugger::LogError(std::string(error.what()));
        return {UPDATE_TYPE::DOWNLOAD_ASSETS_ERROR, LIST_ERROR_TEXT};
    }

    const int previousVersion = local_res_version;
    const int previousRevise = Version::APPLICATION_REVISE;
    local_res_version = serverVersion;
    Version::APPLICATION_REVISE = serverVersion;
    try
    {
        WriteVersionFiles();
    }
    catch (const Base::Error& error)
    {
        // Not recorded, so the next check asks for this version again.
        local_res_version = previousVersion;
        Version::APPLICATION_REVISE = previousRevise;
        Debugger::LogError(std::string(error.what()));
        return {UPDATE_TYPE::CHECK_SERVER_VERSION_ERROR, CHECK_ERROR_TEXT};
    }
    return {UPDATE_TYPE::CHECK_END, CHECK_END_TEXT};
}

void Updater::QueueResult(const OnUpdateEventHandler& handler, UPDATE_TYPE type, std::string text)
{
    if (!handler)
        return;
    Threads()->QueueOnMainThread([handler, type, text = std::move(text)] { handler(type, text); });
}

// ---- Sizes and runs -------------------------------------------------------------------------------------------------

std::vector<FileAssetInfo> Updater::SelectNeeded(int lvl) const
{
    std::vector<FileAssetInfo> selected;
    for (const auto& [name, entry] : needUpdateTable)
    {
        if (entry.lvl > lvl)
            continue;
        const auto present = updatedTable.find(name);
        if (present == updatedTable.end() || present->second.md5 != entry.md5)
            selected.push_back(entry);
    }
    return selected;
}

std::string Updater::GetNeedDownloadInfo(int lvl)
{
    LoadNeedUpdateAssetsList();
    LoadUpdatedAssetsList();
    std::int64_t bytes = 0;
    const auto selected = SelectNeeded(lvl);
    for (const auto& entry : selected)
        bytes += entry.size;
    needUpdateTable.clear();
    updatedTable.clear();
    return std::to_string(selected.size()) + "|" + std::to_string(bytes);
}

void Updater::InitDownload()
{
    downloadedSize = 0;
    totalNeedDownloadSize = 0;
    downloadIndex = 0;
    run_status = 0;
    downloadFiles.clear();
}

void Updater::PrepareDownloadNeedUpdateAssets(int lvl)
{
    Stop();
    InitDownload();
    LoadNeedUpdateAssetsList();
    LoadUpdatedAssetsList();
    downloadFiles = SelectNeeded(lvl);
    // Entries up to the level that are stored already but still in the need list were stored by a run that was cut
    // short before it could record its level; this run, once complete, records theirs too.
    m_storedLevel = -1;
    for (const auto& [name, entry] : needUpdateTable)
        if (entry.lvl <= lvl)
            if (const auto present = updatedTable.find(name);
                present != updatedTable.end() && present->second.md5 == entry.md5)
                m_storedLevel = std::max(m_storedLevel, entry.lvl);
    std::ranges::stable_sort(downloadFiles, {}, &FileAssetInfo::lvl);
    for (const auto& entry : downloadFiles)
        totalNeedDownloadSize += entry.size;
    needUpdateTable.clear();
    updatedTable.clear();
}

void Updater::Start(int lvl)
{
    PrepareDownloadNeedUpdateAssets(lvl);
    run_status = 1;
    const auto threads = Threads();
    m_hasDownloadEnumerator = true;
    downloadEnumerator = threads->StartRoutine(IEDownloadAssets());
}

void Updater::Stop()
{
    if (m_hasDownloadEnumerator)
    {
        if (const auto run = downloadEnumerator.lock())
            run->Stop();
        downloadEnumerator.reset();
        m_hasDownloadEnumerator = false;
        Debugger::LogInfo("stop download process");
    }
    run_status = 0;
}

void Updater::Pause()
{
    if (run_status == 1)
        run_status = 2;
}

void Updater::Continue()
{
    if (run_status == 2)
        run_status = 1;
}

std::string Updater::DownloadToString() const
{
    return std::to_string(run_status) + "|" + std::to_string(downloadIndex) + "|" +
           std::to_string(downloadFiles.size()) + "|" + std::to_string(downloadedSize) + "|" +
           std::to_string(totalNeedDownloadSize);
}

Runtime::Routine Updater::IEDownloadAssets()
{
    const auto self = Self();
    QueueDownloadEvent(DOWNLOAD_EVENT::START);
    run_status = 1;
    int level = -1;
    for (std::size_t i = 0;; ++i)
    {
        if (i >= downloadFiles.size())
        {
            try
            {
                if (std::max(level, m_storedLevel) > 0)
                    ChangeDownloadLvl(std::max(level, m_storedLevel));
                ReindexCacheFiles();
            }
            catch (const Base::Error& error)
            {
                Debugger::LogError(std::string(error.what()));
                QueueDownloadEvent(DOWNLOAD_EVENT::ERROR);
                co_return;
            }
            run_status = 0;
            QueueDownloadEvent(DOWNLOAD_EVENT::END);
            co_return;
        }
        while (run_status == 2)
            co_await Runtime::EndOfFrame();
        if (run_status != 1)
            co_return;

        // A copy: a handler may start another run, which replaces the list.
        const FileAssetInfo file = downloadFiles[i];
        if (downloaded_lvl == -1)
            downloaded_lvl = file.lvl;
        if (level < file.lvl)
        {
            try
            {
                ChangeDownloadLvl(level);
            }
            catch (const Base::Error& error)
            {
                Debugger::LogError(std::string(error.what()));
                QueueDownloadEvent(DOWNLOAD_EVENT::ERROR);
                co_return;
            }
            level = file.lvl;
        }

        downloadIndex = static_cast<int>(i);
        const auto request = Runtime::WebRequest::Get(server_res_url + "/" + file.name);
        // The list says how long the file is: a longer body fails here, before it can fill the memory.
        request->SetMaximumBodySize(static_cast<std::uint64_t>(std::max(file.size, 0)));
        co_await Await(request);
        if (request->Error())
        {
            LogNetworkError(*request->Error());
            QueueDownloadEvent(DOWNLOAD_EVENT::ERROR);
            co_return;
        }
        if (!SameDigest(Base::Md5Hex(request->Data()), file.md5))
        {
            Debugger::LogError("The downloaded " + file.name + " differs from its listed digest");
            QueueDownloadEvent(DOWNLOAD_EVENT::ERROR);
            co_return;
        }
        try
        {
            StoreFile(file, request->Data());
        }
        catch (const Base::Error& error)
        {
            Debugger::LogError(std::string(error.what()));
            QueueDownloadEvent(DOWNLOAD_EVENT::ERROR);
            co_return;
        }
        downloadedSize += file.size;
        QueueDownloadEvent(DOWNLOAD_EVENT::PROGRESS);
    }
}

void Updater::StoreFile(const FileAssetInfo& file, const std::string& body)
{
    const std::string cachePath = Base::JoinInside(Resource::CACHE_DATA_PATH(), file.name);
    const std::string finalPath = Base::JoinInside(Resource::DATA_PATH(), file.name);
    // Synced in the cache, then put in place by one rename, and listed only once it is there: a cut at any step
    // leaves the old copy or the whole new one, and never a listed file that is not whole.
    Base::WriteFileAtomically(cachePath, body);
    Base::MoveFile(cachePath, finalPath);
    ResourceList::Append(ListPath(ResourceList::UPDATED_FILE), file);
}

void Updater::ChangeDownloadLvl(int lvl)
{
    if (downloaded_lvl >= lvl)
        return;
    const int previousLevel = downloaded_lvl;
    const int previousMinor = Version::APPLICATION_MINOR;
    downloaded_lvl = lvl;
    Version::APPLICATION_MINOR = lvl;
    try
    {
        WriteVersionFiles();
    }
    catch (const Base::Error&)
    {
        // Not recorded, so that the next run records it.
        downloaded_lvl = previousLevel;
        Version::APPLICATION_MINOR = previousMinor;
        throw;
    }
}

void Updater::ReindexCacheFiles()
{
    LoadNeedUpdateAssetsList();
    if (needUpdateTable.empty())
        return;
    LoadUpdatedAssetsList();
    for (auto it = needUpdateTable.begin(); it != needUpdateTable.end();)
    {
        const auto present = updatedTable.find(it->first);
        if (present != updatedTable.end() && present->second.md5 == it->second.md5)
            it = needUpdateTable.erase(it);
        else
            ++it;
    }
    SaveNeedUpdateList();
    SaveUpdatedAssetsList();
    needUpdateTable.clear();
    updatedTable.clear();
}

// ---- Events ---------------------------------------------------------------------------------------------------------

void Updater::QueueDownloadEvent(DOWNLOAD_EVENT type)
{
    // The sizes of the moment the event happened, not of the later frame that hands it over.
    Threads()->QueueOnMainThread([self = Self(), type, size = downloadedSize, total = totalNeedDownloadSize] {
        self->RaiseDownloadEvent(type, size, total);
    });
}

void Updater::RaiseDownloadEvent(DOWNLOAD_EVENT type, std::int64_t size, std::int64_t total)
{
    // Over a copy: a handler may add or remove handlers.
    const auto handlers = m_downloadEventHandler;
    for (const auto& [_, handler] : handlers)
        handler(type, size, total);
}

void Updater::AddDownloadResourceHandler(const void* key, OnDownloadEventHandler handler)
{
    if (handler)
        m_downloadEventHandler.emplace_back(key, std::move(handler));
}

void Updater::RemoveDownloadResourceHandler(const void* key)
{
    auto& handlers = m_downloadEventHandler;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (it->first == key)
        {
            handlers.erase(std::next(it).base());
            return;
        }
}

void Updater::AddDownloadResourceHandler(const Script::Function& handler)
{
    if (!handler)
        return;
    AddDownloadResourceHandler(handler.Identity(),
                               [handler](DOWNLOAD_EVENT type, std::int64_t size, std::int64_t totalSize) {
                                   handler.Call(type, size, totalSize);
                               });
}

void Updater::RemoveDownloadResourceHandler(const Script::Function& handler)
{
    RemoveDownloadResourceHandler(handler.Identity());
}

// ---- The list files -------------------------------------------------------------------------------------------------

namespace
{

void WarnSkipped(std::string_view line, const std::string& why)
{
    Debugger::LogWarn("A line of a local resource list is no entry and is skipped: " + std::string(line) + " (" + why +
                      ")");
}

} // namespace

void Updater::LoadNeedUpdateAssetsList()
{
    needUpdateTable.clear();
    needUpdateTable = ResourceList::Load(ListPath(ResourceList::NEED_UPDATE_FILE), WarnSkipped);
}

void Updater::SaveNeedUpdateList()
{
    ResourceList::Save(ListPath(ResourceList::NEED_UPDATE_FILE), needUpdateTable);
}

void Updater::LoadUpdatedAssetsList()
{
    updatedTable.clear();
    const std::string path = ListPath(ResourceList::UPDATED_FILE);
    const std::string backup = ListPath(ResourceList::UPDATED_BACKUP_FILE);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) && std::filesystem::is_regular_file(backup, error))
        Base::CopyFile(backup, path);
    updatedTable = ResourceList::Load(path, WarnSkipped);
}

void Updater::SaveUpdatedAssetsList()
{
    const std::string path = ListPath(ResourceList::UPDATED_FILE);
    std::error_code error;
    // The backup is taken first, so that a crash at any moment leaves a whole list to load.
    if (std::filesystem::is_regular_file(path, error))
        Base::CopyFile(path, ListPath(ResourceList::UPDATED_BACKUP_FILE));
    ResourceList::Save(path, updatedTable);
}

void Updater::RemoveOptUpdateAssetsFile()
{
    Base::DeleteFile(ListPath(ResourceList::OPTIONAL_UPDATE_FILE));
}

void Updater::RemoveNeedUpdateAssetsFile()
{
    Base::DeleteFile(ListPath(ResourceList::NEED_UPDATE_FILE));
}

} // namespace CorvaneEngine
