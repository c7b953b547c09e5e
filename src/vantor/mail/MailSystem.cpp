/*
 * Holds the player's mailbox as two lists, of which only the persistent one is saved, and tells
 * listeners by message when a letter is added, read or removed. Letters are identified by GUID:
 * adding one replaces a held letter with the same GUID, and a GUID in `deletedGUIDs` is refused
 * from then on. Time windows that count from their first evaluation report that moment through
 * hooks into `m_evaluatedDates`, which is saved and handed back to the window when the letter
 * returns. A load therefore restores the deleted GUIDs and the dates before it hooks letters and
 * sweeps out expired ones.
 */
#include "vantor/mail/MailSystem.h"

#include "base/Text.h"
#include "runtime/io/Log.h"
#include "vantor/economy/EconomyClock.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/serialization/JsonConvert.h"

#include <boost/json.hpp>

#include <algorithm>

namespace Vantor
{

void MailSystem::RegisterType()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    ImportMarks::MarkImportable(registry.Register<MailSystem, BaseBehaviour, IPersistentDataSource>("Vantor"),
                                ImportableTypeMethod::findInScene);
}

void MailSystem::Tell(std::string_view message)
{
    Messenger::Dispatch(HashedString(message));
}

// The hooked handlers capture `this`, so they are dropped before the base class tears the object
// down.
void MailSystem::OnDestroy()
{
    m_hooks.clear();
    BehaviourSingleton<MailSystem>::OnDestroy();
}

// Non-persistent letters come first. The loop runs over a copy of each list, so a change to the
// list while a window is evaluated cannot upset it. Letters that fail are left out but not
// removed.
MailSystem::Letters MailSystem::allVisibleLetters()
{
    Letters visible;
    for (const auto* list : {&m_nonpersistentLetters, &m_persistentLetters})
        for (const auto& letter : Letters(*list))
            if (!IsExpiredOrDeleted(*letter) && IsTimeWithinWindow(*letter))
                visible.push_back(letter);
    return visible;
}

// Covers what does not depend on time. A letter without a format passes, while one with a newer or
// unreadable format is refused, since its content might be misread.
bool MailSystem::AreConditionsMet(BasicMailLetter& letter)
{
    if (letter.mailFormat && !letter.mailFormat->empty())
    {
        const auto order = CompareMailVersions(*letter.mailFormat, highestSupportedMailFormat);
        if (!order || *order > 0)
            return false;
    }
    return !deletedGUIDs.contains(letter.guid) && letter.isPlatformSupported() && letter.isVersionSupported();
}

// Without a trusted time, a letter that has a window counts as outside it, and a letter without
// one is not affected.
bool MailSystem::IsTimeWithinWindow(BasicMailLetter& letter)
{
    const auto& window = letter.timeWindow();
    if (!window)
        return true;
    const auto now = EconomyClock::TrustedNow();
    return now && window->IsTimeValid(*now);
}

// A letter outside its window is expired only if no valid time is still to come; one that opens
// tomorrow is hidden but kept. When the trusted time is unknown the answer is false, because
// `Sweep` deletes for good on a true one.
bool MailSystem::IsExpiredOrDeleted(BasicMailLetter& letter)
{
    if (!AreConditionsMet(letter))
        return true;
    if (IsTimeWithinWindow(letter))
        return false;
    const auto now = EconomyClock::TrustedNow();
    // The window exists here: without one, `IsTimeWithinWindow` would have returned true above.
    return now && !letter.timeWindow()->GetNextValidTime(*now);
}

bool MailSystem::ContainsLetter(const BasicMailLetter& letter) const
{
    return FindLetterWithGUID(letter.guid) != nullptr;
}

std::shared_ptr<BasicMailLetter> MailSystem::FindLetterWithGUID(const std::string& guid) const
{
    for (const auto* list : {&m_nonpersistentLetters, &m_persistentLetters})
        for (const auto& letter : *list)
            if (letter->guid == guid)
                return letter;
    return nullptr;
}

bool MailSystem::AddPersistentLetter(const std::shared_ptr<BasicMailLetter>& letter)
{
    return AddLetter(letter, m_persistentLetters);
}

bool MailSystem::AddNonPersistentLetter(const std::shared_ptr<BasicMailLetter>& letter)
{
    return AddLetter(letter, m_nonpersistentLetters);
}

