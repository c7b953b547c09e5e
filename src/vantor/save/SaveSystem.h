#pragma once

#include "vantor/core/OperationLock.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/save/IPersistentDataResolver.h"
#include "vantor/save/IPersistentDataSource.h"
#include "vantor/save/IPersistentDataStore.h"
#include "vantor/save/SaveSupportLink.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor
{

/// Owns saving and loading. A save gathers one `PersistentData` from every data source, stamps the header into it and
/// hands it to the local file store and, when one is installed, to the cloud store; each store may hold it back. A
/// load reads both copies, lets the support profile force the choice once or else asks the resolver, gives the copy
/// to every source in turn, falls back to the other store's copy or to an empty save when a source refuses it, and
/// announces the result.
///
/// Saves happen when the application loses focus, when the system is destroyed and on request; `saveLock` and
/// `loadLock` hold them back while a load runs or an account conflict is resolved. A start-up load that could not run
/// stays owed: no save is made before it, so that blank state never replaces a stored save. A save is reported as
/// made only when a store took it. Main thread only.
class SaveSystem : public BehaviourSystemWithExplicitDependencies<SaveSystem>
{
public:
    static constexpr std::string_view DEVICE_LOCAL_SAVE_FILENAME = "saveData.dat";
    static constexpr std::string_view EDITOR_LOCAL_SAVE_FILENAME = "editorSaveData.dat";
    static inline const HashedString SAVE_REASON_ON_FOCUS_CHANGED{"onFocusChanged"};
    static inline const HashedString SAVE_REASON_ON_DESTROY{"onDestroy"};
    static inline const HashedString MESSAGE_GAME_SAVED{"saveDataSaved"};
    static inline const HashedString MESSAGE_GAME_LOADED{"saveDataLoaded"};
    /// {"data": the save}: no store took a save that was sent on to a back end, once the back end has refused it.
    static inline const HashedString MESSAGE_GAME_STORED_NOWHERE{"saveDataStoredNowhere"};
    static inline const HashedString PARAM_DATA{"data"};
    static constexpr std::string_view NOTABLE_ERROR_TYPE = "failedToLoadSave";
    static inline const HashedString LOADING_SAVE_HOLDER{"Loading Save"};

    /// What became of a save at one store.
    enum class StoreOutcome
    {
        noStore,
        heldBack,
        stored,
        /// On its way to a back end, which answers later.
        sent,
        failed,
    };

    static void RegisterType();

    // Settings
    bool shouldSaveOnUnfocus = true;
    bool shouldSaveOnExit = true;
    bool shouldLoadOnStart = true;
    // Local file
    bool useDifferentFileForEditor = true;
    bool shouldCompressSaveData = true;
    /// The resource path of the keychain asset that the local file is encrypted with; empty for no encryption.
    std::string localKeychain;
    // Editor
    bool createSaveSnapshotOnLoad = true;
    bool UseLocalSaveDataForEditor = true;
    // Player support
    std::string saveBehaviourSupportProperty = "saveBehaviour";

    std::shared_ptr<IPersistentDataResolver> dataResolver;
    std::shared_ptr<IPersistentDataStore> localDataStore;
    /// Installed by the cloud data system; none means no cloud copy.
    std::shared_ptr<IPersistentDataStore> cloudDataStore;
    OperationLock saveLock;
    OperationLock loadLock;
    /// The data of the last load; the header of every later save derives from it.
    std::shared_ptr<PersistentData> lastLoadedData;

    SaveSystem();

    std::int32_t saveFormat() const { return m_saveFormat; }
    void SetSaveFormat(std::int32_t format) { m_saveFormat = format; }
    /// The player-support profile when the support system offers one.
    std::shared_ptr<ISaveSupportProfile> supportProfile() const;
    std::string localSaveFileName() const;
    const std::vector<std::shared_ptr<IPersistentDataSource>>& DataSources() const { return dataSources; }
    /// Whether the start-up load is still to run.
    bool isLoadOwed() const { return m_loadOwed; }
    /// Whether the last load gave the game a stored copy that holds the player's data: not a new save, nor a local
    /// save that stands on an empty start (see `KeepCloudCopyOverLocalSave`).
    bool hasLoadedStoredSave() const { return m_loadedStoredSave; }
    /// This run loaded no save, and has found the cloud copy of `account` to be the one to keep over its saves. The
    /// local save that it leaves holds nothing of that copy, so the next start on that account loads the cloud copy
    /// over it, whole or lacking a split. Noted in a small file beside the local save (`standInNotePath`), which
    /// names the account and the local save's "saveGUID". The note is written already at the first save of such a
    /// run while the account's cloud copy is unread, so that a kill before the copy is read leaves it too. It goes
    /// once a save has reached that account's back end, or the copy has been read and lost to this run's save, and
    /// counts for no other local save.
    void KeepCloudCopyOverLocalSave(const std::string& account);
    /// The cloud copy of `account` has been read and this run's save goes up over it: a note for that account goes.
    void KeepLocalSaveOverCloudCopy(const std::string& account);
    /// Where the note of `KeepCloudCopyOverLocalSave` is kept; none without a local save file.
    std::optional<std::string> standInNotePath() const;

    /// Appends the source; a source listed already is listed again.
    void RegisterDataSource(std::shared_ptr<IPersistentDataSource> dataSource);

    /// True when at least one store took the save or sent it on, or every store held it back; false when it was
    /// skipped (not ready, locked, the start-up load still owed) or every store that tried it failed. A save that a
    /// store only sent on is announced as saved once the back end took it; when it did not and no other store took
    /// the save, the error "[SaveSystem] Save number N was stored nowhere" and "saveDataStoredNowhere" follow.
    virtual bool Save(const HashedString& reason);
    [[deprecated("Use Save(reason : string) instead")]] virtual bool Save() { return Save(HashedString()); }
    virtual void Load();
    /// Gives the copy to every source in turn.
    virtual PersistentLoadResolution Load(const std::shared_ptr<PersistentData>& persistentData);
    virtual void ClearLocalData();

    void InitializeSystem() override;

protected:
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    /// `settled` hears, for a store that answers `sent`, whether the back end took the save.
    virtual StoreOutcome StoreDataIfCan(const std::shared_ptr<IPersistentDataStore>& dataStore,
                                        const HashedString& reason, const std::shared_ptr<PersistentData>& data,
                                        std::function<void(bool stored)> settled);
    /// None when the system is not ready.
    virtual std::shared_ptr<PersistentData> AggregatePersistentDataFromSources();
    virtual std::shared_ptr<PersistentData> CreateNewSaveData();
    virtual std::shared_ptr<PersistentData> CreateInitialSaveData();
    virtual std::shared_ptr<PersistentData> GetPersistentDataToUse();
    /// The other store's copy than the one that was used; none when there is no other.
    virtual std::shared_ptr<PersistentData> GetAlternateDataToUse(const std::shared_ptr<PersistentData>& dataUsed);

    std::vector<std::shared_ptr<IPersistentDataSource>> dataSources;

private:
    void MakeLocalStore();
    void StoreLoadSnapshot();
    static void DispatchData(const HashedString& message, const std::shared_ptr<PersistentData>& data);
    /// Whether the local save is the one that the note names, and for which account; a note for another save goes.
    std::optional<std::string> StandInAccount(const std::shared_ptr<PersistentData>& local);
    void ForgetStandInNote();
    /// Writes the note that the local save of lineage `saveGUID` stands in for the cloud copy of `account`; false
    /// when it could not be written (logged) or there is no local save file.
    bool NoteStandIn(const std::string& account, const std::string& saveGUID);

    std::int32_t m_saveFormat = 0;
    bool m_loadOwed = false;
    bool m_loading = false;
    bool m_loadedStoredSave = false;
    /// The local copy that the last choice saw stands on an empty start.
    bool m_localIsStandIn = false;
    /// The account that the note beside the local save names, while there is one.
    std::optional<std::string> m_standInAccount;
    // The copies that the last choice saw, so that the alternate is the other store's.
    std::shared_ptr<PersistentData> m_chosenLocal;
    std::shared_ptr<PersistentData> m_chosenCloud;

    BOOST_DESCRIBE_CLASS(SaveSystem, (),
                         (shouldSaveOnUnfocus, shouldSaveOnExit, shouldLoadOnStart, useDifferentFileForEditor,
                          shouldCompressSaveData, localKeychain, createSaveSnapshotOnLoad, UseLocalSaveDataForEditor,
                          saveBehaviourSupportProperty),
                         (), ())
};

} // namespace Vantor
