#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace Vantor
{

/// Helpers on lists, linked lists and maps that the framework uses everywhere.
namespace CollectionExtensions
{

/// False when the list holds the item already; otherwise appends it.
template <class T>
bool AddIfNew(std::vector<T>& list, const T& item)
{
    for (const auto& existing : list)
        if (existing == item)
            return false;
    list.push_back(item);
    return true;
}

/// Adds the pair when neither key nor value is none; a key that is there already is the map's error. Map types whose
/// `emplace` reports a clash raise `std::invalid_argument`, as a map's add does.
template <class Map, class Key, class Value>
bool AddIfNotNull(Map& map, const Key& key, const Value& value)
{
    auto isNone = [](const auto& item) {
        if constexpr (requires { item == nullptr; })
            return item == nullptr;
        else if constexpr (requires { item.has_value(); })
            return !item.has_value();
        else
            return false;
    };
    if (isNone(key) || isNone(value))
        return false;
    if (!map.emplace(key, value).second)
        throw std::invalid_argument("The key is in the map already");
    return true;
}

/// The value under the key, or the value type's default.
template <class Map, class Key>
typename Map::mapped_type GetValueOrDefault(const Map& map, const Key& key)
{
    const auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

/// An empty collection becomes none.
template <class Collection>
void NullCollectionIfEmpty(std::optional<Collection>& collection)
{
    if (collection && collection->empty())
        collection.reset();
}
template <class Collection>
void NullCollectionIfEmpty(std::shared_ptr<Collection>& collection)
{
    if (collection && collection->empty())
        collection.reset();
}

/// Removes every item that matches, first to last, calling `callbackOnRemove` with each right after its removal.
template <class T, class Predicate>
int RemoveAll(std::list<T>& list, Predicate predicate, const std::function<void(const T&)>& callbackOnRemove = {})
{
    int removed = 0;
    for (auto node = list.begin(); node != list.end();)
    {
        if (!predicate(*node))
        {
            ++node;
            continue;
        }
        T value = std::move(*node);
        node = list.erase(node);
        ++removed;
        if (callbackOnRemove)
            callbackOnRemove(value);
    }
    return removed;
}

template <class T, class Predicate>
int RemoveAll(std::vector<T>& list, Predicate predicate, const std::function<void(const T&)>& callbackOnRemove = {})
{
    int removed = 0;
    for (std::size_t index = 0; index < list.size();)
    {
        if (!predicate(list[index]))
        {
            ++index;
            continue;
        }
        T value = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        ++removed;
        if (callbackOnRemove)
            callbackOnRemove(value);
    }
    return removed;
}

/// Tests the pairs of a copy, so that removing never disturbs the walk.
template <class Map, class Predicate>
requires requires(Map map)
{
    typename Map::mapped_type;
}
int RemoveAll(
    Map& map, Predicate predicate,
    const std::function<void(const typename Map::key_type&, const typename Map::mapped_type&)>& callbackOnRemove = {})
{
    const Map copy = map;
    int removed = 0;
    for (const auto& [key, value] : copy)
    {
        if (!predicate(key, value))
            continue;
        map.erase(key);
        ++removed;
        if (callbackOnRemove)
            callbackOnRemove(key, value);
    }
    return removed;
}

/// A later item with the same key replaces the earlier one.
template <class Map, class T, class KeyFunctor>
Map ToDictionary(const std::vector<T>& list, KeyFunctor keyFunctor)
{
    Map map;
    for (const auto& item : list)
        map.insert_or_assign(keyFunctor(item), item);
    return map;
}

} // namespace CollectionExtensions

} // namespace Vantor
