#pragma once

#include "vantor/core/BehaviourSingleton.h"
#include "vantor/mail/MailLetter.h"
#include "vantor/save/IPersistentDataSource.h"

#include <boost/describe/class.hpp>
#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <memory>
#include <string_view>
#include <vector>

namespace Vantor
{

/// The player's mailbox: letters that travel in the save (persistent) and letters of this run only, with the GUIDs of
/// the letters read and of those deleted (claimed, removed or expired), which are never accepted again, and the
/// evaluated date of each letter's time window, so that a window that counts from the first time a player saw it
/// keeps that moment from one run to the next. Main thread only.
class MailSystem : public BehaviourSingleton<MailSystem>, public IPersistentDataSource
{
public:
    static constexpr std::string_view MESSAGE_LETTER_ADDED = "MailSystem:letterAdded";
    static constexpr std::string_view MESSAGE_LETTER_REMOVED = "MailSystem:letterRemoved";
    static constexpr std::string_view MESSAGE_LETTER_READ = "MailSystem:letterRead";
    static constexpr std::string_view SAVE_KEY_DELETED = "mailDeletedGUIDs";
    static constexpr std::string_view SAVE_KEY_READ = "mailReadGUIDs";
    static constexpr std::string_view SAVE_KEY_LETTERS = "mailLetters";
    static constexpr std::string_view SAVE_KEY_READ_DATES = "mailReadDates";
    static inline const std::string highestSupportedMailFormat = "1.0.0";

    using Letters = std::vector<std::shared_ptr<BasicMailLetter>>;
    using GuidSet = tsl::ordered_set<std::string>;

    static void RegisterType();

    // Set in scene data.
    bool removeExpiredOnLoad = true;

    /// The held letters, of this run first, that are neither expired nor deleted and inside their window now.
    Letters allVisibleLetters();
    /// Adds the letter, or replaces the held one of its GUID keeping its received date; false, with a warning, for a
    /// letter that is expired, deleted or whose conditions fail.
    bool AddPersistentLetter(const std::shared_ptr<BasicMailLetter>& letter);
    bool AddNonPersistentLetter(const std::shared_ptr<BasicMailLetter>& letter);
    /// Deletes for good; false when the GUID was deleted already.
    bool RemoveLetter(const BasicMailLetter& letter);
    void MarkLetterAsRead(const BasicMailLetter& letter);
    bool IsLetterRead(const BasicMailLetter& letter) const { return readGUIDs.contains(letter.guid); }
    bool IsDeleted(const std::string& guid) const { return deletedGUIDs.contains(guid); }
    bool ContainsLetter(const BasicMailLetter& letter) const;
    std::shared_ptr<BasicMailLetter> FindLetterWithGUID(const std::string& guid) const;
    /// The format, not deleted, the platform and the game version. A version text that does not read fails.
    bool AreConditionsMet(BasicMailLetter& letter);
    bool IsExpiredOrDeleted(BasicMailLetter& letter);
    /// Inside its window at the trusted time; without rules always, without a trusted time never.
    bool IsTimeWithinWindow(BasicMailLetter& letter);
    /// Sweeps both lists; the expired letters are deleted for good. Answers how many went.
    std::int32_t RemoveExpiredLetters();

    void SaveData(PersistentData& persistentData) override;
    /// Keeps the letters that arrived before the load unless the save deleted or holds them, and at the run's first
    /// load the letters claimed or removed before it stay deleted; always successful.
    PersistentLoadResolution LoadData(PersistentData& persistentData) override;

    const Letters& persistentLetters() const { return m_persistentLetters; }
    const Letters& nonpersistentLetters() const { return m_nonpersistentLetters; }
    const tsl::ordered_map<std::string, Base::DateTime>& evaluatedLetterDates() const { return m_evaluatedDates; }

    GuidSet deletedGUIDs;
    GuidSet readGUIDs;

protected:
    void OnDestroy() override;

private:
    bool AddLetter(const std::shared_ptr<BasicMailLetter>& letter, Letters& into);
    void RemoveFromList(Letters& list, const std::string& guid);
    std::int32_t Sweep(Letters& list);
    /// Puts the stored evaluated date on the letter's window, stores one that the window fixed already, and follows
    /// later ones.
    void Hook(BasicMailLetter& letter);
    void Unhook(BasicMailLetter& letter);
    static void Tell(std::string_view message);

    Letters m_persistentLetters;
    Letters m_nonpersistentLetters;
    tsl::ordered_map<std::string, Base::DateTime> m_evaluatedDates;
    std::vector<std::pair<const BasicMailLetter*, Base::Connection>> m_hooks;
    bool m_loaded = false;

    BOOST_DESCRIBE_CLASS(MailSystem, (), (removeExpiredOnLoad), (), ())
};

} // namespace Vantor
