#include "vantor/unlocks/LockedContentSystem.h"

#include "vantor/reflection/ImportMarks.h"
#include "vantor/unlocks/ContentLock.h"

#include <boost/json.hpp>

#include <string>

namespace Vantor
{

void LockedContentSystem::RegisterType()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    ImportMarks::MarkImportable(registry.Register<LockedContentSystem, BaseBehaviour, IPersistentDataSource>("Vantor"),
                                ImportableTypeMethod::findInScene);
    // ContentLock has no registration method of its own, so it is entered here.
    registry.Register<ContentLock, BaseBehaviour>("Vantor");
}

void LockedContentSystem::Start()
{
    Messenger::RegisterObserver(MESSAGE_REQUEST_CONTENT_UNLOCK, *this,
                                [this](SmartDictionary& parameters) { OnRequestContentUnlock(parameters); });
    Messenger::RegisterObserver(MESSAGE_REQUEST_CONTENT_TEMP_LOCKED, *this,
                                [this](SmartDictionary& parameters) { OnRequestContentTemporarilyLocked(parameters); });
}

bool LockedContentSystem::IsContentIDInList(const HashedString& contentID, const ContentSet& set)
{
    // A null id is never covered, not even by the wildcard.
    if (contentID.IsNull())
        return false;
    if (set.contains(contentID) || set.contains(HASHED_WILDCARD))
        return true;
    // One buffer for every probe of every call: main thread only.
    static std::string probe;
    const auto& text = contentID.ToString();
    for (auto slash = text.find(DELIMITER); slash != std::string::npos; slash = text.find(DELIMITER, slash + 1))
    {
        probe.assign(text, 0, slash + 1);
        probe += WILDCARD;
        if (set.contains(HashedString(std::string_view(probe))))
            return true;
    }
    return false;
}

void LockedContentSystem::RemoveContentIDsWithPrefix(std::string_view prefix, ContentSet& set)
{
    // An empty prefix matches every id and would leave the set empty.
    ContentSet kept;
    for (const auto& id : set)
        if (!std::string_view(id.ToString()).starts_with(prefix))
            kept.insert(id);
    set = std::move(kept);
}

bool LockedContentSystem::IsWildcard(const HashedString& contentID, std::string_view& prefix)
{
    // The prefix handed back is a view into the id's own text, not a copy, so it must not outlive
    // that text.
    const std::string_view text = contentID.ToString();
    if (text == WILDCARD)
    {
        prefix = {};
        return true;
    }
    // Only a whole path segment of "*" names a category: "weap*" would otherwise erase "weapons/sword" and cover
    // none of it.
    if (text.size() >= 2 && text.ends_with("/*"))
    {
        prefix = text.substr(0, text.size() - 1);
        return true;
    }
    return false;
}

bool LockedContentSystem::IsContentUnlocked(const HashedString& contentID) const
{
    return IsContentIDInList(contentID, m_unlocked) && !IsContentIDInList(contentID, m_temporarilyLocked);
}

void LockedContentSystem::UnlockContent(const HashedString& contentID)
{
    if (contentID.IsNull())
        return;
    std::string_view prefix;
    if (IsWildcard(contentID, prefix))
    {
        // Unlocking everything keeps the temporary locks; a category lifts those inside it.
        if (prefix.empty())
            m_unlocked.clear();
        else
        {
            RemoveContentIDsWithPrefix(prefix, m_unlocked);
            RemoveContentIDsWithPrefix(prefix, m_temporarilyLocked);
        }
    }
    m_unlocked.insert(contentID);
    m_temporarilyLocked.erase(contentID);
    TellChange(contentID);
}

void LockedContentSystem::TemporarilyLockContent(const HashedString& contentID)
{
    if (contentID.IsNull())
        return;
    std::string_view prefix;
    if (IsWildcard(contentID, prefix))
    {
        if (prefix.empty())
            m_temporarilyLocked.clear();
        else
            RemoveContentIDsWithPrefix(prefix, m_temporarilyLocked);
    }
    // The unlocked set is left alone, so the content is open again as soon as the temporary lock
    // goes.
    m_temporarilyLocked.insert(contentID);
    TellChange(contentID);
}

// Unlike the two methods above, this dispatches no change message.
void LockedContentSystem::RemoveContentIDsWithPrefix(std::string_view prefix)
{
    RemoveContentIDsWithPrefix(prefix, m_unlocked);
    RemoveContentIDsWithPrefix(prefix, m_temporarilyLocked);
}

namespace
{

boost::json::value ListOf(const LockedContentSystem::ContentSet& set)
{
    boost::json::array list;
    list.reserve(set.size());
    for (const auto& id : set)
        list.push_back(boost::json::value(id.ToString()));
    return list;
}

LockedContentSystem::ContentSet SetOf(const boost::json::value& json)
{
    LockedContentSystem::ContentSet set;
    // Anything but an array gives an empty set, and elements that aren't strings are skipped.
    if (const auto* list = json.if_array())
        for (const auto& id : *list)
            if (id.is_string())
                set.insert(HashedString(std::string_view(id.as_string())));
    return set;
}

} // namespace

void LockedContentSystem::SaveData(PersistentData& persistentData)
{
    persistentData.SaveObject(SAVE_KEY_UNLOCKED_CONTENT_IDS, Base::Value(ListOf(m_unlocked)));
    persistentData.SaveObject(SAVE_KEY_TEMP_LOCKED_CONTENT_IDS, Base::Value(ListOf(m_temporarilyLocked)));
}

PersistentLoadResolution LockedContentSystem::LoadData(PersistentData& persistentData)
{
    // Replaces both sets outright. A key with no saved value falls back to a JSON null, which
    // SetOf turns into an empty set.
    m_unlocked = SetOf(persistentData.LoadObject<boost::json::value>(SAVE_KEY_UNLOCKED_CONTENT_IDS, {}));
    m_temporarilyLocked = SetOf(persistentData.LoadObject<boost::json::value>(SAVE_KEY_TEMP_LOCKED_CONTENT_IDS, {}));
    return PersistentLoadResolution::successful;
}

void LockedContentSystem::TellChange(const HashedString& contentID)
{
    // Names and values alternate in the list. The id can be a wildcard, so a listener that
    // compares it with one exact id would miss changes to a whole category.
    Messenger::DispatchWithNamedParameters(MESSAGE_CONTENT_STATE_CHANGED,
                                           {Base::Value(std::string(PARAM_CONTENT_ID)), contentID.ToValue()});
}

void LockedContentSystem::OnRequestContentUnlock(SmartDictionary& parameters)
{
    // A request with a missing or empty id is dropped without a message.
    if (const auto id = parameters.GetValue<std::optional<std::string>>(PARAM_CONTENT_ID); id && !id->empty())
        UnlockContent(HashedString(*id));
}

void LockedContentSystem::OnRequestContentTemporarilyLocked(SmartDictionary& parameters)
{
    if (const auto id = parameters.GetValue<std::optional<std::string>>(PARAM_CONTENT_ID); id && !id->empty())
        TemporarilyLockContent(HashedString(*id));
}

} // namespace Vantor
