/*
 * Imitates the PlayFab client API in memory, so that a game client can log in, link identities,
 * store data and run cloud scripts against a local server. A POST arrives in `Respond`, which
 * applies any cued hold or failure, passes the call to `Handle` and wraps the `Reply` in the JSON
 * envelope. `Handle` checks the content type, body, session and account in that order before it
 * carries out a call, while logins branch off before the session check because they create the
 * session. Accounts, sessions, title data and the logs of calls are shared by the server's
 * connection threads, and `m_lock` is held while a call is worked on.
 */
#include "devkit/PlayFabBackEnd.h"

#include "base/DateTime.h"
#include "base/Json.h"
#include "base/TextFormat.h"

#include <boost/json.hpp>
#include <fmt/format.h>

#include <algorithm>

namespace Devkit
{

namespace json = boost::json;

// The outcome of a call before it is wrapped. `errorCode` 0 means success and makes `Respond` send
// `data`; another value makes it send the error fields. A default `Reply` is thus a success with
// empty data, which is what `Link` and `Unlink` return.
struct PlayFabBackEnd::Reply
{
    int status = 200;
    json::object data;
    int errorCode = 0;
    std::string errorName;
    std::string message;

    // Derives the HTTP status from the error code: 1199 gives 429, for example, and a code without
    // a case of its own, such as 1001, gives 400.
    static Reply Error(int code, std::string name, std::string message)
    {
        Reply reply;
        reply.errorCode = code;
        reply.errorName = std::move(name);
        reply.message = std::move(message);
        switch (code)
        {
        case 1074:
        case 1100:
            reply.status = 401;
            break;
        case 1123:
            reply.status = 503;
            break;
        case 1199:
            reply.status = 429;
            break;
        default:
            reply.status = 400;
        }
        return reply;
    }
};

namespace
{

// Codes 1099 and 1136 are not in this table, so `RunScript` passes their names to `Reply::Error`
// directly instead of using the shorter `Error` below.
const char* ErrorName(int code)
{
    switch (code)
    {
    case 1000:
        return "InvalidParams";
    case 1001:
        return "AccountNotFound";
    case 1002:
        return "AccountBanned";
    case 1004:
        return "InvalidTitleId";
    case 1012:
        return "LinkedAccountAlreadyClaimed";
    case 1014:
        return "AccountNotLinked";
    case 1058:
        return "NameNotAvailable";
    case 1071:
        return "InvalidRequest";
    case 1074:
        return "NotAuthenticated";
    case 1100:
        return "InvalidSessionTicket";
    case 1110:
        return "InternalServerError";
    case 1118:
        return "LinkedDeviceAlreadyClaimed";
    case 1120:
        return "DeviceNotLinked";
    case 1123:
        return "ServiceUnavailable";
    case 1144:
        return "InvalidContentType";
    case 1184:
        return "LinkedIdentifierAlreadyClaimed";
    case 1185:
        return "CustomIdNotLinked";
    case 1199:
        return "APIClientRequestRateLimitExceeded";
    case 1216:
        return "InvalidEventField";
    case 1328:
        return "AuthTokenExpired";
    case 1336:
        return "EntityTokenExpired";
    default:
        return "UnknownError";
    }
}

PlayFabBackEnd::Reply Error(int code, std::string message)
{
    return PlayFabBackEnd::Reply::Error(code, ErrorName(code), std::move(message));
}

const char* StatusText(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 400:
        return "BadRequest";
    case 401:
        return "Unauthorized";
    case 404:
        return "NotFound";
    case 429:
        return "TooManyRequests";
    case 500:
        return "InternalServerError";
    case 503:
        return "ServiceUnavailable";
    default:
        return "Error";
    }
}

// A missing member and one of another type both give no value, so callers can treat them alike,
// mostly with `value_or("")` and a check for empty.
std::optional<std::string> Text(const json::object& body, std::string_view name)
{
    const auto* member = body.if_contains(name);
    if (!member || !member->is_string())
        return std::nullopt;
    return std::string(member->as_string());
}

// True only for a JSON `true`; the text "true" or the number 1 counts as false.
bool Flag(const json::object& body, std::string_view name)
{
    const auto* member = body.if_contains(name);
    return member && member->is_bool() && member->as_bool();
}

std::string Iso(std::chrono::system_clock::time_point time)
{
    // Counts in units of 100 nanoseconds, the unit of `UnixEpochTicks`: a time 1.5 seconds after
    // the Unix epoch gives 15,000,000 ticks, to which the epoch's own offset is added.
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                           time.time_since_epoch())
                           .count();
    return Base::FormatDate({Base::DateTime::UnixEpochTicks + ticks, Base::DateTimeKind::Utc},
                            "yyyy-MM-ddTHH:mm:ss.fffZ");
}

