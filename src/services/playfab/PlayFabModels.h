#pragma once

// What the client's calls send and what their replies hold, member for member as the back end names them. A member
// the back end may leave out is optional here; what the client never reads is not kept.

#include "base/DateTime.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <tsl/ordered_map.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Services
{

template <class T>
using PlayFabMap = tsl::ordered_map<std::string, T>;

// Logins. The title id comes from `PlayFabSettings`.

struct LoginWithCustomIDRequest
{
    std::string CustomId;
    std::optional<bool> CreateAccount;
};

struct LoginWithIOSDeviceIDRequest
{
    std::string DeviceId;
    std::optional<bool> CreateAccount;
    std::optional<std::string> DeviceModel;
    std::optional<std::string> OS;
};

struct LoginWithGameCenterRequest
{
    std::string PlayerId;
    std::optional<bool> CreateAccount;
};

struct LoginResult
{
    std::string PlayFabId;
    bool NewlyCreated = false;
    std::optional<Base::DateTime> LastLoginTime;
    // The session ticket is not handed to callers: the client keeps it for its own calls.
};

// Links and unlinks: no result beyond success.

struct LinkCustomIDRequest
{
    std::string CustomId;
    std::optional<bool> ForceLink;
};

struct LinkIOSDeviceIDRequest
{
    std::string DeviceId;
    std::optional<bool> ForceLink;
};

struct LinkGameCenterAccountRequest
{
    std::string GameCenterId;
    std::optional<bool> ForceLink;
};

struct UnlinkCustomIDRequest
{
    /// None: the one the player last logged in with.
    std::optional<std::string> CustomId;
};

struct UnlinkIOSDeviceIDRequest
{
    std::optional<std::string> DeviceId;
};

struct UnlinkGameCenterAccountRequest
{};

struct EmptyResult
{};

// Account information.

struct GetAccountInfoRequest
{
    /// None: the player logged in.
    std::optional<std::string> PlayFabId;
};

struct UserCustomIdInfo
{
    std::optional<std::string> CustomId;
};

struct UserIosDeviceInfo
{
    std::optional<std::string> IosDeviceId;
};

struct UserGameCenterInfo
{
    std::optional<std::string> GameCenterId;
};

struct UserTitleInfo
{
    std::optional<std::string> DisplayName;
    std::optional<bool> isBanned;
};

struct UserAccountInfo
{
    std::optional<std::string> PlayFabId;
    std::optional<Base::DateTime> Created;
    std::optional<UserCustomIdInfo> CustomIdInfo;
    std::optional<UserIosDeviceInfo> IosDeviceInfo;
    std::optional<UserGameCenterInfo> GameCenterInfo;
    std::optional<UserTitleInfo> TitleInfo;
};

struct GetAccountInfoResult
{
    std::optional<UserAccountInfo> AccountInfo;
};

// Player data, read-only player data and title data.

struct GetUserDataRequest
{
    /// None: every key.
    std::optional<std::vector<std::string>> Keys;
    std::optional<std::string> PlayFabId;
};

struct UserDataRecord
{
    /// None when the record holds no value.
    std::optional<std::string> Value;
    std::optional<Base::DateTime> LastUpdated;
    std::optional<std::string> Permission;
};

struct GetUserDataResult
{
    /// In the order of the reply.
    PlayFabMap<UserDataRecord> Data;
    std::uint32_t DataVersion = 0;
};

struct UpdateUserDataRequest
{
    /// A key without a value is removed.
    PlayFabMap<std::optional<std::string>> Data;
    std::vector<std::string> KeysToRemove;
    /// "Private" (the back end's default) or "Public".
    std::optional<std::string> Permission;
};

struct UpdateUserDataResult
{
    std::uint32_t DataVersion = 0;
};

struct UpdateUserTitleDisplayNameRequest
{
    std::string DisplayName;
};

struct UpdateUserTitleDisplayNameResult
{
    std::optional<std::string> DisplayName;
};

struct GetTitleDataRequest
{
    std::optional<std::vector<std::string>> Keys;
};

struct GetTitleDataResult
{
    PlayFabMap<std::string> Data;
};

struct GetTitleNewsRequest
{
    /// None: the back end's default of the last ten.
    std::optional<std::int32_t> Count;
};

struct TitleNewsItem
{
    std::optional<std::string> Body;
    std::optional<std::string> Title;
    std::optional<std::string> NewsId;
    std::optional<Base::DateTime> Timestamp;
};

struct GetTitleNewsResult
{
    std::vector<TitleNewsItem> News;
};

// Cloud scripts.

struct ExecuteCloudScriptRequest
{
    std::string FunctionName;
    std::optional<boost::json::value> FunctionParameter;
    std::optional<bool> GeneratePlayStreamEvent;
};

struct ScriptExecutionError
{
    /// A name such as "JavascriptException" or "CloudScriptNotFound".
    std::optional<std::string> Error;
    std::optional<std::string> Message;
    std::optional<std::string> StackTrace;
};

struct LogStatement
{
    std::optional<std::string> Level;
    std::optional<std::string> Message;
};

struct ExecuteCloudScriptResult
{
    std::optional<std::string> FunctionName;
    /// The script's answer; none when it answered nothing (JSON null included).
    std::optional<boost::json::value> FunctionResult;
    /// Set when the script failed: the call itself succeeded.
    std::optional<ScriptExecutionError> Error;
    std::vector<LogStatement> Logs;
};

// Server time and player events.

struct GetTimeRequest
{};

struct GetTimeResult
{
    /// UTC.
    Base::DateTime Time;
};

struct WriteClientPlayerEventRequest
{
    std::string EventName;
    boost::json::object Body;
    /// None: now, on the back end's clock.
    std::optional<Base::DateTime> Timestamp;
};

struct WriteEventResponse
{
    std::optional<std::string> EventId;
};

} // namespace Services
