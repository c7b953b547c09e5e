#include "vantor/cloud/CloudDataStore.h"

#include "base/Errors.h"
#include "runtime/io/Log.h"

namespace Vantor
{

std::string CloudDataStore::StoreName() const
{
    return Base::ClassName(typeid(*this));
}

void CloudDataStore::HandlePlayFabError(const Services::PlayFabError& error, const CloudDataCallback& callback)
{
    // The text names the system that asked, as the support staff's log readers know it.
    Runtime::Log::Error("[PlayerCloudDataSystem] Encountered PlayFab error.\n" + error.GenerateErrorReport());
    if (callback)
        callback(false);
}

void CloudDataStore::StoreEncodedData(const std::string& /*encodedData*/)
{
    throw Base::NotSupportedError(StoreName() + " does not store encoded data");
}

std::optional<std::string> CloudDataStore::GetEncodedData()
{
    throw Base::NotSupportedError(StoreName() + " does not keep encoded data");
}

void CloudDataStore::OnCloudDataDownloaded(const std::vector<std::pair<std::string, std::string>>& entries,
                                           const CloudDataCallback& callback)
{
    storedData = RecombineIntoPersistentData(entries);
    Runtime::Log::Info("[" + StoreName() + "] Successfully downloaded cloud data");
    if (callback)
        callback(true);
}

std::shared_ptr<PersistentData>
CloudDataStore::RecombineIntoPersistentData(const std::vector<std::pair<std::string, std::string>>& saveSplitSources)
{
    std::shared_ptr<PersistentData> result;
    for (const auto& [key, text] : saveSplitSources)
    {
        const auto data = UnpackageAndDeserialize(text);
        if (!data)
        {
            Runtime::Log::Error("[" + StoreName() + "] The cloud entry \"" + key +
                                "\" cannot be read, so there is no usable cloud copy");
            return nullptr;
        }
        if (!result)
            result = std::make_shared<PersistentData>();
        RecombinePersistentData(*result, *data);
    }
    return result;
}

void CloudDataStore::RecombinePersistentData(PersistentData& persistentData, const PersistentData& data)
{
    for (const auto& [key, value] : data)
    {
        if (persistentData.Contains(key) && key != PersistentData::COMMON_KEY_SAVE_GUID)
            Runtime::Log::Error("[" + StoreName() + "] The loaded data already has the key \"" + key.ToString() +
                                "\". Possible data loss.");
        persistentData.Set(key, value);
    }
}

std::vector<std::pair<std::string, std::string>>
CloudDataStore::EntriesWithValues(const Services::GetUserDataResult& result)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [key, record] : result.Data)
        if (record.Value)
            entries.emplace_back(key, *record.Value);
    return entries;
}

} // namespace Vantor