/// The keys asked for: none, null or an empty list for all.
std::optional<std::vector<std::string>> Keys(const json::object& body)
{
    const auto* keys = body.if_contains("Keys");
    if (!keys || !keys->is_array() || keys->as_array().empty())
        return std::nullopt;
    // Entries that are not texts are skipped. A list holding nothing else gives an empty
    // selection, which matches no key, unlike the missing value above, which stands for all of
    // them.
    std::vector<std::string> list;
    for (const auto& key : keys->as_array())
        if (key.is_string())
            list.emplace_back(key.as_string());
    return list;
}

json::object Records(const std::map<std::string, std::string>& data,
                     const std::optional<std::vector<std::string>>& keys)
{
    json::object records;
    // Taken once so that all records of a reply carry the same time. It is the time of this
    // request, since the maps hold bare values without a time of writing.
    const auto now = Iso(std::chrono::system_clock::now());
    const auto add = [&](const std::string& key, const std::string& value) {
        records[key] = json::object{{"Value", value}, {"LastUpdated", now}, {"Permission", "Private"}};
    };
    if (!keys)
        for (const auto& [key, value] : data)
            add(key, value);
    else
        // In the order asked; a key without data is left out.
        for (const auto& key : *keys)
            if (const auto found = data.find(key); found != data.end())
                add(key, found->second);
    return records;
}

std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    // Cannot fail, as a character that is not blank was found above. For "  a b " the first is at
    // 2 and the last at 4, so 3 characters are kept: "a b".
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

// The generator is seeded from the system's random device, so tickets and event ids differ from
// run to run.
PlayFabBackEnd::PlayFabBackEnd(std::string titleId) : m_titleId(std::move(titleId)), m_random(std::random_device()()) {}

// The route keeps `this`, so the object must outlive the server's handling of requests. Stripping
// the prefix leaves the name of the call: "/Client/GetTime" arrives as "GetTime".
void PlayFabBackEnd::Serve(HttpLoopbackServer& server)
{
    server.RoutePosts("/Client/", [this](const HttpLoopbackServer::Request& request) { return Respond(request); });
}