// All checks come before the lists are touched, so a refused letter leaves a held one with the
// same GUID in place.
bool MailSystem::AddLetter(const std::shared_ptr<BasicMailLetter>& letter, Letters& into)
{
    if (!letter)
        return false;
    // Letters are told apart by GUID alone: one without a GUID would replace every other such letter.
    const auto guid = Base::ParseGuid(letter->guid);
    if (!guid)
    {
        Runtime::Log::Error("[MailSystem] Could not add letter because its guid \"" + letter->guid +
                            "\" is not a GUID");
        return false;
    }
    // Stored in the parsed form, because the sets and lists compare GUID texts exactly.
    letter->guid = *guid;
    // A window that counts from the first time it was seen counts from the stored moment, not from now.
    if (const auto stored = m_evaluatedDates.find(letter->guid); stored != m_evaluatedDates.end())
        if (const auto& window = letter->timeWindow())
            window->SetEvaluatedDate(stored->second);
    if (IsExpiredOrDeleted(*letter))
    {
        Runtime::Log::Warning("[MailSystem] Could not add letter because it's expired, deleted, or it's conditions are "
                              "not met");
        return false;
    }
    letter->dateReceived = EconomyClock::LocalNow();
    // When another copy with this GUID is held, its date of first receipt passes to the new one.
    // This has to happen before the held copy is removed below.
    if (const auto held = FindLetterWithGUID(letter->guid))
        letter->dateReceived = held->dateReceived;
    // Both lists are cleared of the GUID, so a letter added as persistent moves out of the other
    // list instead of appearing twice.
    RemoveFromList(m_nonpersistentLetters, letter->guid);
    RemoveFromList(m_persistentLetters, letter->guid);
    into.push_back(letter);
    Hook(*letter);
    Tell(MESSAGE_LETTER_ADDED);
    return true;
}

void MailSystem::RemoveFromList(Letters& list, const std::string& guid)
{
    for (auto it = list.begin(); it != list.end();)
    {
        if ((*it)->guid == guid)
        {
            // The hook is keyed by the letter's address, so it has to go before the erase, which
            // may free the letter.
            Unhook(**it);
            it = list.erase(it);
        }
        else
            ++it;
    }
}

// Returns true once for each GUID, even if no such letter is held; the GUID is then barred from
// being added later.
bool MailSystem::RemoveLetter(const BasicMailLetter& letter)
{
    // The GUID is taken first: the letter may be one of those that go.
    const std::string guid = letter.guid;
    if (deletedGUIDs.contains(guid))
        return false;
    deletedGUIDs.insert(guid);
    m_evaluatedDates.erase(guid);
    RemoveFromList(m_nonpersistentLetters, guid);
    RemoveFromList(m_persistentLetters, guid);
    Tell(MESSAGE_LETTER_REMOVED);
    return true;
}

void MailSystem::MarkLetterAsRead(const BasicMailLetter& letter)
{
    readGUIDs.insert(letter.guid);
    Tell(MESSAGE_LETTER_READ);
}

// Unmet conditions count like expiry here, so a letter that no longer suits the game's version
// also has its GUID recorded as deleted.
std::int32_t MailSystem::Sweep(Letters& list)
{
    std::int32_t removed = 0;
    for (std::size_t i = 0; i < list.size();)
    {
        // A shared copy, since the letter is still used after it has left the list.
        const auto letter = list[i];
        if (!IsExpiredOrDeleted(*letter))
        {
            ++i;
            continue;
        }
        Unhook(*letter);
        // The index stays put after an erase: with a, b, c and b expired, c moves to position 1
        // and is examined next.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        deletedGUIDs.insert(letter->guid);
        m_evaluatedDates.erase(letter->guid);
        ++removed;
        Tell(MESSAGE_LETTER_REMOVED);
    }
    return removed;
}

std::int32_t MailSystem::RemoveExpiredLetters()
{
    const auto persistent = Sweep(m_persistentLetters);
    return persistent + Sweep(m_nonpersistentLetters);
}

// Connects a letter's window to the stored dates; a letter without a window needs no hook.
void MailSystem::Hook(BasicMailLetter& letter)
{
    const auto& window = letter.timeWindow();
    if (!window)
        return;
    // `LoadData` hooks letters that may be hooked already, and a second connection would handle
    // each event twice.
    Unhook(letter);
    const std::string guid = letter.guid;
    // A stored date overrides the window's own; only without one is the window's date taken into
    // the store.
    if (const auto stored = m_evaluatedDates.find(guid); stored != m_evaluatedDates.end())
        window->SetEvaluatedDate(stored->second);
    else if (window->hasSetEvaluatedDate() && !deletedGUIDs.contains(guid))
        m_evaluatedDates[guid] = window->evaluatedDate();
    // The handler captures the GUID, not the letter, and ignores letters that are deleted or not
    // held, so no date is stored for a letter that is gone.
    m_hooks.emplace_back(&letter, window->onEvaluatedDateSet().Connect([this, guid](TimeWindow&, Base::DateTime date) {
        if (!deletedGUIDs.contains(guid) && FindLetterWithGUID(guid))
            m_evaluatedDates[guid] = date;
    }));
}

// Matches by address, so a replaced copy loses its hook while another letter with the same GUID
// keeps its own.
void MailSystem::Unhook(BasicMailLetter& letter)
{
    std::erase_if(m_hooks, [&](const auto& hook) { return hook.first == &letter; });
}

