#pragma once

#include "vantor/messaging/Messenger.h"
#include "vantor/support/IPlayerSupportProfile.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

#include <functional>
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
/// was sent. Main thread only.
class PlayerSupportSystem : public BehaviourSystemWithExplicitDependencies<PlayerSupportSystem>, public IMessageObserver
{
public:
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

protected:
    virtual void OnSupportProfileDownloaded(std::shared_ptr<IPlayerSupportProfile> profile);
    virtual void OnSupportProfileUploaded(bool successful, const std::shared_ptr<IPlayerSupportProfile>& sent,
                                          std::uint64_t sentRevision);
    virtual void OnGameSaved();

private:
    std::weak_ptr<IPlayerSupportProfileProvider> m_profileProvider;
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
