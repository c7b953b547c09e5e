/*
 * Connects the player's PlayFab data to the save, mail and support systems. On start it installs a
 * cloud store in the save system, downloads its contents and then reports itself ready; mail is
 * fetched separately and handed to the mail system. The store lives in the save system and is
 * looked up there each time it is needed. Requests answer through callbacks with a success flag,
 * and failures are logged here, so callers only have to react to the flag.
 */
#include "vantor/cloud/PlayerCloudDataSystem.h"

#include "base/Json.h"
#include "runtime/io/Log.h"
#include "services/playfab/PlayFabClientAPI.h"
#include "vantor/cloud/CloudAuthenticationSystem.h"
#include "vantor/cloud/CloudScriptDataStore.h"
#include "vantor/cloud/PlayerDataDataStore.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/serialization/JsonSerializer.h"
#include "vantor/support/SupportProfile.h"
#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

namespace
{

using Services::PlayFabClientAPI;

void LogPlayFabError(const Services::PlayFabError& error)
{
    Runtime::Log::Error("[PlayerCloudDataSystem] Encountered PlayFab error.\n" + error.GenerateErrorReport());
}

// Callbacks are optional, so answers go through here. Calls that pass std::nullopt must name T,
// because it cannot be deduced from that argument.
template <class T>
void Answer(const CloudDataResultCallback<T>& callback, bool successful, std::optional<T> response)
{
    if (callback)
        callback(successful, std::move(response));
}

void Answer(const CloudDataCallback& callback, bool successful)
{
    if (callback)
        callback(successful);
}

PlayerCloudDataSystem::DataMap HandleUserDataRecords(const Services::GetUserDataResult& result)
{
    PlayerCloudDataSystem::DataMap data;
    // A record without a value is left out, so callers see it as a missing key and not as empty
    // text.
    for (const auto& [key, record] : result.Data)
        if (record.Value)
            data.emplace(key, *record.Value);
    return data;
}

/// None for no keys: the back end then answers every key.
std::optional<std::vector<std::string>> KeysToSend(std::vector<std::string> keys)
{
    return keys.empty() ? std::nullopt : std::optional(std::move(keys));
}

} // namespace

void RemoteLetter::Claim(ClaimCallback callback)
{
    const auto system = PlayerCloudDataSystem::instance();
    const auto mail = MailSystem::instance();
    const bool deleted = mail && MailSystem::exists() && mail->IsDeleted(guid);
    // One claim at a time: a second one while the back end confirms the first would grant twice.
    if (!system || !PlayerCloudDataSystem::exists() || m_claimPending || deleted || !isUserClaimable())
    {
        if (callback)
            callback(false);
        return;
    }
    // Set before the request goes out and cleared when the answer comes, so a refused claim can be
    // tried again.
    m_claimPending = true;
    // A strong pointer keeps the letter alive until the back end answers, even if the mail system
    // lets go of it meanwhile.
    auto self = std::static_pointer_cast<RemoteLetter>(shared_from_this());
    system->ClaimMail(guid, [self, callback](bool successful) {
        self->m_claimPending = false;
        // The qualified name runs the inherited claim. A virtual call would come back to this
        // method and send another request instead of completing the claim.
        if (successful)
            self->MultiLingualMailLetter::Claim(callback);
        else if (callback)
            callback(false);
    });
}

// Reads the record as a MultiLingualMailLetter and builds the remote letter from it. An exception
// from the read passes through to DeserializeMail, which logs it and skips the record.
std::shared_ptr<RemoteLetter> RemoteLetter::FromJson(const boost::json::value& json)
{
    return std::make_shared<RemoteLetter>(*MultiLingualMailLetter::FromJson(json));
}

void PlayerCloudDataSystem::RegisterType()
{
    LoadableSystemTypes::Register<PlayerCloudDataSystem, BaseBehaviour>();
}

void PlayerCloudDataSystem::DeclareDependencies(DependencyAttributes& attributes) const
{
    BehaviourSystem<PlayerCloudDataSystem>::DeclareDependencies(attributes);
    attributes.System<CloudAuthenticationSystem>();
}

// For callbacks that may outlive the system: a pending request then does not keep it in memory.
// After locking, they also check IsAlive(), since a destroyed component can still be held by
// someone.
std::weak_ptr<PlayerCloudDataSystem> PlayerCloudDataSystem::Weak()
{
    return std::static_pointer_cast<PlayerCloudDataSystem>(shared_from_this());
}

// Null when there is no save system, and also when its store is of a kind other than
// CloudDataStore.
std::shared_ptr<CloudDataStore> PlayerCloudDataSystem::cloudDataStore() const
{
    const auto save = SaveSystem::instance();
    return save && SaveSystem::exists() ? std::dynamic_pointer_cast<CloudDataStore>(save->cloudDataStore) : nullptr;
}

