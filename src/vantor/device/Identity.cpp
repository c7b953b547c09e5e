/*
 * Reads and writes identifiers through two stores, player preferences and a map in memory, both
 * keyed by kind. The named accessors are thin wrappers that choose the store and whether a missing
 * id is created. Every write ends in Dispatch, so a read that creates an id also sends a message.
 */
#include "vantor/device/Identity.h"

#include "runtime/Application.h"
#include "runtime/random/Random.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/random/Randoms.h"

namespace Vantor
{

namespace
{

Runtime::Preferences& Preferences()
{
    return Runtime::Application::Current().GetPreferences();
}

bool IsNoneOrEmpty(const std::optional<std::string>& value)
{
    return !value || value->empty();
}

} // namespace

std::string Identity::deviceID()
{
    // After SetDeviceID with none or an empty text, the next read makes a new id.
    return GetLocalPersistentID(KIND_DEVICE_ID, IdType::randomGUID).value_or("");
}

void Identity::SetDeviceID(const std::optional<std::string>& value)
{
    SetLocalPersistentID(KIND_DEVICE_ID, value);
}

std::optional<std::string> Identity::cloudUserID()
{
    return GetLocalPersistentID(KIND_CLOUD_USER_ID);
}

void Identity::SetCloudUserID(const std::optional<std::string>& value)
{
    // A non-empty value sends two messages, this kind first. Its handlers still read the previous
    // last non-empty id. Clearing the id leaves that last one untouched.
    SetLocalPersistentID(KIND_CLOUD_USER_ID, value);
    if (!IsNoneOrEmpty(value))
        SetLastNonNullCloudUserID(value);
}

std::optional<std::string> Identity::lastNonNullCloudUserID()
{
    return GetLocalPersistentID(KIND_LAST_NONNULL_CLOUD_USER_ID);
}

void Identity::SetLastNonNullCloudUserID(const std::optional<std::string>& value)
{
    SetLocalPersistentID(KIND_LAST_NONNULL_CLOUD_USER_ID, value);
}

std::string Identity::sessionID()
{
    return GetLocalNonPersistentID(KIND_SESSION_ID, IdType::randomGUID).value_or("");
}

void Identity::SetSessionID(const std::optional<std::string>& value)
{
    SetLocalNonPersistentID(KIND_SESSION_ID, value);
}

std::optional<std::string> Identity::GetLocalPersistentID(const HashedString& kind, std::optional<IdType> createIfNew)
{
    const auto key = PreferenceKey(kind);
    std::optional<std::string> stored;
    if (Preferences().HasKey(key))
        stored = Preferences().GetString(key);
    // An empty text counts as missing only when creation is asked for; otherwise it is returned as
    // stored.
    if (createIfNew && IsNoneOrEmpty(stored))
    {
        stored = CreateID(*createIfNew);
        SetLocalPersistentID(kind, stored);
    }
    return stored;
}

void Identity::SetLocalPersistentID(const HashedString& kind, const std::optional<std::string>& value)
{
    const auto key = PreferenceKey(kind);
    // Preferences hold no none: a none id is a deleted key.
    if (value)
        Preferences().SetString(key, *value);
    else
        Preferences().DeleteKey(key);
    // Saved before the message goes out, so handlers find the new value already in the
    // preferences.
    Preferences().Save();
    Dispatch(kind, value);
}

std::optional<std::string> Identity::GetLocalNonPersistentID(const HashedString& kind,
                                                             std::optional<IdType> createIfNew)
{
    const auto found = nonPersistentIDs.find(kind);
    std::optional<std::string> stored = found == nonPersistentIDs.end() ? std::nullopt : found->second;
    if (createIfNew && IsNoneOrEmpty(stored))
    {
        stored = CreateID(*createIfNew);
        SetLocalNonPersistentID(kind, stored);
    }
    return stored;
}

void Identity::SetLocalNonPersistentID(const HashedString& kind, const std::optional<std::string>& value)
{
    // None is kept as an entry holding none, where the preferences delete the key. Both read back
    // as none.
    nonPersistentIDs.insert_or_assign(kind, value);
    Dispatch(kind, value);
}

std::optional<std::string> Identity::GetID(const HashedString& kind)
{
    // An empty persistent text still counts as found and hides a value in memory. Only a missing
    // key falls through.
    if (auto persistent = GetLocalPersistentID(kind))
        return persistent;
    return GetLocalNonPersistentID(kind);
}

std::string Identity::CreateID(IdType type)
{
    if (type == IdType::randomGUID)
        return Runtime::Random::NewGuid();
    // GUIDs have returned already; their case below only completes the switch, and a value outside
    // the enum ends at the throw.
    SystemRandom random;
    switch (type)
    {
    case IdType::randomDWORD:
        return std::to_string(static_cast<std::uint32_t>(random.NextInt()));
    case IdType::randomQWORD:
    {
        const auto low = static_cast<std::uint32_t>(random.NextInt());
        const auto high = static_cast<std::uint32_t>(random.NextInt());
        // The second draw fills the upper half: low 5 and high 1 give 4294967296 + 5, the text
        // "4294967301". Widening before the shift keeps the upper bits.
        return std::to_string((static_cast<std::uint64_t>(high) << 32) | low);
    }
    case IdType::randomGUID:
        break;
    }
    throw Base::ArgumentError("Unknown id type " + std::to_string(static_cast<int>(type)));
}

void Identity::Dispatch(const HashedString& kind, const std::optional<std::string>& value)
{
    // The list alternates names and values. None travels as an empty Value, so handlers can tell
    // it from an empty text.
    Messenger::DispatchWithNamedParameters(
        MESSAGE_ID_CHANGED,
        {PARAM_KIND.ToValue(), kind.ToValue(), PARAM_VALUE.ToValue(), value ? Base::Value(*value) : Base::Value()});
}

} // namespace Vantor
