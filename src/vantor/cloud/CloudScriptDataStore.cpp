#include "vantor/cloud/CloudScriptDataStore.h"

#include "runtime/io/Log.h"
#include "services/playfab/PlayFabClientAPI.h"

#include <memory>

namespace Vantor
{

IPersistentDataStore::StoreAnswer CloudScriptDataStore::SendData(const std::shared_ptr<PersistentData>& persistentData,
                                                                 std::function<void(bool stored)> settled)
{
    storedData = persistentData;
    std::string package;
    try
    {
        package = SerializeAndPackage(*persistentData);
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[CloudScriptDataStore] The save could not be packaged: " + std::string(error.what()));
        return StoreAnswer::failed;
    }
    Services::ExecuteCloudScriptRequest request;
    request.FunctionName = cloudScriptMethod;
    request.FunctionParameter = boost::json::object{{"Data", package}};
    Services::PlayFabClientAPI::ExecuteCloudScript(
        request,
        [settled](const Services::ExecuteCloudScriptResult& result) {
            // The call succeeds even when the script failed: its error is in the result.
            if (result.Error)
                Runtime::Log::Error("[CloudScriptDataStore] Failed to upload cloud data with error\n" +
                                    result.Error->Error.value_or("") + ": " + result.Error->Message.value_or(""));
            else
                Runtime::Log::Info("[CloudScriptDataStore] Successfully uploaded cloud data");
            if (settled)
                settled(!result.Error);
        },
        [settled](const Services::PlayFabError& error) {
            Runtime::Log::Error("[CloudScriptDataStore] Failed to upload cloud data with error\n" +
                                error.GenerateErrorReport());
            if (settled)
                settled(false);
        });
    if (limiter)
        limiter->OnDataStored(*persistentData);
    return StoreAnswer::sent;
}

void CloudScriptDataStore::DownloadData(CloudDataCallback callback)
{
    auto self = std::static_pointer_cast<CloudScriptDataStore>(shared_from_this());
    Services::GetUserDataRequest request;
    request.Keys = std::vector<std::string>{readonlyDataKey};
    Services::PlayFabClientAPI::GetUserReadOnlyData(
        request,
        [self, callback, account = CurrentAccount()](const Services::GetUserDataResult& result) {
            self->OnCloudDataDownloaded(EntriesWithValues(result), callback, account);
        },
        [self, callback](const Services::PlayFabError& error) { self->HandlePlayFabError(error, callback); });
}

} // namespace Vantor