void PlayerCloudDataSystem::SetCloudDataStore(std::shared_ptr<CloudDataStore> store)
{
    if (const auto save = SaveSystem::instance(); save && SaveSystem::exists())
        save->cloudDataStore = std::move(store);
}

void PlayerCloudDataSystem::InitializeSystem()
{
    const bool hasSupport = PlayerSupportSystem::instance() && PlayerSupportSystem::exists();
    const bool hasSave = SaveSystem::instance() && SaveSystem::exists();
    // A missing system matters only if the matching attach option is on. The check comes before
    // anything is attached, so a failed start leaves neither a refresher nor a profile provider
    // behind.
    if ((attachToSupportSystem && !hasSupport) || (attachToSaveSystem && !hasSave))
    {
        Runtime::Log::Error("[PlayerCloudDataSystem] The player support system or the save system that it attaches to "
                            "is missing");
        SetSystemStatus(SystemStatus::failed);
        return;
    }
    const std::shared_ptr<PlayerCloudDataSystem> self = Weak().lock();
    ICloudDataStoreRefresher::Attach(std::static_pointer_cast<ICloudDataStoreRefresher>(self));
    if (attachToSupportSystem)
        PlayerSupportSystem::instance()->SetProfileProvider(self);
    // With a save system, readiness waits for the first download to be answered; without one there
    // is nothing to wait for.
    if (attachToSaveSystem)
        AttachToSaveSystem();
    else
        SetSystemStatus(SystemStatus::ready);
    // Mail does not hold up readiness, so letters may arrive after the system has reported ready.
    if (getMailOnLoad)
    {
        const auto weak = Weak();
        GetMail([weak](bool successful, std::optional<std::vector<std::shared_ptr<RemoteLetter>>> letters) {
            if (const auto self = weak.lock(); self && self->IsAlive())
                self->AddMailToMailSystem(successful && letters,
                                          letters.value_or(std::vector<std::shared_ptr<RemoteLetter>>{}));
        });
    }
}

// Relies on InitializeSystem having checked that the save system exists, as it is dereferenced
// here without a test.
void PlayerCloudDataSystem::AttachToSaveSystem()
{
    std::shared_ptr<CloudDataStore> store;
    if (ShouldUsePlayerDataDataStore())
        store = CreatePlayerDataDataStore();
    else
        store = CreateCloudScriptDataStore();
    // The store is set up completely before it is installed and its first download begins.
    store->encryptor.reset();
    store->compressData = SaveSystem::instance()->shouldCompressSaveData;
    store->limiter = CreateDataStoreLimiter();
    store->resolver = SaveSystem::instance()->dataResolver;
    // Has to precede the refresh, which fetches the store back from the save system and would
    // otherwise miss this one.
    SetCloudDataStore(store);
    const auto weak = Weak();
    // The download's result is ignored on purpose of readiness: a failed download still leaves the
    // system ready, so loading does not hang on it.
    RefreshCloudDataStore([weak](bool) {
        if (const auto self = weak.lock(); self && self->IsAlive())
            self->SetSystemStatus(SystemStatus::ready);
    });
}

std::shared_ptr<PlayerDataDataStore> PlayerCloudDataSystem::CreatePlayerDataDataStore()
{
    auto store = std::make_shared<PlayerDataDataStore>();
    // Turns the configured splits into splitters, in their order. The keys are hashed here, so
    // later changes to saveSplits do not affect a store already made.
    for (const auto& split : saveSplits)
    {
        std::vector<HashedString> keys;
        for (const auto& key : split.keys)
            keys.emplace_back(key);
        store->saveSplitters.push_back(std::make_shared<SimpleKeySplitter>(split.id, std::move(keys)));
    }
    return store;
}

std::shared_ptr<CloudScriptDataStore> PlayerCloudDataSystem::CreateCloudScriptDataStore()
{
    return std::make_shared<CloudScriptDataStore>();
}

std::shared_ptr<DataStoreReasonLimiter> PlayerCloudDataSystem::CreateDataStoreLimiter()
{
    auto limiter = std::make_shared<DataStoreReasonLimiter>();
    limiter->isReasonFilterAllowList = isCloudReasonFilterAllowList;
    // The limiter gets its own hashed copy of the reasons; editing cloudSaveReasonFilter
    // afterwards has no effect on it.
    std::vector<HashedString> reasons;
    for (const auto& reason : cloudSaveReasonFilter)
        reasons.emplace_back(reason);
    limiter->saveReasonFilter = std::move(reasons);
    return limiter;
}

