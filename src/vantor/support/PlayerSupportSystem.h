#pragma once

#include "vantor/messaging/Messenger.h"
#include "vantor/support/IPlayerSupportProfile.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// Where the support profile is kept: the player cloud data system.
class IPlayerSupportProfileProvider
{
public:
    virtual ~IPlayerSupportProfileProvider() = default;

    /// Calls back once with the profile, or none.
    virtual void GetSupportProfile(std::function<void(std::shared_ptr<IPlayerSupportProfile>)> callback) = 0;
    /// Calls back once with the success of the write.
    virtual void SetSupportProfile(std::shared_ptr<IPlayerSupportProfile> playerSupportProfile,
                                   std::function<void(bool)> callback) = 0;
};

/// Downloads the player's support profile through its provider at start, offers it to the save system and the
/// givers, and uploads it after a save while something in it was consumed. The profile is written back only to the
/// account it came from, one upload at a time, and an upload clears the dirty flag only when nothing changed after it
/// was sent.
///
/// The save remembers, per account, the actions that were carried out (by `IPlayerSupportProfile::ActionDigest`):
/// when the upload of the shortened profile failed, or the game ended before it, the old profile comes back at the
/// next start, and its remembered actions are consumed again without being carried out. An action is forgotten once
/// a profile of its account, downloaded or uploaded, no longer holds it. Main thread only.
class PlayerSupportSystem : public BehaviourSystemWithExplicitDependencies<PlayerSupportSystem>, public IMessageObserver
{
public:
    /// The save's key of the remembered actions: account id -> digests.
    static inline const HashedString CONSUMED_ACTIONS_KEY{"supportConsumedActions"};

    static void RegisterType();

    bool uploadSupportProfileOnSave = true;

    /// Held weakly: the provider is a system of its own.
    std::shared_ptr<IPlayerSupportProfileProvider> profileProvider() const { return m_profileProvider.lock(); }
    void SetProfileProvider(const std::shared_ptr<IPlayerSupportProfileProvider>& provider)
    {
        m_profileProvider = provider;
    }
    const std::shared_ptr<IPlayerSupportProfile>& supportProfile() const { return m_supportProfile; }
    bool isSupportProfileDirty() const { return m_supportProfile && m_supportProfile->isDirty(); }

    void InitializeSystem() override;
    /// Calls back true at once when there is nothing to upload; false when the upload failed or the player is now
    /// on another account than the profile's. A call made while an upload is under way is answered by the upload
    /// that follows that one.
    virtual void UploadSupportProfileIfDirty(std::function<void(bool)> callback);

    /// Whether this account carried the action out on an earlier run, whose shortened profile never reached the
    /// back end.
    bool WasCarriedOut(const ISupportAction& action) const;
    /// Remembers an action that a giver has just carried out; `digest` is the profile's digest of it, taken before
    /// it was consumed.
    void RememberCarriedOut(const std::string& digest);

protected:
    virtual void OnSupportProfileDownloaded(std::shared_ptr<IPlayerSupportProfile> profile);
    virtual void OnSupportProfileUploaded(bool successful, const std::shared_ptr<IPlayerSupportProfile>& sent,
                                          std::uint64_t sentRevision);
    virtual void OnGameSaved();

private:
    class ConsumedActionsSource;
    using ConsumedActions = std::map<std::string, std::vector<std::string>>;

    /// Forgets the remembered actions of the profile's account that `profile` does not hold.
    void ForgetActionsNotIn(const IPlayerSupportProfile& profile);

    std::weak_ptr<IPlayerSupportProfileProvider> m_profileProvider;
    /// Held by the save system too, which saves it after this system is gone.
    std::shared_ptr<ConsumedActionsSource> m_consumed;
    std::shared_ptr<IPlayerSupportProfile> m_supportProfile;
    /// The account that the profile was downloaded from.
    std::optional<std::string> m_profileAccount;
    /// The upload under way, with the callers that asked for another one since.
    struct Upload
    {
        std::vector<std::function<void(bool)>> waiting;
    };
    std::shared_ptr<Upload> m_upload;

    BOOST_DESCRIBE_CLASS(PlayerSupportSystem, (), (uploadSupportProfileOnSave), (), ())
};

} // namespace Vantor
