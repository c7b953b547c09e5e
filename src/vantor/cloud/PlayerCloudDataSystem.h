#pragma once

#include "services/playfab/PlayFabModels.h"
#include "vantor/cloud/CloudDataStore.h"
#include "vantor/cloud/ICloudConflictResolver.h"
#include "vantor/mail/MailLetter.h"
#include "vantor/save/DataStoreReasonLimiter.h"
#include "vantor/support/PlayerSupportSystem.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor
{

class PlayerDataDataStore;
class CloudScriptDataStore;

/// A part of the save that goes under a player-data key of its own.
struct SaveSplit
{
    /// The unique identifier for this save split. This is the key you'll see in the PlayFab user data.
    std::string id;
    /// The keys of the peristent data that should be included in this split.
    std::vector<std::string> keys;
};
BOOST_DESCRIBE_STRUCT(SaveSplit, (), (id, keys))

/// A letter of the server mail: its claim is confirmed by the back end first, and one claim runs at a time.
class RemoteLetter : public MultiLingualMailLetter
{
public:
    RemoteLetter() = default;
    explicit RemoteLetter(const MultiLingualMailLetter& letter) : MultiLingualMailLetter(letter) {}

    std::string ClassName() const override { return "RemoteLetter"; }
    /// False at once without a player cloud data system, while an earlier claim is under way, or for a letter that
    /// was deleted already.
    void Claim(ClaimCallback callback) override;

    static std::shared_ptr<RemoteLetter> FromJson(const boost::json::value& json);

private:
    bool m_claimPending = false;
};

/// The player's data on the back end, once the player is logged in: installs the cloud save store into the save
/// system and downloads the cloud copy before it reports ready, reads and writes player data, fetches the server
/// mail, confirms its claims, and keeps the support profile. Every callback is optional, ends once, and still runs
/// when the system is gone by the time the reply comes (it then only reports the outcome). Main thread only.
class PlayerCloudDataSystem : public BehaviourSystem<PlayerCloudDataSystem>,
                              public IPlayerSupportProfileProvider,
                              public ICloudDataStoreRefresher
{
public:
    static constexpr std::string_view PLAYER_MAIL_KEY = "mail";
    static constexpr std::string_view CLAIM_MAIL_SCRIPT = "ClaimMail";

    using DataMap = Services::PlayFabMap<std::string>;

    static void RegisterType();

    bool attachToSupportSystem = true;
    std::string playerSupportProfileKey = "support_profile";
    bool getMailOnLoad = true;
    bool attachToSaveSystem = true;
    bool isCloudReasonFilterAllowList = false;
    std::vector<std::string> cloudSaveReasonFilter;
    std::vector<SaveSplit> saveSplits;

    /// The save system's cloud store when it is one of ours.
    std::shared_ptr<CloudDataStore> cloudDataStore() const;
    void SetCloudDataStore(std::shared_ptr<CloudDataStore> store);

    void InitializeSystem() override;

    // As the support system's profile provider: a malformed or missing profile is none.
    void GetSupportProfile(std::function<void(std::shared_ptr<IPlayerSupportProfile>)> callback) override;
    void SetSupportProfile(std::shared_ptr<IPlayerSupportProfile> profile, std::function<void(bool)> callback) override;

    /// Downloads the cloud copy into the installed store; false without one.
    void RefreshCloudDataStore(std::function<void(bool)> callback) override;
    virtual void UpdatePlayerData(DataMap data, CloudDataCallback callback);
    /// None or no keys: every key.
    virtual void GetPlayerData(std::vector<std::string> keys, CloudDataResultCallback<DataMap> callback);
    virtual void GetPlayerReadOnlyData(std::vector<std::string> keys, CloudDataResultCallback<DataMap> callback);
    virtual void GetMail(CloudDataResultCallback<std::vector<std::shared_ptr<RemoteLetter>>> callback);
    /// Letters in order; a null or unreadable record is logged and skipped. Text that is no JSON list gives none.
    virtual std::vector<std::shared_ptr<RemoteLetter>> DeserializeMail(std::string_view jsonList);
    virtual void AddMailToMailSystem(bool successful, const std::vector<std::shared_ptr<RemoteLetter>>& letters);
    virtual void ClaimMail(const std::string& letterGUID, CloudDataCallback callback);
    virtual void UpdateDisplayName(const std::string& newName, CloudDataCallback callback);
    virtual void GetSupportProfile(CloudDataResultCallback<std::shared_ptr<IPlayerSupportProfile>> callback);
    virtual void UpdateSupportProfile(const std::shared_ptr<IPlayerSupportProfile>& profile,
                                      CloudDataCallback callback);

protected:
    void DeclareDependencies(DependencyAttributes& attributes) const override;

    virtual void AttachToSaveSystem();
    virtual bool ShouldUsePlayerDataDataStore() const { return !saveSplits.empty(); }
    virtual std::shared_ptr<PlayerDataDataStore> CreatePlayerDataDataStore();
    virtual std::shared_ptr<CloudScriptDataStore> CreateCloudScriptDataStore();
    virtual std::shared_ptr<DataStoreReasonLimiter> CreateDataStoreLimiter();

private:
    std::weak_ptr<PlayerCloudDataSystem> Weak();

    BOOST_DESCRIBE_CLASS(PlayerCloudDataSystem, (),
                         (attachToSupportSystem, playerSupportProfileKey, getMailOnLoad, attachToSaveSystem,
                          isCloudReasonFilterAllowList, cloudSaveReasonFilter, saveSplits),
                         (), ())
};

} // namespace Vantor