// Without a store the callback gets false at once, before this returns; otherwise the store's
// download answers it.
void PlayerCloudDataSystem::RefreshCloudDataStore(std::function<void(bool)> callback)
{
    const auto store = cloudDataStore();
    if (!store)
    {
        Runtime::Log::Error("[PlayerCloudDataSystem] There is no cloud store to refresh");
        Answer(callback, false);
        return;
    }
    store->DownloadData(std::move(callback));
}

void PlayerCloudDataSystem::UpdatePlayerData(DataMap data, CloudDataCallback callback)
{
    Services::UpdateUserDataRequest request;
    for (const auto& [key, value] : data)
        request.Data.emplace(key, value);
    PlayFabClientAPI::UpdateUserData(
        request, [callback](const Services::UpdateUserDataResult&) { Answer(callback, true); },
        [callback](const Services::PlayFabError& error) {
            LogPlayFabError(error);
            Answer(callback, false);
        });
}

// Success means that the request was answered, not that every key was found. Callers look their
// key up in the map, as GetMail and GetSupportProfile do.
void PlayerCloudDataSystem::GetPlayerData(std::vector<std::string> keys, CloudDataResultCallback<DataMap> callback)
{
    PlayFabClientAPI::GetUserData(
        {KeysToSend(std::move(keys)), std::nullopt},
        [callback](const Services::GetUserDataResult& result) {
            Answer(callback, true, std::optional(HandleUserDataRecords(result)));
        },
        [callback](const Services::PlayFabError& error) {
            LogPlayFabError(error);
            Answer<DataMap>(callback, false, std::nullopt);
        });
}

void PlayerCloudDataSystem::GetPlayerReadOnlyData(std::vector<std::string> keys,
                                                  CloudDataResultCallback<DataMap> callback)
{
    PlayFabClientAPI::GetUserReadOnlyData(
        {KeysToSend(std::move(keys)), std::nullopt},
        [callback](const Services::GetUserDataResult& result) {
            Answer(callback, true, std::optional(HandleUserDataRecords(result)));
        },
        [callback](const Services::PlayFabError& error) {
            LogPlayFabError(error);
            Answer<DataMap>(callback, false, std::nullopt);
        });
}

void PlayerCloudDataSystem::GetMail(CloudDataResultCallback<std::vector<std::shared_ptr<RemoteLetter>>> callback)
{
    using Letters = std::vector<std::shared_ptr<RemoteLetter>>;
    const auto weak = Weak();
    GetPlayerReadOnlyData({std::string(PLAYER_MAIL_KEY)},
                          [weak, callback](bool successful, std::optional<DataMap> data) {
                              const auto self = weak.lock();
                              // The default iterator is only a placeholder for absent data. The
                              // condition below tests data before it compares the iterator, and
                              // that order must stay.
                              const auto found = data ? data->find(std::string(PLAYER_MAIL_KEY)) : DataMap::iterator();
                              // A player without a mail record gets a failure here, not an empty
                              // list. The callback is answered even if the system has gone in the
                              // meantime.
                              if (!successful || !data || found == data->end() || !self || !self->IsAlive())
                              {
                                  Answer<Letters>(callback, false, std::nullopt);
                                  return;
                              }
                              Answer(callback, true, std::optional(self->DeserializeMail(found->second)));
                          });
}

// Returns the letters that could be read. For a list holding null, a good record and an unreadable
// one, the result is one letter and one logged error. Text that is null, is no array or does not
// parse gives an empty list, which GetMail still passes on as a success.
std::vector<std::shared_ptr<RemoteLetter>> PlayerCloudDataSystem::DeserializeMail(std::string_view jsonList)
{
    std::vector<std::shared_ptr<RemoteLetter>> letters;
    boost::json::value tree;
    try
    {
        tree = JsonSerializer::Parse(jsonList);
        if (tree.is_null())
            return letters;
        // Thrown inside the try block so that a wrong shape is logged and answered like text that
        // does not parse.
        if (!tree.is_array())
            throw JsonSerializationException("The text holds no JSON array");
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("Unable to deserialize player mail\n" + std::string(error.what()));
        return letters;
    }
    for (const auto& record : tree.as_array())
    {
        if (record.is_null())
            continue;
        try
        {
            letters.push_back(RemoteLetter::FromJson(record));
        }
        catch (const std::exception& error)
        {
            // The other letters of the list still arrive.
            Runtime::Log::Error("Unable to deserialize player mail\n" + std::string(error.what()));
        }
    }
    return letters;
}

void PlayerCloudDataSystem::AddMailToMailSystem(bool successful,
                                                const std::vector<std::shared_ptr<RemoteLetter>>& letters)
{
    const auto mail = MailSystem::instance();
    if (!successful || !mail || !MailSystem::exists())
        return;
    for (const auto& letter : letters)
    {
        if (!letter)
            continue;
        // Caught per letter, so one that the mail system rejects does not stop those after it.
        try
        {
            mail->AddNonPersistentLetter(letter);
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error("[PlayerCloudDataSystem] The letter " + letter->guid +
                                " could not be added: " + error.what());
        }
    }
}

