/*
 * Translates between the request and result structs and the JSON objects that travel as bodies and
 * replies. The Write overloads build a body, in which an unset optional member of the request is
 * left out. The Read functions take a reply's data apart through small typed helpers, which treat
 * a missing member and a null one alike and end in Base::FormatError on a wrong type. A Read
 * therefore gives a whole result or throws, never a half-filled one. Nothing is kept between
 * calls, so they may come in any order.
 */
#include "services/playfab/PlayFabJson.h"

#include "base/Errors.h"
#include "base/TextFormat.h"

#include <boost/json.hpp>

namespace Services::PlayFabJson
{

namespace
{

namespace json = boost::json;

// Must never return: the helpers rely on it to end a path that has no value to give, and they use
// pointers and optionals right after it unchecked. The name and reason form the message, as in:
// The reply's "Time" is missing.
[[noreturn]] void Refuse(std::string_view name, std::string_view what)
{
    throw Base::FormatError("The reply's \"" + std::string(name) + "\" is " + std::string(what));
}

/// None for a missing or null member.
const json::value* Find(const json::object& object, std::string_view name)
{
    const auto* member = object.if_contains(name);
    return member && !member->is_null() ? member : nullptr;
}

std::optional<std::string> Text(const json::object& object, std::string_view name)
{
    const auto* member = Find(object, name);
    if (!member)
        return std::nullopt;
    if (!member->is_string())
        Refuse(name, "not a text");
    return std::string(member->as_string());
}

std::string RequiredText(const json::object& object, std::string_view name)
{
    auto text = Text(object, name);
    if (!text)
        Refuse(name, "missing");
    // The move is spelled out because the string inside an optional isn't moved by a plain return.
    // It is set here, since Refuse has thrown otherwise.
    return std::move(*text);
}

std::optional<bool> Flag(const json::object& object, std::string_view name)
{
    const auto* member = Find(object, name);
    if (!member)
        return std::nullopt;
    if (!member->is_bool())
        Refuse(name, "not true or false");
    return member->as_bool();
}

std::optional<std::int64_t> Integer(const json::object& object, std::string_view name)
{
    const auto* member = Find(object, name);
    if (!member)
        return std::nullopt;
    if (member->is_int64())
        return member->as_int64();
    // The parser uses the unsigned kind for numbers above INT64_MAX, but a value built in code may
    // hold a small one that way. So 9223372036854775807 is accepted and 9223372036854775808 is
    // refused, as is 5.0, which is a floating-point value even though it is whole.
    if (member->is_uint64() && member->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(member->as_uint64());
    Refuse(name, "not a whole number");
}

std::optional<Base::DateTime> Date(const json::object& object, std::string_view name)
{
    const auto text = Text(object, name);
    if (!text)
        return std::nullopt;
    return ReadDate(*text);
}

// The pointer leads into the object passed in, so it holds only while that object lives unchanged.
// The same goes for Find and Array.
const json::object* Object(const json::object& object, std::string_view name)
{
    const auto* member = Find(object, name);
    if (!member)
        return nullptr;
    if (!member->is_object())
        Refuse(name, "not an object");
    return &member->as_object();
}

const json::array* Array(const json::object& object, std::string_view name)
{
    const auto* member = Find(object, name);
    if (!member)
        return nullptr;
    if (!member->is_array())
        Refuse(name, "not a list");
    return &member->as_array();
}

std::uint32_t DataVersion(const json::object& data)
{
    const auto version = Integer(data, "DataVersion").value_or(0);
    // Checked before the cast, which would wrap silently: 4294967296 would become 0, and -1 would
    // become 4294967295. A missing version has already become 0 and passes.
    if (version < 0 || version > UINT32_MAX)
        Refuse("DataVersion", "out of range");
    return static_cast<std::uint32_t>(version);
}

// Unset and false differ: false is sent as a value, while unset leaves no member at all. The text
// overload likewise sends an empty string when one is set.
void Put(json::object& object, std::string_view name, const std::optional<bool>& value)
{
    if (value)
        object[name] = *value;
}

void Put(json::object& object, std::string_view name, const std::optional<std::string>& value)
{
    if (value)
        object[name] = *value;
}

void PutKeys(json::object& object, const std::optional<std::vector<std::string>>& keys)
{
    // Tests for unset, not for empty: a list that is set but has no keys is still sent, as
    // "Keys":[].
    if (!keys)
        return;
    json::array list;
    for (const auto& key : *keys)
        list.emplace_back(key);
    object["Keys"] = std::move(list);
}

} // namespace

Base::DateTime ReadDate(std::string_view text)
{
    // Read with a zone of no offset, so another zone converts to UTC; a text without a zone is UTC all the same,
    // since the service speaks nothing else.
    auto date = Base::ParseDate(text, {}, Base::DateZones::KeepUtc);
    // Changes the label only; the clock time stays as the parser returned it.
    date.kind = Base::DateTimeKind::Utc;
    return date;
}

std::string WriteDate(Base::DateTime date)
{
    // Relabels without converting, so the caller must hand in a time that is already UTC: 14:00
    // local would go out as 14:00 UTC. The parameter is a copy, and the caller's date keeps its
    // kind.
    date.kind = Base::DateTimeKind::Utc;
    return Base::FormatDate(date, "o");
}

json::object Write(const LoginWithCustomIDRequest& request)
{
    // The identifier is written even when empty; only the optional members go through Put and can
    // be absent. The other login and link bodies follow the same pattern.
    json::object body{{"CustomId", request.CustomId}};
    Put(body, "CreateAccount", request.CreateAccount);
    return body;
}

json::object Write(const LoginWithIOSDeviceIDRequest& request)
{
    json::object body{{"DeviceId", request.DeviceId}};
    Put(body, "CreateAccount", request.CreateAccount);
    Put(body, "DeviceModel", request.DeviceModel);
    Put(body, "OS", request.OS);
    return body;
}

json::object Write(const LoginWithGameCenterRequest& request)
{
    json::object body{{"PlayerId", request.PlayerId}};
    Put(body, "CreateAccount", request.CreateAccount);
    return body;
}

json::object Write(const LinkCustomIDRequest& request)
{
    json::object body{{"CustomId", request.CustomId}};
    Put(body, "ForceLink", request.ForceLink);
    return body;
}

json::object Write(const LinkIOSDeviceIDRequest& request)
{
    json::object body{{"DeviceId", request.DeviceId}};
    Put(body, "ForceLink", request.ForceLink);
    return body;
}

json::object Write(const LinkGameCenterAccountRequest& request)
{
    json::object body{{"GameCenterId", request.GameCenterId}};
    Put(body, "ForceLink", request.ForceLink);
    return body;
}

// The identifier is optional here, unlike in the link request, so the body may be an empty object.
json::object Write(const UnlinkCustomIDRequest& request)
{
    json::object body;
    Put(body, "CustomId", request.CustomId);
    return body;
}

json::object Write(const UnlinkIOSDeviceIDRequest& request)
{
    json::object body;
    Put(body, "DeviceId", request.DeviceId);
    return body;
}

json::object Write(const UnlinkGameCenterAccountRequest&)
{
    return {};
}

json::object Write(const GetAccountInfoRequest& request)
{
    json::object body;
    Put(body, "PlayFabId", request.PlayFabId);
    return body;
}

json::object Write(const GetUserDataRequest& request)
{
    json::object body;
    PutKeys(body, request.Keys);
    Put(body, "PlayFabId", request.PlayFabId);
    return body;
}

json::object Write(const UpdateUserDataRequest& request)
{
    json::object data;
    // An unset value is written as an explicit null instead of being left out, so its key still
    // reaches the service: "a" set to "1" and "b" unset give {"a":"1","b":null}.
    for (const auto& [key, value] : request.Data)
        data[key] = value ? json::value(*value) : json::value(nullptr);
    json::object body{{"Data", std::move(data)}};
    // An empty list is left out here, whereas "Data" is written even when it has no entries.
    if (!request.KeysToRemove.empty())
    {
        json::array keys;
        for (const auto& key : request.KeysToRemove)
            keys.emplace_back(key);
        body["KeysToRemove"] = std::move(keys);
    }
    Put(body, "Permission", request.Permission);
    return body;
}

json::object Write(const UpdateUserTitleDisplayNameRequest& request)
{
    return {{"DisplayName", request.DisplayName}};
}

json::object Write(const GetTitleDataRequest& request)
{
    json::object body;
    PutKeys(body, request.Keys);
    return body;
}

json::object Write(const GetTitleNewsRequest& request)
{
    json::object body;
    // Written by hand because Put covers flags and texts only.
    if (request.Count)
        body["Count"] = *request.Count;
    return body;
}

json::object Write(const ExecuteCloudScriptRequest& request)
{
    json::object body{{"FunctionName", request.FunctionName}};
    // A parameter that is set goes in as it is; an unset one leaves no member, not a null.
    if (request.FunctionParameter)
        body["FunctionParameter"] = *request.FunctionParameter;
    Put(body, "GeneratePlayStreamEvent", request.GeneratePlayStreamEvent);
    return body;
}

json::object Write(const GetTimeRequest&)
{
    return {};
}

json::object Write(const WriteClientPlayerEventRequest& request)
{
    json::object body{{"EventName", request.EventName}, {"Body", request.Body}};
    // WriteDate expects UTC, so the event's time must be UTC as well.
    if (request.Timestamp)
        body["Timestamp"] = WriteDate(*request.Timestamp);
    return body;
}

LoginResult ReadLoginResult(const json::object& data, std::string& sessionTicket)
{
    // The ticket leaves through the reference, apart from the result. It is assigned before the
    // other members are read, so a reply without "PlayFabId" throws with the ticket already
    // replaced; use it only after a normal return.
    sessionTicket = RequiredText(data, "SessionTicket");
    LoginResult result;
    result.PlayFabId = RequiredText(data, "PlayFabId");
    result.NewlyCreated = Flag(data, "NewlyCreated").value_or(false);
    result.LastLoginTime = Date(data, "LastLoginTime");
    return result;
}

EmptyResult ReadEmptyResult(const json::object&)
{
    return {};
}

GetAccountInfoResult ReadGetAccountInfoResult(const json::object& data)
{
    GetAccountInfoResult result;
    const auto* info = Object(data, "AccountInfo");
    // A reply without account info is no error: the result comes back with AccountInfo unset.
    if (!info)
        return result;
    UserAccountInfo account;
    account.PlayFabId = Text(*info, "PlayFabId");
    account.Created = Date(*info, "Created");
    // Each block is set when its object is present, even an empty one: "CustomIdInfo":{} gives a
    // set block whose CustomId is unset. Callers must check both levels.
    if (const auto* custom = Object(*info, "CustomIdInfo"))
        account.CustomIdInfo = UserCustomIdInfo{Text(*custom, "CustomId")};
    if (const auto* device = Object(*info, "IosDeviceInfo"))
        account.IosDeviceInfo = UserIosDeviceInfo{Text(*device, "IosDeviceId")};
    if (const auto* gameCenter = Object(*info, "GameCenterInfo"))
        account.GameCenterInfo = UserGameCenterInfo{Text(*gameCenter, "GameCenterId")};
    // Member names are matched by case, so the small first letter of "isBanned" matters: another
    // spelling would read as a missing flag, not as an error.
    if (const auto* title = Object(*info, "TitleInfo"))
        account.TitleInfo = UserTitleInfo{Text(*title, "DisplayName"), Flag(*title, "isBanned")};
    result.AccountInfo = std::move(account);
    return result;
}

GetUserDataResult ReadGetUserDataResult(const json::object& data)
{
    GetUserDataResult result;
    result.DataVersion = DataVersion(data);
    if (const auto* records = Object(data, "Data"))
        for (const auto& [key, value] : *records)
        {
            // Entries are checked directly, not through Find, so a null record is refused rather
            // than skipped. One bad entry rejects the whole reply, with its key in the message.
            if (!value.is_object())
                Refuse(key, "not a data record");
            const auto& record = value.as_object();
            result.Data[std::string(key)] =
                UserDataRecord{Text(record, "Value"), Date(record, "LastUpdated"), Text(record, "Permission")};
        }
    return result;
}

UpdateUserDataResult ReadUpdateUserDataResult(const json::object& data)
{
    return {DataVersion(data)};
}

UpdateUserTitleDisplayNameResult ReadUpdateUserTitleDisplayNameResult(const json::object& data)
{
    return {Text(data, "DisplayName")};
}

GetTitleDataResult ReadGetTitleDataResult(const json::object& data)
{
    GetTitleDataResult result;
    if (const auto* values = Object(data, "Data"))
        for (const auto& [key, value] : *values)
        {
            // No conversion takes place: "5" is kept, while the number 5 or a null throws.
            if (!value.is_string())
                Refuse(key, "not a text");
            result.Data[std::string(key)] = std::string(value.as_string());
        }
    return result;
}

GetTitleNewsResult ReadGetTitleNewsResult(const json::object& data)
{
    GetTitleNewsResult result;
    if (const auto* news = Array(data, "News"))
        for (const auto& value : *news)
        {
            if (!value.is_object())
                Refuse("News", "not a list of news items");
            const auto& item = value.as_object();
            result.News.push_back(
                {Text(item, "Body"), Text(item, "Title"), Text(item, "NewsId"), Date(item, "Timestamp")});
        }
    return result;
}

ExecuteCloudScriptResult ReadExecuteCloudScriptResult(const json::object& data)
{
    ExecuteCloudScriptResult result;
    result.FunctionName = Text(data, "FunctionName");
    // The result may be JSON of any type, so it is taken over unchecked. A script that returned
    // null looks the same as one that returned nothing.
    if (const auto* value = Find(data, "FunctionResult"))
        result.FunctionResult = *value;
    // A script's own failure is part of a normal result and doesn't throw, so callers must look at
    // Error before they use FunctionResult.
    if (const auto* error = Object(data, "Error"))
        result.Error = ScriptExecutionError{Text(*error, "Error"), Text(*error, "Message"), Text(*error, "StackTrace")};
    if (const auto* logs = Array(data, "Logs"))
        for (const auto& value : *logs)
        {
            if (!value.is_object())
                Refuse("Logs", "not a list of log lines");
            result.Logs.push_back({Text(value.as_object(), "Level"), Text(value.as_object(), "Message")});
        }
    return result;
}

GetTimeResult ReadGetTimeResult(const json::object& data)
{
    // The time is the whole answer, so a missing one is refused, unlike the optional dates
    // elsewhere.
    return {ReadDate(RequiredText(data, "Time"))};
}

WriteEventResponse ReadWriteEventResponse(const json::object& data)
{
    // A reply without "EventId" still counts as an answer, with the identifier unset.
    return {Text(data, "EventId")};
}

} // namespace Services::PlayFabJson
