/*
 * Wires the support profile between its provider, the save and the callers that consume it.
 * InitializeSystem hooks up the save link, the saved-game message and the remembered actions
 * before it asks for the profile, and the system turns ready only in that answer. From then on a
 * saved game starts an upload when the profile is dirty, and a successful answer settles the dirty
 * flag and prunes what the save remembers. The provider answers through callbacks that may outlive
 * the system, so each one checks that it is still alive before touching its members.
 */
#include "vantor/support/PlayerSupportSystem.h"

#include "runtime/io/Log.h"
#include "services/playfab/PlayFabSettings.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/save/SaveSupportLink.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/systems/LoadableSystemTypes.h"

#include <algorithm>
#include <utility>

namespace Vantor
{

namespace
{

const HashedString MESSAGE_GAME_SAVED{"saveDataSaved"};

// Read anew on each call, so that comparing it with the account noted at the download reveals a
// change of player.
std::optional<std::string> CurrentAccount()
{
    return Services::PlayFabSettings::staticPlayer.PlayFabId();
}

} // namespace

/// The remembered actions, as the save carries them.
class PlayerSupportSystem::ConsumedActionsSource : public Base::Object, public IPersistentDataSource
{
public:
    ConsumedActions actions;
    /// Called once the save's copy is in.
    std::function<void()> loaded;

