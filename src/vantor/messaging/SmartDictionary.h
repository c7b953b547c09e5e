#pragma once

#include "base/Object.h"
#include "base/Value.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/messaging/LenientCast.h"

#include <tsl/ordered_map.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vantor
{

/// A map from names to values, in insertion order: the parameters of every message and many settings. Its reads are
/// lenient: `GetValue` converts what it finds and falls back to the caller's default instead of failing.
class SmartDictionary : public Base::Object
{
public:
    using Map = tsl::ordered_map<HashedString, Base::Value, HashedString::Hasher>;

    static inline const HashedString QUERY_NAME_KEY{"queryName"};
    static inline const HashedString ORIGINAL_QUERY_KEY{"originalQuery"};
    static constexpr std::string_view ESCAPED_QUESTION_MARK = "%3F";
    static constexpr std::string_view ESCAPED_EQUALS = "%3D";
    static constexpr std::string_view ESCAPED_AMPERSAND = "%26";

    SmartDictionary() = default;
    explicit SmartDictionary(Map entries) : m_entries(std::move(entries)) {}
    SmartDictionary(const SmartDictionary& other) : Base::Object(other), m_entries(other.m_entries) {}
    SmartDictionary& operator=(const SmartDictionary& other)
    {
        m_entries = other.m_entries;
        return *this;
    }

    /// Inserts or replaces. The null key is refused.
    void Set(const HashedString& key, Base::Value value);
    /// A key as a value; a text stays a text.
    template <std::same_as<HashedString> T>
    void Set(const HashedString& key, const T& value)
    {
        Set(key, value.ToValue());
    }
    template <Detail::DescribedEnum T>
    void Set(const HashedString& key, T value)
    {
        Set(key, EnumToValue(value));
    }

    /// The stored value; a missing key is an `ArgumentError`.
    const Base::Value& At(const HashedString& key) const;
    bool Contains(const HashedString& key) const { return m_entries.find(key) != m_entries.end(); }
    bool Remove(const HashedString& key) { return m_entries.erase(key) > 0; }
    std::size_t Count() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }
    Map::const_iterator begin() const { return m_entries.begin(); }
    Map::const_iterator end() const { return m_entries.end(); }
    const Map& Entries() const { return m_entries; }

    /// The value under `key` as a T, or `fallback` when the key is missing or its value does not convert.
    template <class T>
    T GetValue(const HashedString& key, T fallback = T()) const
    {
        const auto found = m_entries.find(key);
        if (found == m_entries.end())
            return fallback;
        return Cast<T>(found->second, std::move(fallback));
    }

    /// The conversion behind `GetValue`, as `LenientCast` gives it.
    template <class T>
    static T Cast(const Base::Value& value, T fallback = T())
    {
        return LenientCast<T>(value, std::move(fallback));
    }

    std::optional<std::string> queryName() const { return GetValue<std::optional<std::string>>(QUERY_NAME_KEY); }
    void SetQueryName(const std::optional<std::string>& text) { Set(QUERY_NAME_KEY, OptionalText(text)); }
    std::optional<std::string> originalQuery() const
    {
        return GetValue<std::optional<std::string>>(ORIGINAL_QUERY_KEY);
    }
    void SetOriginalQuery(const std::optional<std::string>& text) { Set(ORIGINAL_QUERY_KEY, OptionalText(text)); }

    /// "name?key=value&key2=value2", or the pairs alone; the values stay texts.
    static std::shared_ptr<SmartDictionary> ConstructFromQuery(std::string_view query);
    static std::string EscapeQueryFragment(std::string_view text);
    static std::string UnescapeQueryFragment(std::string_view text);

    std::string ToString() const override;

private:
    static Base::Value OptionalText(const std::optional<std::string>& text)
    {
        return text ? Base::Value(*text) : Base::Value();
    }
    void AddPairs(std::string_view text);

    Map m_entries;
};

} // namespace Vantor