HttpLoopbackServer::Response PlayFabBackEnd::Respond(const HttpLoopbackServer::Request& request)
{
    // Cuts off a query string; without a '?' the search gives `npos` and the whole rest is kept.
    const std::string call = request.rest.substr(0, request.rest.find('?'));
    {
        // Waits while this call is held, for at most 10 seconds, and then goes on whether it was
        // released or not. The wait uses a lock of its own and comes before `m_lock` is taken, so
        // other calls can still be answered meanwhile.
        std::unique_lock hold(m_holdLock);
        m_holdChanged.wait_for(hold, std::chrono::seconds(10), [&] { return !m_held.contains(call); });
    }
    const std::lock_guard guard(m_lock);
    // Recorded before failures are applied, so a call that fails on cue or is dropped is in the
    // list as well.
    m_calls.push_back(call);

    // A failure set for all calls goes first and leaves the cued ones in place. Otherwise the
    // oldest failure cued for this call is used up, so two cued failures hit the next two calls
    // and the third goes through.
    std::optional<Failure> failure = m_failAll;
    if (auto cued = m_failNext.find(call); !failure && cued != m_failNext.end() && !cued->second.empty())
    {
        failure = cued->second.front();
        cued->second.erase(cued->second.begin());
    }
    Reply reply;
    if (failure && failure->dropConnection)
    {
        // With `carriedOut` the call changes the accounts although its answer is lost, the case in
        // which a client cannot know whether a retry repeats the work. Without it nothing changes.
        if (failure->carriedOut)
            Handle(call, request);
        HttpLoopbackServer::Response dropped;
        dropped.dropConnection = true;
        return dropped;
    }
    // An answer that is not the JSON envelope, for testing how a client copes with a body it
    // cannot parse. The call is not carried out.
    if (failure && failure->unreadableStatus)
        return {*failure->unreadableStatus, "<html><body>The gateway is down</body></html>", "text/html"};
    if (failure)
        reply = Error(failure->errorCode, "Failing on cue");
    else
        reply = Handle(call, request);

    // The HTTP status is repeated in the body as `code`. A success adds `data`, and an error adds
    // the three error fields instead.
    json::object envelope{{"code", reply.status}, {"status", StatusText(reply.status)}};
    if (reply.errorCode == 0)
        envelope["data"] = std::move(reply.data);
    else
    {
        envelope["error"] = reply.errorName;
        envelope["errorCode"] = reply.errorCode;
        envelope["errorMessage"] = reply.message;
        if (reply.status == 429)
            envelope["retryAfterSeconds"] = 1;
    }
    return {reply.status, Base::WriteJson(envelope), "application/json"};
}