    void SaveData(PersistentData& persistentData) override { persistentData.SaveObject(CONSUMED_ACTIONS_KEY, actions); }
    PersistentLoadResolution LoadData(PersistentData& persistentData) override
    {
        // The loaded map replaces whatever was remembered before the load; the two are not merged.
        // Without a stored object the fallback is an empty map.
        actions = persistentData.LoadObject<ConsumedActions>(CONSUMED_ACTIONS_KEY, {});
        // Runs after the assignment, because the pruning that it triggers must work on the loaded
        // digests.
        if (loaded)
            loaded();
        return PersistentLoadResolution::successful;
    }
};

void PlayerSupportSystem::RegisterType()
{
    LoadableSystemTypes::Register<PlayerSupportSystem, BaseBehaviour>();
}

void PlayerSupportSystem::InitializeSystem()
{
    const auto provider = profileProvider();
    if (!provider)
    {
        Runtime::Log::Error("[PlayerSupportSystem] The profile provider is null");
        SetSystemStatus(SystemStatus::failed);
        return;
    }
    // Captures nothing and looks the system up at each call, so the link answers null once the
    // system is gone instead of reaching a dead object.
    SaveSupportLink::Get().currentProfile = []() -> std::shared_ptr<ISaveSupportProfile> {
        const auto system = instance();
        return system && exists() ? system->supportProfile() : nullptr;
    };
    Messenger::RegisterObserver(MESSAGE_GAME_SAVED, *this, [this] { OnGameSaved(); });
    // A strong pointer in the callbacks below would keep the system alive through its own members.
    // The raw `this` beside the weak one is used only after the lock and IsAlive succeed.
    std::weak_ptr<Base::Object> weak = shared_from_this();
    m_consumed = std::make_shared<ConsumedActionsSource>();
    // Set before the source is registered, so a load finds it in place. The save may load before
    // the profile has arrived; there is nothing to compare with then and the digests stay.
    m_consumed->loaded = [weak, this] {
        if (const auto self = weak.lock(); self && self->IsAlive() && m_supportProfile)
            ForgetActionsNotIn(*m_supportProfile);
    };
    // Without a save system the source is held here alone, and the remembered actions last only as
    // long as this system.
    if (const auto save = SaveSystem::instance(); save && SaveSystem::exists())
        save->RegisterDataSource(m_consumed);
    provider->GetSupportProfile([weak, this](std::shared_ptr<IPlayerSupportProfile> profile) {
        if (const auto self = weak.lock(); self && self->IsAlive())
            OnSupportProfileDownloaded(std::move(profile));
    });
}

void PlayerSupportSystem::OnSupportProfileDownloaded(std::shared_ptr<IPlayerSupportProfile> profile)
{
    Runtime::Log::Info(profile ? "[PlayerSupportSystem] Successfully downloaded the player's support profile"
                               : "[PlayerSupportSystem] The player does not have a support profile");
    // A null profile is a valid answer: the system still becomes ready, and uploads then have
    // nothing to do.
    m_supportProfile = std::move(profile);
    m_profileAccount = CurrentAccount();
    SetSystemStatus(SystemStatus::ready);
}

void PlayerSupportSystem::UploadSupportProfileIfDirty(std::function<void(bool)> callback)
{
    const auto provider = profileProvider();
    if (!m_supportProfile || !m_supportProfile->isDirty() || !provider)
    {
        if (callback)
            callback(true);
        return;
    }
    // Both sides are optional: two absent ids count as equal, while an absent one against a
    // present one blocks the upload.
    if (CurrentAccount() != m_profileAccount)
    {
        // Another account's profile would hand that player this one's support actions.
        Runtime::Log::Error("[PlayerSupportSystem] The support profile belongs to another account and is not uploaded");
        if (callback)
            callback(false);
        return;
    }
    // One upload at a time: answers to writes that overlap may come, and land, in any order, and an older copy
    // landing last would hand the player again what a newer one had consumed. A request made meanwhile waits, and
    // the upload that follows carries whatever changed.
    if (m_upload)
    {
        // A null callback is queued too, as a game save passes one: its entry is what makes the
        // list non-empty and so starts the following upload.
        m_upload->waiting.push_back(std::move(callback));
        return;
    }
    const auto upload = m_upload = std::make_shared<Upload>();
    std::weak_ptr<Base::Object> weak = shared_from_this();
    const auto sent = m_supportProfile;
    // Taken before the provider is called, so that changes made during the write show. If 7 is
    // sent and an action is consumed meanwhile, the profile is at 8 when the answer comes and
    // stays dirty.
    const auto revision = sent->revision();
    provider->SetSupportProfile(sent, [weak, this, upload, sent, revision, callback](bool successful) {
        const auto self = weak.lock();
        const bool alive = self && self->IsAlive();
        if (alive)
        {
            // Cleared before any callback runs: a caller that asks for another upload from its
            // callback then starts one instead of queueing behind a finished one.
            m_upload.reset();
            OnSupportProfileUploaded(successful, sent, revision);
        }
        if (callback)
            callback(successful);
        auto waiting = std::move(upload->waiting);
        if (waiting.empty())
            return;
        // Without the system nothing carries them any more.
        const auto answer = [waiting = std::move(waiting)](bool followed) {
            for (const auto& each : waiting)
                if (each)
                    each(followed);
        };
        // One call serves the whole queue: three waiting callers share a single upload and its
        // result. If the first write already carried everything, the profile is no longer dirty
        // and they get true at once.
        if (alive)
            UploadSupportProfileIfDirty(answer);
        else
            answer(false);
    });
}

void PlayerSupportSystem::OnSupportProfileUploaded(bool successful, const std::shared_ptr<IPlayerSupportProfile>& sent,
                                                   std::uint64_t sentRevision)
{
    // The dirty flag is left set, so the next save tries again.
    if (!successful)
    {
        Runtime::Log::Error("[PlayerSupportSystem] Failed to upload the player's support profile");
        return;
    }
    // A change made while the upload was under way is not on the back end yet: the profile stays dirty for the
    // next save.
    if (sent == m_supportProfile && sent->revision() == sentRevision)
    {
        sent->ClearDirty();
        // The back end now holds the profile as it was written, which the next start reads.
        sent->RebaseOnWrittenForm();
        // Must follow the rebase, since the digests compared here are to be those of the text now
        // stored.
        ForgetActionsNotIn(*sent);
    }
    Runtime::Log::Info("[PlayerSupportSystem] Successfully uploaded the player's support profile");
}

void PlayerSupportSystem::OnGameSaved()
{
    if (uploadSupportProfileOnSave)
        UploadSupportProfileIfDirty(nullptr);
}

bool PlayerSupportSystem::WasCarriedOut(const ISupportAction& action) const
{
    if (!m_consumed || !m_supportProfile)
        return false;
    // Without a digest the action counts as not carried out. The look-up uses find, so asking
    // never adds an entry for the account.
    const auto digest = m_supportProfile->ActionDigest(action);
    const auto found = m_consumed->actions.find(m_profileAccount.value_or(""));
    return digest && found != m_consumed->actions.end() &&
           std::find(found->second.begin(), found->second.end(), *digest) != found->second.end();
}

void PlayerSupportSystem::RememberCarriedOut(const std::string& digest)
{
    if (!m_consumed)
        return;
    // Creates the account's entry on first use; a digest already there is not added twice. The
    // save receives it when SaveData next runs.
    auto& digests = m_consumed->actions[m_profileAccount.value_or("")];
    if (std::find(digests.begin(), digests.end(), digest) == digests.end())
        digests.push_back(digest);
}

void PlayerSupportSystem::ForgetActionsNotIn(const IPlayerSupportProfile& profile)
{
    if (!m_consumed)
        return;
    const auto found = m_consumed->actions.find(m_profileAccount.value_or(""));
    if (found == m_consumed->actions.end())
        return;
    // Elements not yet made into actions count as held as well, so their digests survive. With a
    // and b remembered and b and c held, only b remains.
    const auto held = profile.ActionDigests();
    std::erase_if(found->second,
                  [&](const std::string& digest) { return std::find(held.begin(), held.end(), digest) == held.end(); });
    // Dropped so that the save does not collect accounts with nothing remembered.
    if (found->second.empty())
        m_consumed->actions.erase(found);
}

} // namespace Vantor
