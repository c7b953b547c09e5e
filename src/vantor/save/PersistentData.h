#pragma once

#include "base/DateTime.h"
#include "base/Value.h"
#include "runtime/io/Log.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/messaging/SmartDictionary.h"
#include "vantor/serialization/JsonSerializer.h"

#include <boost/json/value.hpp>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Vantor
{

/// The one dictionary that a save is: the save system stamps its header into it, every data source writes its own
/// keys, and every store writes the same object. A copy read back from a store holds only the JSON kinds (64-bit
/// integers, doubles, booleans, texts, none and JSON trees); the typed reads (`LoadObject`, `LoadTimeSpan`,
/// `LoadDateTime`) bridge what a writer stored and what a file gives back, and never fail: a value that does not
/// convert is logged and gives the caller's fallback. A text stays the text it was, even one that looks like a date.
///
/// Values are shared between copies, not cloned. Main thread only.
class PersistentData : public SmartDictionary
{
public:
    static inline const HashedString COMMON_KEY_FIRST_SAVE_TIMESTAMP{"firstSaveTimestamp"};
    static inline const HashedString COMMON_KEY_LAST_SAVE_TIMESTAMP{"lastSaveTimestamp"};
    static inline const HashedString COMMON_KEY_SAVE_FORMAT{"saveFormat"};
    static inline const HashedString COMMON_KEY_SAVE_NUMBER{"saveNumber"};
    static inline const HashedString COMMON_KEY_SAVE_GUID{"saveGUID"};
    static inline const HashedString COMMON_KEY_GAME_VERSION{"gameVersion"};
    static inline const HashedString COMMON_KEY_DEVICE_GUID{"deviceGUID"};

    /// Empty but for a fresh "saveGUID".
    PersistentData();
    PersistentData(const PersistentData& other) = default;
    PersistentData& operator=(const PersistentData& other) = default;

    /// Holds nothing, not even a "saveGUID": what a reader fills.
    static std::shared_ptr<PersistentData> CreateEmpty();

    /// Holds nothing but, perhaps, its "saveGUID": a copy with nothing of the player's.
    bool IsEmpty() const { return Count() <= (Contains(COMMON_KEY_SAVE_GUID) ? 1u : 0u); }

    /// Stores the value, replacing an earlier one.
    void SaveObject(const HashedString& key, Base::Value value) { Set(key, std::move(value)); }
    /// A record or a collection of the program, kept as its plain JSON tree.
    template <class T>
    requires(!std::is_convertible_v<const T&, Base::Value>) void SaveObject(const HashedString& key, const T& value)
    {
        Set(key, JsonConvert::ToJson(value, false));
    }
    /// Stores the value as its JSON tree with the "$type" of every polymorphic member, so that a copy read back
    /// rebuilds the same classes. An empty pointer or optional stores none.
    template <class T>
    void SaveObjectWithTypeInfo(const HashedString& key, const T& value)
    {
        if constexpr (Detail::IsSharedPointer<T>::value || Runtime::Detail::IsOptional<T>::value)
            if (!value)
            {
                Set(key, Base::Value());
                return;
            }
        Set(key, JsonSerializer::ToTreeWithTypeNames(value));
    }

    /// The value under `key` as a T: `fallback` when it is missing or none; itself when it is held as a T; a JSON tree
    /// read as a T (honouring the "$type" of registered classes only); otherwise converted as the invariant culture
    /// converts (numbers of any width, texts to numbers, dates, spans and keys). A failed conversion is logged and
    /// gives `fallback`.
    template <class T>
    T LoadObject(const HashedString& key, T fallback = T()) const
    {
        const auto found = Entries().find(key);
        if (found == Entries().end() || found->second.IsNone())
            return fallback;
        try
        {
            if (auto converted = Convert<T>(found->second))
                return *std::move(converted);
            LogFailedConversion(key, found->second, Detail::TypeLabel<T>());
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error(error.what());
        }
        return fallback;
    }

    /// The span stored under `key` or written as text in any span form; zero when missing or unreadable.
    Base::TimeSpan LoadTimeSpan(const HashedString& key) const;
    /// The date stored under `key` or written as text in the general or the ISO 8601 form (a date with a zone becomes
    /// local time); the zero date when missing or unreadable.
    Base::DateTime LoadDateTime(const HashedString& key) const;

    Base::DateTime firstSaveTimestamp() const { return LoadObject(COMMON_KEY_FIRST_SAVE_TIMESTAMP, Base::DateTime()); }
    void SetFirstSaveTimestamp(Base::DateTime value) { SaveObject(COMMON_KEY_FIRST_SAVE_TIMESTAMP, value); }
    Base::DateTime lastSaveTimestamp() const { return LoadObject(COMMON_KEY_LAST_SAVE_TIMESTAMP, Base::DateTime()); }
    void SetLastSaveTimestamp(Base::DateTime value) { SaveObject(COMMON_KEY_LAST_SAVE_TIMESTAMP, value); }
    std::int32_t saveFormat() const { return LoadObject<std::int32_t>(COMMON_KEY_SAVE_FORMAT, 0); }
    void SetSaveFormat(std::int32_t value) { SaveObject(COMMON_KEY_SAVE_FORMAT, value); }
    std::int32_t saveNumber() const { return LoadObject<std::int32_t>(COMMON_KEY_SAVE_NUMBER, 0); }
    void SetSaveNumber(std::int32_t value) { SaveObject(COMMON_KEY_SAVE_NUMBER, value); }
    std::optional<std::string> saveGUID() const { return LoadText(COMMON_KEY_SAVE_GUID); }
    void SetSaveGUID(const std::optional<std::string>& value) { SaveText(COMMON_KEY_SAVE_GUID, value); }
    std::optional<std::string> gameVersion() const { return LoadText(COMMON_KEY_GAME_VERSION); }
    void SetGameVersion(const std::optional<std::string>& value) { SaveText(COMMON_KEY_GAME_VERSION, value); }
    std::optional<std::string> deviceGUID() const { return LoadText(COMMON_KEY_DEVICE_GUID); }
    void SetDeviceGUID(const std::optional<std::string>& value) { SaveText(COMMON_KEY_DEVICE_GUID, value); }

    /// One JSON object, its members the keys in the dictionary's order, allocated from `storage`.
    boost::json::value ToJson(boost::json::storage_ptr storage = {}) const;
    /// Every member becomes an entry of its JSON kind; texts stay texts. Raises `JsonSerializationException` for a
    /// tree that is no object.
    static std::shared_ptr<PersistentData> FromJson(const boost::json::value& tree);

private:
    struct EmptyTag
    {};
    explicit PersistentData(EmptyTag) {}

    std::optional<std::string> LoadText(const HashedString& key) const
    {
        return LoadObject<std::optional<std::string>>(key, std::nullopt);
    }
    void SaveText(const HashedString& key, const std::optional<std::string>& value)
    {
        SaveObject(key, value ? Base::Value(*value) : Base::Value());
    }

    static void LogFailedConversion(const HashedString& key, const Base::Value& value, std::string_view target);
    static std::optional<Base::DateTime> DateFromText(std::string_view text);
    static std::optional<Base::TimeSpan> SpanFromText(std::string_view text);
    static std::optional<std::string> TextOf(const Base::Value& value);

    template <class T>
    static constexpr bool readsFromTree =
        boost::describe::has_describe_members<T>::value || Detail::IsVector<T>::value || Detail::JsonMap<T> ||
        Detail::IsSharedPointer<T>::value || std::is_same_v<T, SmartDictionary>;

    template <class T>
    static std::optional<T> Convert(const Base::Value& value)
    {
        if constexpr (Runtime::Detail::IsOptional<T>::value)
        {
            if (auto inner = Convert<typename T::value_type>(value))
                return T(*std::move(inner));
            return std::nullopt;
        }
        else if constexpr (std::is_same_v<T, Base::Value>)
            return value;
        else if constexpr (std::is_same_v<T, boost::json::value>)
        {
            if (value.Kind() == Base::ValueKind::Json)
                return value.Get<boost::json::value>();
            return JsonConvert::ValueToJson(value, true);
        }
        else
        {
            if (value.Kind() == Base::ValueKind::Json)
            {
                const auto& tree = value.Get<boost::json::value>();
                if constexpr (readsFromTree<T>)
                    if (tree.is_object() || tree.is_array())
                        return JsonSerializer::FromTree<T>(tree);
                if (!tree.is_object() && !tree.is_array())
                    return Convert<T>(JsonConvert::ValueFromJson(tree));
                return std::nullopt;
            }
            if constexpr (std::is_same_v<T, Base::DateTime>)
            {
                if (value.Is<Base::DateTime>())
                    return value.Get<Base::DateTime>();
                const auto text = TextOf(value);
                return text ? DateFromText(*text) : std::nullopt;
            }
            else if constexpr (std::is_same_v<T, Base::TimeSpan>)
            {
                if (value.Is<Base::TimeSpan>())
                    return value.Get<Base::TimeSpan>();
                const auto text = TextOf(value);
                return text ? SpanFromText(*text) : std::nullopt;
            }
            else if constexpr (std::is_same_v<T, std::string>)
                return TextOf(value);
            else if constexpr (std::is_same_v<T, HashedString>)
            {
                if (auto key = HashedString::FromValue(value))
                    return key;
                if (value.Is<std::string>())
                    return HashedString(value.Get<std::string>());
                return std::nullopt;
            }
            else if constexpr (std::is_enum_v<T>)
            {
                // Enumerations are written as their numbers; a text may name the enumerator.
                if constexpr (Detail::DescribedEnum<T>)
                    if (value.Is<std::string>())
                        return Detail::ParseEnum<T>(value.Get<std::string>());
                return value.TryAs<T>();
            }
            else if constexpr (std::is_same_v<T, bool> || Detail::Number<T>)
                return Detail::StandardConversion<T>(value);
            else if constexpr (Detail::IsSharedPointer<T>::value || std::is_same_v<T, Base::ValueList>)
                return value.TryAs<T>();
            else
                return std::nullopt;
        }
    }
};

} // namespace Vantor