// Runs under the `m_lock` that `Respond` holds, as do the methods it calls, so none of them locks
// and the account pointer found here can be used until the reply is built.
PlayFabBackEnd::Reply PlayFabBackEnd::Handle(const std::string& call, const HttpLoopbackServer::Request& request)
{
    // Compares the start alone, so that "application/json; charset=utf-8" passes too.
    if (!request.Header("Content-Type").starts_with("application/json"))
        return Error(1144, "Content-Type must be application/json");
    json::object body;
    try
    {
        auto value = Base::ParseJson(request.body);
        if (!value.is_object())
            return Error(1071, "The body is not a JSON object");
        body = std::move(value.as_object());
    }
    catch (const Base::Error& error)
    {
        return Error(1071, std::string("The body is not JSON: ") + error.what());
    }
    // Kept once the body has parsed but before the session is checked, so calls refused for a bad
    // ticket are logged here, while unreadable bodies are not.
    m_bodies.emplace_back(call, Base::WriteJson(body));

    if (call == "LoginWithCustomID" || call == "LoginWithIOSDeviceID" || call == "LoginWithGameCenter")
        return Login(call, body);

    const auto ticket = request.Header("X-Authorization");
    const auto session = m_sessions.find(ticket);
    if (ticket.empty() || session == m_sessions.end())
        return Error(1074, "Must be logged in to call this method");
    // An expired session stays in the map with the code to answer, so a client is told of the
    // expiry and not that the ticket is unknown.
    if (session->second.expiredWith)
        return Error(*session->second.expiredWith, "The session has expired");
    Account* account = nullptr;
    for (auto& each : m_accounts)
        if (each.playFabId == session->second.playFabId)
            account = &each;
    if (!account)
        return Error(1001, "The account no longer exists");
    if (account->banned)
        return Error(1002, "The account is banned");

    Reply reply;
    // Any name with this start goes to `Link`, which itself rejects the ones it does not know.
    // `Unlink` does the same below.
    if (call.starts_with("Link"))
        return Link(call, *account, body);
    if (call.starts_with("Unlink"))
        return Unlink(call, *account, body);
    if (call == "GetAccountInfo")
    {
        json::object info{{"PlayFabId", account->playFabId}, {"Created", Iso(std::chrono::system_clock::now())}};
        // An identity appears in the answer only while it is linked, so a client can tell by the
        // missing member that it is not.
        if (account->customId)
            info["CustomIdInfo"] = json::object{{"CustomId", *account->customId}};
        if (account->iosDeviceId)
            info["IosDeviceInfo"] = json::object{{"IosDeviceId", *account->iosDeviceId}};
        if (account->gameCenterId)
            info["GameCenterInfo"] = json::object{{"GameCenterId", *account->gameCenterId}};
        json::object title{{"isBanned", account->banned}};
        if (account->displayName)
            title["DisplayName"] = *account->displayName;
        info["TitleInfo"] = std::move(title);
        reply.data["AccountInfo"] = std::move(info);
        return reply;
    }
    if (call == "GetUserData" || call == "GetUserReadOnlyData")
    {
        reply.data["Data"] = Records(call == "GetUserData" ? account->data : account->readOnlyData, Keys(body));
        reply.data["DataVersion"] = account->dataVersion;
        return reply;
    }
    if (call == "UpdateUserData")
    {
        const auto* data = body.if_contains("Data");
        if (data && !data->is_object())
            return Error(1000, "Data must be an object");
        // All entries are checked before the first is applied, so a request with "a" and the
        // invalid key "!b" fails without storing "a". The pointers refer into `body`, which
        // outlives this block.
        std::vector<std::pair<std::string, const json::value*>> changes;
        if (data)
            for (const auto& [key, value] : data->as_object())
            {
                const auto trimmed = Trim(key);
                if (trimmed.empty() || trimmed.starts_with('!'))
                    return Error(1000, "Invalid key \"" + std::string(key) + "\"");
                if (!value.is_null() && !value.is_string())
                    return Error(1000, "The value of \"" + trimmed + "\" is not a text");
                changes.emplace_back(trimmed, &value);
            }
        // A null value deletes its key and a text replaces it; keys not mentioned keep their
        // values.
        for (const auto& [key, value] : changes)
            if (value->is_null())
                account->data.erase(key);
            else
                account->data[key] = std::string(value->as_string());
        // Runs after the changes, so a key that is both set and listed here ends up removed.
        if (const auto* remove = body.if_contains("KeysToRemove"); remove && remove->is_array())
            for (const auto& key : remove->as_array())
                if (key.is_string())
                    account->data.erase(Trim(key.as_string()));
        // Raised by every successful update, even an empty one, and the new number is returned.
        reply.data["DataVersion"] = ++account->dataVersion;
        return reply;
    }
    if (call == "UpdateUserTitleDisplayName")
    {
        // A missing name becomes an empty text and is refused by the length check.
        const auto name = Text(body, "DisplayName").value_or("");
        if (name.size() < 3 || name.size() > 25)
            return Error(1000, "DisplayName must be 3 to 25 characters");
        // The account itself is passed over, so a player may set the name they already have.
        // Accounts without a name never match.
        for (const auto& other : m_accounts)
            if (&other != account && other.displayName == name)
                return Error(1058, "The name is taken");
        account->displayName = name;
        reply.data["DisplayName"] = name;
        return reply;
    }
    if (call == "GetTitleData")
    {
        json::object data;
        const auto keys = Keys(body);
        // Values are sent as plain texts, not as the records with time and permission that user
        // data gets.
        for (const auto& [key, value] : m_titleData)
            if (!keys || std::find(keys->begin(), keys->end(), key) != keys->end())
                data[key] = value;
        reply.data["Data"] = std::move(data);
        return reply;
    }
    if (call == "GetTitleNews")
    {
        std::size_t count = 10;
        // A negative count or one that is not an integer is ignored and leaves 10. Zero is
        // accepted and gives an empty list.
        if (const auto* asked = body.if_contains("Count"); asked && asked->is_int64() && asked->as_int64() >= 0)
            count = static_cast<std::size_t>(asked->as_int64());
        json::array news;
        // The newest first.
        for (auto it = m_news.rbegin(); it != m_news.rend() && news.size() < count; ++it)
            news.push_back(*it);
        reply.data["News"] = std::move(news);
        return reply;
    }
    if (call == "ExecuteCloudScript")
        return ExecuteCloudScript(*account, body);
    if (call == "GetTime")
    {
        // A time set with `SetTime` is answered here alone; the stamps in other replies follow the
        // system clock.
        reply.data["Time"] = Iso(m_time.value_or(std::chrono::system_clock::now()));
        return reply;
    }
    if (call == "WritePlayerEvent")
    {
        const auto name = Text(body, "EventName");
        if (!name || name->empty())
            return Error(1216, "EventName is required");
        // An event without an object as its body is stored with an empty one.
        const auto* eventBody = body.if_contains("Body");
        m_events.push_back(
            {account->playFabId, *name, eventBody && eventBody->is_object() ? eventBody->as_object() : json::object()});
        reply.data["EventId"] = fmt::format("{:016x}", m_random());
        return reply;
    }
    return Reply::Error(1071, "InvalidRequest", "No such call: " + call);
}

