/*
 * Sends a save to the player's data as separate entries and asks for them back under the same
 * keys. An upload runs from SendData through CheckIfCanUploadData, which may wait for a cloud
 * script's verdict, to UploadData, where FormatDataForUpload splits the save, checks the keys and
 * packages the entries. The splitters work one after another on one shared copy, so what one takes
 * the next no longer sees. Lambdas that call back into the store hold a shared pointer to it,
 * which keeps it alive until the reply.
 */
#include "vantor/cloud/PlayerDataDataStore.h"

#include "base/Errors.h"
#include "base/Json.h"
#include "runtime/io/Log.h"
#include "services/playfab/PlayFabClientAPI.h"

#include <unordered_set>

namespace Vantor
{

bool SimpleKeySplitter::TrySplit(PersistentData& persistentData, std::string& splitId,
                                 std::shared_ptr<PersistentData>& data)
{
    // Null means "took nothing" throughout, so a pointer left over from the caller must not
    // survive.
    data.reset();
    for (const auto& key : m_keysToInclude)
    {
        const auto found = persistentData.Entries().find(key);
        // A null value stays in the default entry.
        if (found == persistentData.Entries().end() || found->second.IsNone())
            continue;
        if (!data)
            data = PersistentData::CreateEmpty();
        // Copy first, then remove: the removal ends the life of the entry that `found` points to.
        // A key listed twice is simply not found the second time.
        data->Set(key, found->second);
        persistentData.Remove(key);
    }
    if (!data)
        return false;
    splitId = m_splitId;
    return true;
}

IPersistentDataStore::StoreAnswer PlayerDataDataStore::SendData(const std::shared_ptr<PersistentData>& persistentData,
                                                                std::function<void(bool stored)> settled)
{
    // Set before the question is asked, so the store's copy is this save even when the upload is
    // refused or fails later.
    storedData = persistentData;
    auto self = std::static_pointer_cast<PlayerDataDataStore>(shared_from_this());
    // The answer comes later: a login meanwhile may have moved the client to another account, whose save this is not.
    const auto account = CurrentAccount();
    CheckIfCanUploadData([self, persistentData, account, settled](bool canUpload) {
        if (canUpload && CurrentAccount() != account)
        {
            Runtime::Log::Error("[PlayerDataDataStore] The save was made for another account and is not uploaded");
            canUpload = false;
        }
        if (canUpload)
            self->UploadData(persistentData, settled);
        else if (settled)
            settled(false);
    });
    // Without a script to ask, the lambda above has already run here, so `settled(false)` can
    // arrive before this answer, for example when formatting the save fails.
    return StoreAnswer::sent;
}

void PlayerDataDataStore::CheckIfCanUploadData(CloudDataCallback callback)
{
    // With nothing to ask, the callback runs at once, inside this call; otherwise it waits for the
    // script's reply.
    if (!validateCloudScript || validateCloudScript->empty())
    {
        callback(true);
        return;
    }
    auto self = std::static_pointer_cast<PlayerDataDataStore>(shared_from_this());
    Services::ExecuteCloudScriptRequest request;
    request.FunctionName = *validateCloudScript;
    request.GeneratePlayStreamEvent = true;
    Services::PlayFabClientAPI::ExecuteCloudScript(
        request,
        [self, callback](const Services::ExecuteCloudScriptResult& result) {
            self->OnCanCheckCloudSave(DeserializeCheckCloudSaveResult(result), callback);
        },
        [self, callback](const Services::PlayFabError& error) { self->HandlePlayFabError(error, callback); });
}

// Anything but a clear yes is a refusal. {"result": true} allows the save; {"result": 1} is
// refused because a number is no boolean; {"reason": "full"} is refused with that reason, because
// `result` starts as false.
OnCanCheckCloudSaveResult
PlayerDataDataStore::DeserializeCheckCloudSaveResult(const Services::ExecuteCloudScriptResult& result)
{
    if (!result.FunctionResult)
        return {false, std::string("No result from cloud script")};
    const auto* object = result.FunctionResult->if_object();
    if (!object)
        return {false, "The cloud script's result is not a JSON object: " + Base::WriteJson(*result.FunctionResult)};
    OnCanCheckCloudSaveResult answer;
    if (const auto* allowed = object->if_contains("result"))
    {
        if (!allowed->is_bool())
            return {false, std::string("The cloud script's \"result\" is not a boolean")};
        answer.result = allowed->get_bool();
    }
    // The reason only explains the verdict: one that is not a string is dropped and changes
    // nothing.
    if (const auto* reason = object->if_contains("reason"); reason && reason->is_string())
        answer.reason = std::string(reason->get_string());
    return answer;
}

void PlayerDataDataStore::OnCanCheckCloudSave(const OnCanCheckCloudSaveResult& result,
                                              const CloudDataCallback& callback)
{
    if (!result.result)
        Runtime::Log::Error("[PlayerDataDataStore] Not allowed to save because reason: " + result.reason.value_or(""));
    callback(result.result);
}

void PlayerDataDataStore::UploadData(const std::shared_ptr<PersistentData>& persistentData,
                                     std::function<void(bool stored)> settled)
{
    Services::UpdateUserDataRequest request;
    // The request is filled completely before anything is sent, so an entry that cannot be
    // packaged stops the whole upload rather than leaving part of a save on the back end.
    try
    {
        for (auto& [key, package] : FormatDataForUpload(*persistentData))
            request.Data.emplace(key, std::move(package));
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[PlayerDataDataStore] The upload was abandoned: " + std::string(error.what()));
        if (settled)
            settled(false);
        return;
    }
    Services::PlayFabClientAPI::UpdateUserData(
        request,
        [settled](const Services::UpdateUserDataResult&) {
            Runtime::Log::Info("[PlayerDataDataStore] Successfully uploaded cloud data");
            if (settled)
                settled(true);
        },
        [settled](const Services::PlayFabError& error) {
            Runtime::Log::Error("[PlayerDataDataStore] Failed to upload cloud data with error:\n" +
                                error.GenerateErrorReport());
            if (settled)
                settled(false);
        });
    // Reached only when the request was handed to the client; an abandoned upload has returned
    // above and does not reach the limiter.
    if (limiter)
        limiter->OnDataStored(*persistentData);
}

std::vector<std::pair<std::string, std::shared_ptr<PersistentData>>>
PlayerDataDataStore::SplitPersistentData(const PersistentData& persistentData)
{
    // The save itself stays whole: it is the store's copy.
    PersistentData copy(persistentData);
    std::vector<std::pair<std::string, std::shared_ptr<PersistentData>>> entries;
    // Order decides who gets a key that two splitters list: the earlier one removes it from the
    // copy. With keys a, b and c, a first splitter for a and b and a second for b and c, the
    // entries hold {a, b} and {c}, and no default entry is left to write.
    for (const auto& splitter : saveSplitters)
    {
        std::string id;
        std::shared_ptr<PersistentData> data;
        if (splitter && splitter->TrySplit(copy, id, data))
            entries.emplace_back(std::move(id), std::move(data));
    }
    if (copy.Count() > 0)
        entries.emplace_back(defaultSaveKey, std::make_shared<PersistentData>(std::move(copy)));
    return entries;
}

std::vector<std::pair<std::string, std::string>>
PlayerDataDataStore::FormatDataForUpload(const PersistentData& persistentData)
{
    std::vector<std::pair<std::string, std::string>> upload;
    std::unordered_set<std::string> keys;
    for (const auto& [key, data] : SplitPersistentData(persistentData))
    {
        // One player-data key holds one value, so a clash would lose part of the save. It happens
        // when two splits with the same id both took something, or when a split's id equals
        // `defaultSaveKey` and other keys remain.
        if (!keys.insert(key).second)
            throw Base::ArgumentError("Two entries of the save would share the player-data key \"" + key + "\"");
        upload.emplace_back(key, SerializeAndPackage(*data));
    }
    return upload;
}

std::vector<std::string> PlayerDataDataStore::GetKeysToDownload() const
{
    std::vector<std::string> keys{defaultSaveKey};
    // Ids are listed whether or not the latest upload had anything for them, since an entry from
    // an earlier save may still be there.
    for (const auto& splitter : saveSplitters)
        if (splitter)
            keys.push_back(splitter->splitId());
    return keys;
}

void PlayerDataDataStore::DownloadData(CloudDataCallback callback)
{
    auto self = std::static_pointer_cast<PlayerDataDataStore>(shared_from_this());
    Services::GetUserDataRequest request;
    request.Keys = GetKeysToDownload();
    // The account is captured as the request is made and travels with the reply, so
    // OnCloudDataDownloaded knows whose data was asked for.
    Services::PlayFabClientAPI::GetUserData(
        request,
        [self, callback, account = CurrentAccount()](const Services::GetUserDataResult& result) {
            self->OnCloudDataDownloaded(EntriesWithValues(result), callback, account);
        },
        [self, callback](const Services::PlayFabError& error) { self->HandlePlayFabError(error, callback); });
}

} // namespace Vantor
