/*
 * Connects two scene components to the crash reporter's static settings. The attacher also
 * installs a callback, through which the reporter later asks for attachments, and follows identity
 * changes to refresh the user id. The callback holds the attacher weakly, and s_installed
 * remembers which attacher put its callback in last.
 */
#include "vantor/analytics/AppCenterCrashReports.h"

#include "base/Json.h"
#include "runtime/io/Log.h"
#include "vantor/device/Identity.h"
#include "vantor/io/LogWriter.h"
#include "vantor/save/DiskDataStore.h"
#include "vantor/save/SaveSystem.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Vantor
{

namespace
{

// Binary mode keeps the bytes of the save file unchanged. A file that cannot be opened throws,
// while an empty one gives an empty string.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Base::FileError("Cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void AppCenterUnhandledExceptions::Start()
{
    Services::Crashes::ReportUnhandledExceptions(sendUnhandledExceptions, false);
}

void AppCenterLogAttacher::Start()
{
    const auto self = std::static_pointer_cast<AppCenterLogAttacher>(Base::Share(*this));
    s_installed = self;
    // The reporter keeps this callback beyond Start, so it captures a weak pointer: once the
    // attacher is freed, the callback returns an empty list instead of reaching a dead object.
    Services::Crashes::GetErrorAttachments = [weak = std::weak_ptr(self)](const Services::ErrorReport& report) {
        const auto attacher = weak.lock();
        return attacher ? attacher->GetErrorAttachments(report) : std::vector<Services::ErrorAttachmentLog>();
    };
    Services::Crashes::ReportUnhandledExceptions(true, true);
    // Set once now, because the message below tells only of later changes.
    UpdateUserID();
    Messenger::RegisterObserver(Identity::MESSAGE_ID_CHANGED, *this, MessageListener([this] { UpdateUserID(); }));
}

void AppCenterLogAttacher::OnDestroy()
{
    // If A starts and then B, destroying A finds B here and leaves B's callback alone; destroying
    // B clears both.
    if (s_installed.lock().get() == this)
    {
        Services::Crashes::GetErrorAttachments = nullptr;
        s_installed.reset();
    }
    BaseBehaviour::OnDestroy();
}

void AppCenterLogAttacher::UpdateUserID()
{
    Services::AppCenter::SetUserId(Identity::GetID(userIDKey));
}

std::vector<Services::ErrorAttachmentLog> AppCenterLogAttacher::GetErrorAttachments(const Services::ErrorReport&)
{
    std::vector<Services::ErrorAttachmentLog> attachments;
    const auto writer = LogWriter::instance();
    // IsAlive matters when something still shares ownership of a destroyed component: the weak
    // pointer then still locks.
    if (!LogWriter::exists() || !writer || !IsAlive())
        return attachments;
    // Each attachment on its own: one that cannot be read leaves the others.
    try
    {
        if (auto content = writer->GetCurrentLogContent(); !content.empty())
            attachments.push_back(
                Services::ErrorAttachmentLog::AttachmentWithText(std::move(content), "device-log.txt"));
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Warning(std::string("[AppCenterLogAttacher] No device log: ") + error.what());
    }
    const auto saveSystem = SaveSystem::exists() ? SaveSystem::instance() : nullptr;
    try
    {
        // Only a disk store has a file to attach; for another kind of store the cast gives null
        // and this step is skipped.
        const auto disk = saveSystem ? std::dynamic_pointer_cast<DiskDataStore>(saveSystem->localDataStore) : nullptr;
        if (disk && !disk->path().empty() && std::filesystem::exists(disk->path()))
            attachments.push_back(
                Services::ErrorAttachmentLog::AttachmentWithText(ReadWholeFile(disk->path()), "saveFile.dat"));
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Warning(std::string("[AppCenterLogAttacher] No save file: ") + error.what());
    }
    try
    {
        if (saveSystem && saveSystem->lastLoadedData)
            attachments.push_back(Services::ErrorAttachmentLog::AttachmentWithText(
                Base::WriteJson(saveSystem->lastLoadedData->ToJson()), "lastLoadedSaveFile.dat"));
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Warning(std::string("[AppCenterLogAttacher] No loaded data: ") + error.what());
    }
    return attachments;
}

} // namespace Vantor