PlayFabBackEnd::Reply PlayFabBackEnd::Login(const std::string& call, const json::object& body)
{
    // A missing title id compares as different from any text, so it is refused too.
    if (Text(body, "TitleId") != m_titleId)
        return Error(1004, "The title id does not match");
    // A pointer to the member that holds this kind of identity, so that the lookup and the store
    // below serve all three logins. `member` is the name of the matching field in the request.
    std::optional<std::string> Account::*identity = &Account::customId;
    std::string member = "CustomId";
    if (call == "LoginWithIOSDeviceID")
        identity = &Account::iosDeviceId, member = "DeviceId";
    else if (call == "LoginWithGameCenter")
        identity = &Account::gameCenterId, member = "PlayerId";
    const auto value = Text(body, member).value_or("");
    if (value.empty())
        return Error(1000, member + " is required");

    Account* account = AccountOf(identity, value);
    bool created = false;
    if (!account)
    {
        // Without `CreateAccount` an unknown identity is an error. With it, a first login with the
        // id "abc" reports `NewlyCreated` true, and a second finds the same account and reports
        // false.
        if (!Flag(body, "CreateAccount"))
            return Error(1001, "User not found");
        account = &NewAccount();
        (*account).*identity = value;
        created = true;
    }
    if (account->banned)
        return Error(1002, "The account is banned");
    Reply reply;
    // A new ticket is added at each login; those from earlier logins are left as they are.
    reply.data["SessionTicket"] = NewTicket(account->playFabId);
    reply.data["PlayFabId"] = account->playFabId;
    reply.data["NewlyCreated"] = created;
    reply.data["LastLoginTime"] = Iso(std::chrono::system_clock::now());
    return reply;
}

PlayFabBackEnd::Reply PlayFabBackEnd::Link(const std::string& call, Account& account, const json::object& body)
{
    std::optional<std::string> Account::*identity = &Account::customId;
    std::string member = "CustomId";
    int taken = 1184;
    if (call == "LinkIOSDeviceID")
        identity = &Account::iosDeviceId, member = "DeviceId", taken = 1118;
    else if (call == "LinkGameCenterAccount")
        identity = &Account::gameCenterId, member = "GameCenterId", taken = 1012;
    else if (call != "LinkCustomID")
        return Reply::Error(1071, "InvalidRequest", "No such call: " + call);
    const auto value = Text(body, member).value_or("");
    if (value.empty())
        return Error(1000, member + " is required");
    // Linking an identity the account already holds succeeds. If another account holds it, the
    // call fails unless `ForceLink` is set; then it is taken from that account first, so an
    // identity belongs to one account at a time and `AccountOf` finds one match.
    if (Account* holder = AccountOf(identity, value); holder && holder != &account)
    {
        if (!Flag(body, "ForceLink"))
            return Error(taken, "The identity is linked to another account");
        (*holder).*identity = std::nullopt;
    }
    // Replaces an identity of the same kind that the account had before.
    account.*identity = value;
    return {};
}