void MailSystem::SaveData(PersistentData& persistentData)
{
    boost::json::array deleted;
    deleted.reserve(deletedGUIDs.size());
    for (const auto& guid : deletedGUIDs)
        deleted.push_back(boost::json::value(guid));
    boost::json::array read;
    read.reserve(readGUIDs.size());
    for (const auto& guid : readGUIDs)
        read.push_back(boost::json::value(guid));
    boost::json::array letters;
    // The copy turns each letter into a plain one with the texts of the current language, which is
    // the form `LoadData` reads back.
    for (const auto& letter : m_persistentLetters)
        letters.push_back(BasicMailLetter(*letter).ToJson());
    boost::json::object dates;
    // The dates of non-persistent letters are saved too, so their windows go on counting when the
    // letters are added again in a later run.
    for (const auto& [guid, date] : m_evaluatedDates)
        dates[guid] = JsonConvert::FormatDate(date);
    persistentData.SaveObject(SAVE_KEY_DELETED, Base::Value(boost::json::value(std::move(deleted))));
    persistentData.SaveObject(SAVE_KEY_READ, Base::Value(boost::json::value(std::move(read))));
    persistentData.SaveObject(SAVE_KEY_LETTERS, Base::Value(boost::json::value(std::move(letters))));
    persistentData.SaveObject(SAVE_KEY_READ_DATES, Base::Value(boost::json::value(std::move(dates))));
}

namespace
{

/// A stored GUID in the form letters carry, so that an older save written in another form still names its letters;
/// a text that is no GUID is kept as it stands.
std::string StoredGuid(std::string_view text)
{
    return Base::ParseGuid(text).value_or(std::string(text));
}

// A missing entry or one that is not a list gives an empty set, and items that are not texts are
// skipped.
MailSystem::GuidSet GuidsOf(const boost::json::value& json)
{
    MailSystem::GuidSet guids;
    if (const auto* list = json.if_array())
        for (const auto& guid : *list)
            if (guid.is_string())
                guids.insert(StoredGuid(guid.as_string()));
    return guids;
}

} // namespace

// Replaces the saved state but keeps letters that arrived before the load. The deleted GUIDs come
// first, because the checks on those letters depend on them.
PersistentLoadResolution MailSystem::LoadData(PersistentData& persistentData)
{
    const auto before = std::move(m_persistentLetters);
    m_persistentLetters.clear();
    for (const auto& letter : before)
        Unhook(*letter);
    auto deleted = GuidsOf(persistentData.LoadObject<boost::json::value>(SAVE_KEY_DELETED, {}));
    // The run's first save was written before this run: a letter claimed while it was on its way stays claimed, or
    // its saved copy would be granted again. A later load is another account's, whose letters are its own.
    if (!m_loaded)
        for (const auto& guid : deletedGUIDs)
            deleted.insert(guid);
    deletedGUIDs = std::move(deleted);
    m_loaded = true;
    // Unlike the deleted GUIDs, the read marks made before the load are not merged in.
    readGUIDs = GuidsOf(persistentData.LoadObject<boost::json::value>(SAVE_KEY_READ, {}));
    const auto letters = persistentData.LoadObject<boost::json::value>(SAVE_KEY_LETTERS, {});
    if (const auto* list = letters.if_array())
        for (const auto& entry : *list)
        {
            if (entry.is_null())
                continue;
            // A malformed letter is logged and skipped, so that it does not cost the player the
            // rest of the mailbox.
            try
            {
                m_persistentLetters.push_back(BasicMailLetter::FromJson(entry));
            }
            catch (const Base::FormatError& error)
            {
                Runtime::Log::Error(std::string("[MailSystem] ") + error.what());
            }
        }
    m_evaluatedDates.clear();
    const auto dates = persistentData.LoadObject<boost::json::value>(SAVE_KEY_READ_DATES, {});
    if (const auto* map = dates.if_object())
        for (const auto& [guid, text] : *map)
            if (text.is_string())
                if (const auto date = JsonConvert::ParseIsoDate(text.as_string()))
                    m_evaluatedDates[StoredGuid(guid)] = *date;
    // A letter that arrived before the load replaces its saved copy, as it would have had it arrived later, and
    // keeps the date the copy was first received; held and saved, it would be shown twice.
    const auto replaceSavedCopy = [this](BasicMailLetter& arrived) {
        // The search goes on after a match, so several saved copies with the same GUID all go.
        for (auto it = m_persistentLetters.begin(); it != m_persistentLetters.end();)
        {
            if ((*it)->guid != arrived.guid)
            {
                ++it;
                continue;
            }
            arrived.dateReceived = (*it)->dateReceived;
            it = m_persistentLetters.erase(it);
        }
    };
    for (const auto& letter : m_nonpersistentLetters)
        if (!IsExpiredOrDeleted(*letter))
            replaceSavedCopy(*letter);
    // Letters that the loaded state shows as deleted or expired are dropped here, and their saved
    // copies stay for the sweep to judge.
    for (const auto& letter : before)
        if (!IsExpiredOrDeleted(*letter))
        {
            replaceSavedCopy(*letter);
            m_persistentLetters.push_back(letter);
        }
    // Hooking comes after the dates are loaded, because `Hook` hands each window its stored date.
    for (const auto* list : {&m_nonpersistentLetters, &m_persistentLetters})
        for (const auto& letter : *list)
            Hook(*letter);
    // The sweep comes last, so that expiry is judged from the restored dates; a window without its
    // date could seem to start now.
    if (removeExpiredOnLoad)
        RemoveExpiredLetters();
    return PersistentLoadResolution::successful;
}

} // namespace Vantor
