/*
 * Keeps the save in one file and remembers in m_unreadable whether the last load found text it
 * could not decode. GetStoredData sets that flag and StoreEncodedData acts on it, so a damaged
 * file is moved aside only if a load came before the store. Clearing the data resets the flag.
 */
#include "vantor/save/DiskDataStore.h"

#include "base/Files.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "vantor/messaging/CommonMessages.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/save/SaveSystem.h"

#include <filesystem>
#include <system_error>

namespace Vantor
{

std::string DiskDataStore::path() const
{
    return Runtime::Application::Current().PersistentDataPath() + "/" + fileName;
}

std::string DiskDataStore::unreadablePath() const
{
    return path() + ".unreadable";
}

void DiskDataStore::ClearStoredData()
{
    Base::DeleteFile(path());
    m_unreadable = false;
}

std::shared_ptr<PersistentData> DiskDataStore::GetStoredData()
{
    const auto text = GetEncodedData();
    // An empty file counts as no save: there is nothing in it to keep aside.
    if (!text || text->empty())
    {
        m_unreadable = false;
        return nullptr;
    }
    auto data = UnpackageAndDeserialize(*text);
    m_unreadable = data == nullptr;
    return data;
}

void DiskDataStore::StoreEncodedData(const std::string& encodedData)
{
    const auto file = path();
    std::error_code error;
    // The file may have gone since the load that set the flag, so its presence is checked again
    // before the move.
    if (m_unreadable && std::filesystem::exists(file, error))
    {
        // Whatever the save could not read may still be recovered by hand; the fresh save must not take it.
        const auto aside = unreadablePath();
        Base::MoveFile(file, aside);
        const std::string description = "The local save could not be read and is kept as " + aside;
        Runtime::Log::Error("[DiskDataStore] " + description);
        Messenger::DispatchWithNamedParameters(CommonMessages::MESSAGE_NOTABLE_ERROR,
                                               {CommonMessages::PARAM_ERROR_TYPE.ToString(),
                                                std::string(SaveSystem::NOTABLE_ERROR_TYPE),
                                                CommonMessages::PARAM_ERROR_DESCRIPTION.ToString(), description});
    }
    // Reached only once any needed move has succeeded; if the move raises, the flag stays set and
    // the next store tries again.
    m_unreadable = false;
    Base::WriteFileAtomically(file, encodedData);
}

std::optional<std::string> DiskDataStore::GetEncodedData()
{
    const auto file = path();
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return std::nullopt;
    return Base::ReadFile(file);
}

} // namespace Vantor