PlayFabBackEnd::Reply PlayFabBackEnd::Unlink(const std::string& call, Account& account, const json::object& body)
{
    std::optional<std::string> Account::*identity = &Account::customId;
    std::optional<std::string> value = Text(body, "CustomId");
    int notLinked = 1185;
    if (call == "UnlinkIOSDeviceID")
        identity = &Account::iosDeviceId, value = Text(body, "DeviceId"), notLinked = 1120;
    else if (call == "UnlinkGameCenterAccount")
        identity = &Account::gameCenterId, value = std::nullopt, notLinked = 1014;
    else if (call != "UnlinkCustomID")
        return Reply::Error(1071, "InvalidRequest", "No such call: " + call);
    // An id in the request must match the linked one. Without an id, as in the Game Center case,
    // whatever is linked is removed. The first test also protects the dereference after it.
    if (!(account.*identity) || (value && *value != *(account.*identity)))
        return Error(notLinked, "The identity is not linked to this account");
    account.*identity = std::nullopt;
    return {};
}

PlayFabBackEnd::Reply PlayFabBackEnd::ExecuteCloudScript(Account& account, const json::object& body)
{
    const auto function = Text(body, "FunctionName").value_or("");
    if (function.empty())
        return Error(1000, "FunctionName is required");
    const auto* parameter = body.if_contains("FunctionParameter");
    // Recorded before the function runs, so the event exists even when the script fails.
    if (Flag(body, "GeneratePlayStreamEvent"))
        m_events.push_back({account.playFabId, "player_executed_cloudscript", {{"FunctionName", function}}});

    Reply reply;
    reply.data["FunctionName"] = function;
    reply.data["Revision"] = 1;
    reply.data["ExecutionTimeSeconds"] = 0.001;
    // A failure cued for this function is used up and answered without running the script, so the
    // account stays unchanged. The reply still counts as a success of the call, with the failure
    // under `Error`.
    if (auto cued = m_scriptFailures.find(function); cued != m_scriptFailures.end() && !cued->second.empty())
    {
        const auto failure = cued->second.front();
        cued->second.erase(cued->second.begin());
        reply.data["Error"] = json::object{{"Error", failure.name},
                                           {"Message", failure.message},
                                           {"StackTrace", failure.name + " at handlers." + function}};
        return reply;
    }
    auto outcome = RunScript(function, account, parameter);
    if (outcome.errorCode != 0)
    {
        // A script's failure is no failure of the call: it travels inside a successful reply.
        reply.data["Error"] = json::object{{"Error", outcome.errorName},
                                           {"Message", outcome.message},
                                           {"StackTrace", outcome.errorName + " at handlers." + function}};
        return reply;
    }
    if (const auto* result = outcome.data.if_contains("result"))
        reply.data["FunctionResult"] = *result;
    return reply;
}

