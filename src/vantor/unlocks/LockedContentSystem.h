#pragma once

#include "vantor/core/BehaviourSingleton.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/save/IPersistentDataSource.h"

#include <tsl/ordered_set.h>

#include <string_view>

namespace Vantor
{

/// Which content the player has unlocked, and which is locked for the time being. Content ids are '/'-separated
/// paths; "*" stands for everything and an id ending in "/*" for a category ("weapons/*"). Any other id is a plain
/// id, even one that holds a '*'. Changes come by call or by the request messages, and each one is told with
/// "contentStateChanged". Both sets travel in the save.
class LockedContentSystem : public BehaviourSingleton<LockedContentSystem>,
                            public IPersistentDataSource,
                            public IMessageObserver
{
public:
    using ContentSet = tsl::ordered_set<HashedString, HashedString::Hasher>;

    static constexpr std::string_view WILDCARD = "*";
    static inline const HashedString HASHED_WILDCARD{"*"};
    static constexpr char DELIMITER = '/';
    static constexpr std::string_view MESSAGE_REQUEST_CONTENT_UNLOCK = "requestContentUnlock";
    static constexpr std::string_view MESSAGE_REQUEST_CONTENT_TEMP_LOCKED = "requestContentTemporarilyLocked";
    static constexpr std::string_view MESSAGE_CONTENT_STATE_CHANGED = "contentStateChanged";
    static constexpr std::string_view PARAM_CONTENT_ID = "contentID";
    static constexpr std::string_view SAVE_KEY_UNLOCKED_CONTENT_IDS = "unlockedContent";
    static constexpr std::string_view SAVE_KEY_TEMP_LOCKED_CONTENT_IDS = "tempLockedContent";

    static void RegisterType();

    /// Unlocked (by the id itself, "*" or a category that covers it) and not temporarily locked.
    virtual bool IsContentUnlocked(const HashedString& contentID) const;
    /// A category or "*" first absorbs what it covers. Tells the change even when nothing changed.
    virtual void UnlockContent(const HashedString& contentID);
    /// Leaves the unlocked set alone, so that a later unlock gives the content back.
    virtual void TemporarilyLockContent(const HashedString& contentID);
    /// Drops, silently, every id of both sets that starts with the prefix.
    virtual void RemoveContentIDsWithPrefix(std::string_view prefix);

    /// Both sets as lists of ids, in their order.
    void SaveData(PersistentData& persistentData) override;
    /// Replaces both sets; tells no change. Always successful.
    PersistentLoadResolution LoadData(PersistentData& persistentData) override;

    /// The id itself, "*", or a category probe at any of the id's '/'.
    static bool IsContentIDInList(const HashedString& contentID, const ContentSet& set);
    static void RemoveContentIDsWithPrefix(std::string_view prefix, ContentSet& set);

    const ContentSet& unlockedContentIDs() const { return m_unlocked; }
    const ContentSet& temporarilyLockedContentIDs() const { return m_temporarilyLocked; }

protected:
    void Start() override;
    virtual void OnRequestContentUnlock(SmartDictionary& parameters);
    virtual void OnRequestContentTemporarilyLocked(SmartDictionary& parameters);

    ContentSet m_unlocked;
    ContentSet m_temporarilyLocked;

private:
    /// "*" or an id ending in "/*"; the prefix it covers ("" for "*").
    static bool IsWildcard(const HashedString& contentID, std::string_view& prefix);
    void TellChange(const HashedString& contentID);
};

} // namespace Vantor