void PlayerCloudDataSystem::ClaimMail(const std::string& letterGUID, CloudDataCallback callback)
{
    Services::ExecuteCloudScriptRequest request;
    request.FunctionName = std::string(CLAIM_MAIL_SCRIPT);
    request.FunctionParameter = boost::json::object{{"guid", letterGUID}};
    PlayFabClientAPI::ExecuteCloudScript(
        request,
        [callback](const Services::ExecuteCloudScriptResult& result) {
            // The call can fail in two ways: the request itself, handled by the second callback,
            // or the script after the request was accepted, reported in result.Error. Both must
            // answer false, since RemoteLetter::Claim completes the claim on true.
            if (result.Error)
            {
                const auto& error = *result.Error;
                Runtime::Log::Error("[PlayerCloudDataSystem] Encountered PlayFab error.\n(" + error.Error.value_or("") +
                                    ", " + error.Message.value_or("") + ")\n" + error.StackTrace.value_or(""));
                Answer(callback, false);
                return;
            }
            Answer(callback, true);
        },
        [callback](const Services::PlayFabError& error) {
            LogPlayFabError(error);
            Answer(callback, false);
        });
}

// The name is sent as given; if the back end refuses it, the callback gets false.
void PlayerCloudDataSystem::UpdateDisplayName(const std::string& newName, CloudDataCallback callback)
{
    PlayFabClientAPI::UpdateUserTitleDisplayName(
        {newName}, [callback](const Services::UpdateUserTitleDisplayNameResult&) { Answer(callback, true); },
        [callback](const Services::PlayFabError& error) {
            LogPlayFabError(error);
            Answer(callback, false);
        });
}

void PlayerCloudDataSystem::GetSupportProfile(CloudDataResultCallback<std::shared_ptr<IPlayerSupportProfile>> callback)
{
    using Profile = std::shared_ptr<IPlayerSupportProfile>;
    // Copied so that the answer is searched for the key that was requested, even if the field
    // changes meanwhile, and so that the callback does not need this object.
    const auto key = playerSupportProfileKey;
    GetPlayerData({key}, [key, callback](bool successful, std::optional<DataMap> data) {
        const auto found = data ? data->find(key) : DataMap::iterator();
        if (!successful || !data || found == data->end())
        {
            Answer<Profile>(callback, false, std::nullopt);
            return;
        }
        const auto profile = SupportProfile::DeserializeXml(found->second);
        // Stored text that yields no usable profile is answered like a missing one, so a
        // successful answer carries a well-formed profile.
        if (!profile || profile->isMalformed())
        {
            Answer<Profile>(callback, false, std::nullopt);
            return;
        }
        Answer<Profile>(callback, true, profile);
    });
}

void PlayerCloudDataSystem::UpdateSupportProfile(const std::shared_ptr<IPlayerSupportProfile>& profile,
                                                 CloudDataCallback callback)
{
    Services::UpdateUserDataRequest request;
    // Stays without a value for a null profile. The key is still sent, and PlayFab removes a key
    // whose value is null.
    std::optional<std::string> text;
    if (profile)
        try
        {
            text = XmlSerializer::SerializeObject(*profile, true, false);
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error("[PlayerCloudDataSystem] The support profile cannot be written: " +
                                std::string(error.what()));
            // Answered before any request is made, so the stored profile stays as it was.
            Answer(callback, false);
            return;
        }
    request.Data.emplace(playerSupportProfileKey, std::move(text));
    PlayFabClientAPI::UpdateUserData(
        request, [callback](const Services::UpdateUserDataResult&) { Answer(callback, true); },
        [callback](const Services::PlayFabError& error) {
            LogPlayFabError(error);
            Answer(callback, false);
        });
}

void PlayerCloudDataSystem::GetSupportProfile(std::function<void(std::shared_ptr<IPlayerSupportProfile>)> callback)
{
    // The two-parameter lambda selects the overload with a success flag, so this does not call
    // itself. The flag is dropped: a failure reaches the caller as a null profile.
    GetSupportProfile([callback](bool, std::optional<std::shared_ptr<IPlayerSupportProfile>> profile) {
        if (callback)
            callback(profile.value_or(nullptr));
    });
}

void PlayerCloudDataSystem::SetSupportProfile(std::shared_ptr<IPlayerSupportProfile> profile,
                                              std::function<void(bool)> callback)
{
    UpdateSupportProfile(profile, std::move(callback));
}

} // namespace Vantor