// Carries out the functions known here and puts what they return under `result`, which the caller
// passes on as `FunctionResult`. Errors use the `Reply` fields, but the caller moves them into its
// own data, so their HTTP status is not sent.
PlayFabBackEnd::Reply PlayFabBackEnd::RunScript(const std::string& function, Account& account,
                                                const json::value* parameter)
{
    // Null when the parameter is missing or no object; functions that need an argument then report
    // a script error.
    const auto* argument = parameter && parameter->is_object() ? &parameter->as_object() : nullptr;
    const auto scriptError = [](std::string message) {
        return Reply::Error(1099, "JavascriptException", std::move(message));
    };
    Reply outcome;
    if (function == "TestFunction")
    {
        outcome.data["result"] = json::object{{"messageValue", "The session is valid"}};
        return outcome;
    }
    if (function == "CanSaveCloudData")
    {
        json::object answer;
        // Each member is left out when it is not set, so a client can also be shown an incomplete
        // answer.
        if (m_canSave)
            answer["result"] = *m_canSave;
        if (m_canSaveReason)
            answer["reason"] = *m_canSaveReason;
        outcome.data["result"] = std::move(answer);
        return outcome;
    }
    if (function == "SaveCloudData")
    {
        const auto data = argument ? Text(*argument, "Data") : std::nullopt;
        if (!data)
            return scriptError("args.Data is not a text");
        // Goes to the read-only data, which `UpdateUserData` does not touch; the client reads it
        // back through `GetUserReadOnlyData`.
        account.readOnlyData["save_data"] = *data;
        outcome.data["result"] = json::object{{"result", true}};
        return outcome;
    }
    if (function == "ClaimMail")
    {
        const auto guid = argument ? Text(*argument, "guid") : std::nullopt;
        if (!guid)
            return scriptError("args.guid is not a text");
        const auto mail = account.readOnlyData.find("mail");
        json::array letters;
        // No mail, or JSON that is not a list, leaves `letters` empty and so ends in the "No
        // letter" error below. Text that cannot be parsed gets an error of its own.
        if (mail != account.readOnlyData.end())
            try
            {
                if (auto parsed = Base::ParseJson(mail->second); parsed.is_array())
                    letters = std::move(parsed.as_array());
            }
            catch (const Base::Error&)
            {
                return scriptError("The player's mail is not a JSON list");
            }
        const auto letter = std::find_if(letters.begin(), letters.end(), [&](const json::value& each) {
            // Entries that are not objects, or have no text as their guid, are passed over.
            const auto* record = each.if_object();
            const auto* id = record ? record->if_contains("guid") : nullptr;
            return id && id->is_string() && id->as_string() == *guid;
        });
        // Each letter is claimed once: the second claim finds it gone.
        if (letter == letters.end())
            return scriptError("No letter " + *guid + " to claim");
        letters.erase(letter);
        // The list is stored as text, so the shortened one is written back whole. The error paths
        // above return earlier and leave the stored mail as it was.
        account.readOnlyData["mail"] = Base::WriteJson(letters);
        outcome.data["result"] = json::object{{"claimed", *guid}};
        return outcome;
    }
    return Reply::Error(1136, "CloudScriptNotFound", "No cloud script function " + function);
}

PlayFabBackEnd::Account& PlayFabBackEnd::NewAccount()
{
    Account account;
    // Sixteen upper-case hex digits, with the counter raised before use: a counter of 1 gives
    // "5EED000000000001". The ids are unique because the counter only grows.
    account.playFabId = fmt::format("{:016X}", 0x5EED'0000'0000'0000ull + ++m_nextAccount);
    m_accounts.push_back(std::move(account));
    return m_accounts.back();
}

PlayFabBackEnd::Account* PlayFabBackEnd::AccountOf(std::optional<std::string> Account::*identity,
                                                   const std::string& value)
{
    // An empty text never identifies an account, and neither does an identity that is not set,
    // since an empty optional differs from any text.
    if (value.empty())
        return nullptr;
    for (auto& account : m_accounts)
        if (account.*identity == value)
            return &account;
    return nullptr;
}

std::string PlayFabBackEnd::NewTicket(const std::string& playFabId)
{
    // The account id, a dash and two random numbers padded to 16 hex digits each. The ticket is
    // the key under which `Handle` finds the session again.
    auto ticket = playFabId + "-" + fmt::format("{:016X}{:016X}", m_random(), m_random());
    m_sessions[ticket] = {playFabId, std::nullopt};
    return ticket;
}

void PlayFabBackEnd::SetTitleData(const std::string& key, std::string value)
{
    // Called from outside a request, so it must take the lock that request threads hold while they
    // read the title data.
    const std::lock_guard guard(m_lock);
    m_titleData[key] = std::move(value);
}

void PlayFabBackEnd::AddNews(std::string title, std::string body)
{
    const std::lock_guard guard(m_lock);
    // The id is made from the count before the item is added, so the first one is "00000001".
    // Items are appended in order, which `GetTitleNews` relies on when it walks from the end.
    m_news.push_back({{"NewsId", fmt::format("{:08X}", m_news.size() + 1)},
                      {"Timestamp", Iso(std::chrono::system_clock::now())},
                      {"Title", std::move(title)},
                      {"Body", std::move(body)}});
}

void PlayFabBackEnd::SetTime(std::optional<std::chrono::system_clock::time_point> time)
{
    const std::lock_guard guard(m_lock);
    // No value returns `GetTime` to the system clock.
    m_time = time;
}

} // namespace Devkit
