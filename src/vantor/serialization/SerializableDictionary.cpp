#include "vantor/serialization/SerializableDictionary.h"

namespace Vantor
{

namespace
{

[[noreturn]] void DuplicateKey(const std::string& key)
{
    throw Base::ArgumentError("The key \"" + key + "\" is in the list twice");
}

} // namespace

SerializableDictionary::SerializableDictionary(const Map& map)
{
    for (const auto& [key, value] : map)
        items.push_back({key, value});
}

std::optional<std::string> SerializableDictionary::operator[](std::string_view key) const
{
    for (const auto& entry : items)
        if (entry.key == key)
            return entry.value;
    return std::nullopt;
}

SerializableDictionary::Map SerializableDictionary::ToDictionary() const
{
    Map map;
    for (const auto& entry : items)
        if (!entry.value.empty() && !map.emplace(entry.key, entry.value).second)
            DuplicateKey(entry.key);
    return map;
}

std::shared_ptr<SmartDictionary> SerializableDictionary::ToSmartDictionary() const
{
    auto dictionary = std::make_shared<SmartDictionary>();
    for (const auto& entry : items)
    {
        if (entry.value.empty())
            continue;
        const HashedString key(entry.key);
        if (dictionary->Contains(key))
            DuplicateKey(entry.key);
        dictionary->Set(key, entry.value);
    }
    return dictionary;
}

} // namespace Vantor
