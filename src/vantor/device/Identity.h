#pragma once

#include "vantor/messaging/HashedString.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace Vantor
{

/// How a new identifier is made.
enum class IdType : std::int32_t
{
    randomDWORD = 0,
    randomQWORD = 1,
    randomGUID = 2,
};
BOOST_DESCRIBE_ENUM(IdType, randomDWORD, randomQWORD, randomGUID)

/// The player's identifiers by kind: the device id (made on first read), the cloud user id and the last non-empty one
/// kept in player preferences under "Identity:" and the kind, and the session id kept in memory. Every write, also of
/// an unchanged value, stores first and then dispatches "Identity:idChanged" with "kind" and "value".
class Identity
{
public:
    static inline const HashedString MESSAGE_ID_CHANGED{"Identity:idChanged"};
    static inline const HashedString PARAM_KIND{"kind"};
    static inline const HashedString PARAM_VALUE{"value"};
    static inline const HashedString KIND_DEVICE_ID{"deviceID"};
    static inline const HashedString KIND_CLOUD_USER_ID{"cloudUserID"};
    static inline const HashedString KIND_SESSION_ID{"sessionID"};
    static inline const HashedString KIND_LAST_NONNULL_CLOUD_USER_ID{"lastNonNullCloudUserID"};

    static std::string deviceID();
    static void SetDeviceID(const std::optional<std::string>& value);
    static std::optional<std::string> cloudUserID();
    /// A non-empty value also becomes the last non-empty cloud user id.
    static void SetCloudUserID(const std::optional<std::string>& value);
    static std::optional<std::string> lastNonNullCloudUserID();
    static void SetLastNonNullCloudUserID(const std::optional<std::string>& value);
    static std::string sessionID();
    static void SetSessionID(const std::optional<std::string>& value);

    /// The stored value; with `createIfNew`, a none or empty one is replaced by a new id, stored.
    static std::optional<std::string> GetLocalPersistentID(const HashedString& kind,
                                                           std::optional<IdType> createIfNew = std::nullopt);
    /// Writes the preference, saves the preferences at once, then dispatches.
    static void SetLocalPersistentID(const HashedString& kind, const std::optional<std::string>& value);
    static std::optional<std::string> GetLocalNonPersistentID(const HashedString& kind,
                                                              std::optional<IdType> createIfNew = std::nullopt);
    static void SetLocalNonPersistentID(const HashedString& kind, const std::optional<std::string>& value);
    /// The persistent value, else the one in memory; creates nothing.
    static std::optional<std::string> GetID(const HashedString& kind);

    /// A GUID as 32 lower-case hexadecimal digits in groups 8-4-4-4-12, or the decimal text of one or two 31-bit
    /// draws.
    static std::string CreateID(IdType type);

private:
    static std::string PreferenceKey(const HashedString& kind) { return "Identity:" + kind.ToString(); }
    static void Dispatch(const HashedString& kind, const std::optional<std::string>& value);
    static inline std::unordered_map<HashedString, std::optional<std::string>, HashedString::Hasher> nonPersistentIDs;
};

} // namespace Vantor
