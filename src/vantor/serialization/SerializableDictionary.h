#pragma once

#include "vantor/messaging/SmartDictionary.h"

#include <boost/describe/class.hpp>
#include <tsl/ordered_map.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// Text pairs kept as an ordered list, the form in which editor-made assets store a map. Keys need not be unique in
/// the list; the conversions to maps refuse a duplicate.
class SerializableDictionary
{
public:
    struct Entry
    {
        std::string key;
        std::string value;
        BOOST_DESCRIBE_CLASS(Entry, (), (key, value), (), ())
    };
    using Map = tsl::ordered_map<std::string, std::string>;

    SerializableDictionary() = default;
    explicit SerializableDictionary(const Map& map);

    /// The value of the first entry with that key; none when no entry has it.
    std::optional<std::string> operator[](std::string_view key) const;

    /// The entries whose value is not empty, in list order. A repeated key raises `ArgumentError`.
    Map ToDictionary() const;
    /// The same under hashed keys; keys with equal hashes raise `ArgumentError`.
    std::shared_ptr<SmartDictionary> ToSmartDictionary() const;

    std::vector<Entry> items;
};
BOOST_DESCRIBE_STRUCT(SerializableDictionary, (), (items))

} // namespace Vantor
