/*
 * Keeps one process-wide map from tag name to a list of components sorted by ascending priority,
 * and answers lookups by name or by argument query. Awake and OnDestroy enter and remove a
 * component whose tag text is not empty. Additions and lookups go through GetTagList, which drops
 * dead entries before it returns. Removal finds the list from the current tag text, so its name
 * part must not change while the component is registered.
 */
#include "vantor/tags/SceneObjectTag.h"

#include "base/Text.h"
#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/collections/CollectionExtensions.h"

#include <algorithm>

namespace Vantor
{

namespace
{

std::string TrimmedText(const Base::Value& value)
{
    if (value.IsNone())
        return {};
    return std::string(Base::Trim(value.ToString()));
}

// Tests from strict to loose: equal values, then equal trimmed texts ignoring ASCII case, then a
// query text read as a flag against a bool entry. The text " Red " therefore passes for "red". An
// empty query text skips the second test, so it cannot match a missing argument there.
bool Passes(const Base::Value& query, const Base::Value& entry)
{
    if (query == entry)
        return true;
    const auto text = TrimmedText(query);
    if (!text.empty() && Base::EqualsIgnoreCaseAscii(text, TrimmedText(entry)))
        return true;
    if (const auto flag = query.Is<std::string>() ? Detail::ParseBool(query.Get<std::string>()) : std::nullopt)
        return entry.Is<bool>() && entry.Get<bool>() == *flag;
    return false;
}

} // namespace

void SceneObjectTag::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<SceneObjectTag, BaseBehaviour>("Vantor");
}

bool SceneObjectTag::IsQuery(std::string_view tag)
{
    return tag.find('?') != std::string_view::npos && tag.find('=') != std::string_view::npos;
}

std::string_view SceneObjectTag::NameOf(std::string_view tag)
{
    return IsQuery(tag) ? tag.substr(0, tag.find('?')) : tag;
}

bool SceneObjectTag::IsDead() const
{
    if (!IsAlive())
        return true;
    // Owner can throw instead of returning an object; a component whose owner cannot be reached
    // counts as dead too.
    try
    {
        return !Owner().IsAlive();
    }
    catch (const Base::Error&)
    {
        return true;
    }
}

void SceneObjectTag::Awake()
{
    if (!tag.empty())
        AddTag();
}

void SceneObjectTag::OnDestroy()
{
    BaseBehaviour::OnDestroy();
    if (!tag.empty())
        RemoveTag();
}

void SceneObjectTag::AddTag()
{
    if (IsDead())
    {
        Runtime::Log::Error("[SceneObjectTag] Trying to add the tag \"" + tag + "\" to a dead game object!");
        return;
    }
    // Arguments that were set explicitly win over those in the tag text. Without them,
    // "slot?row=2" is filed under "slot" with the arguments parsed from its own text.
    if (IsQuery(tag) && !arguments)
        arguments = SmartDictionary::ConstructFromQuery(tag);
    const auto list = GetTagList(NameOf(tag), true);
    const auto self = std::static_pointer_cast<SceneObjectTag>(shared_from_this());
    if (std::find(list->begin(), list->end(), self) != list->end())
        return;
    // Before the first of a greater priority, so that equal priorities keep the order of addition.
    const auto place =
        std::find_if(list->begin(), list->end(), [&](const auto& entry) { return entry->priority > priority; });
    // With priorities 0, 5 and 9 listed, a new 5 goes between the old 5 and the 9.
    list->insert(place, self);
}

std::shared_ptr<SceneObjectTag> SceneObjectTag::AddTag(Runtime::SceneObject& sceneObject, std::string tag,
                                                       std::int32_t priority,
                                                       std::shared_ptr<SmartDictionary> arguments)
{
    auto component = sceneObject.AddComponent<SceneObjectTag>([&](SceneObjectTag& added) {
        added.tag = std::move(tag);
        added.priority = priority;
        added.arguments = std::move(arguments);
    });
    // Registers the component even if Awake has not run yet; if it has, the duplicate check in
    // AddTag makes this call do nothing.
    component->AddTag();
    return component;
}

void SceneObjectTag::RemoveTag()
{
    const auto found = tags.find(HashedString(NameOf(tag)));
    if (found == tags.end())
        return;
    auto& list = *found->second;
    // An emptied list stays in the map, so a later lookup of the name gives an empty list, not
    // none.
    list.erase(std::remove(list.begin(), list.end(), shared_from_this()), list.end());
}

std::shared_ptr<const SceneObjectTag::TagList> SceneObjectTag::GetObjectsByTag(std::string_view tag)
{
    return GetTagList(tag, false);
}

std::shared_ptr<SceneObjectTag> SceneObjectTag::GetObjectByTag(std::string_view tag, int index)
{
    const auto list = GetObjectsByTag(tag);
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size())
        return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

std::shared_ptr<SceneObjectTag::TagList> SceneObjectTag::GetTagList(std::string_view tag, bool createIfNew)
{
    std::shared_ptr<TagList> list;
    if (IsQuery(tag))
        list = FindObjectsMatchingQuery(tag);
    else if (const auto found = tags.find(HashedString(tag)); found != tags.end())
        list = found->second;
    else if (createIfNew)
        list = tags[HashedString(tag)] = std::make_shared<TagList>();
    if (!list)
        return nullptr;
    // For a query this prunes only the fresh result; the registry's list keeps its dead entries
    // until a plain lookup or an addition.
    const int removed = CollectionExtensions::RemoveAll(*list, [](const auto& entry) { return entry->IsDead(); });
    if (removed > 0)
        Runtime::Log::Warning(Base::Format("[SceneObjectTag] Removed {0} dead \"{1}\" tags!", removed, tag));
    return list;
}

std::shared_ptr<SceneObjectTag::TagList> SceneObjectTag::FindObjectsMatchingQuery(std::string_view tag)
{
    const auto query = SmartDictionary::ConstructFromQuery(tag);
    auto result = std::make_shared<TagList>();
    const auto found = tags.find(HashedString(query->queryName().value_or("")));
    if (found == tags.end())
        return result;
    // Walks in registry order, so the matches stay sorted by priority. An entry without arguments
    // matches no query.
    for (const auto& entry : *found->second)
    {
        if (!entry->arguments)
            continue;
        bool matches = true;
        for (const auto& [key, value] : *query)
        {
            if (key == SmartDictionary::ORIGINAL_QUERY_KEY || key == SmartDictionary::QUERY_NAME_KEY)
                continue;
            // A missing argument is compared as a none value, so it fails unless the query value
            // is none as well.
            const auto stored = entry->arguments->Contains(key) ? entry->arguments->At(key) : Base::Value();
            if (!Passes(value, stored))
            {
                matches = false;
                break;
            }
        }
        if (matches)
            result->push_back(entry);
    }
    return result;
}

} // namespace Vantor
