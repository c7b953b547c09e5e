#pragma once

#include "devkit/HttpLoopbackServer.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Devkit
{

/// A back end in memory that speaks the client interface of the game's cloud service: accounts with their custom id,
/// iOS device and Game Center links, player data and read-only player data, title data and news, four cloud scripts
/// ("SaveCloudData" keeps its "Data" under the read-only key "save_data", "CanSaveCloudData" answers "result" and
/// "reason", "ClaimMail" takes the letter of a "guid" out of the read-only "mail" list, "TestFunction" answers
/// that it ran), the server's time and player events. Every reply is the service's JSON envelope.
///
/// It fails on cue: the next calls of a name, or every call, answer an error envelope, an HTTP status with a body
/// that is no JSON, no answer at all (before or after the call is carried out), or a script error; sessions can be
/// expired and accounts banned. Safe to use from any thread: the server calls `Respond` from the thread of each
/// connection.
class PlayFabBackEnd
{
public:
    /// How a call fails on cue.
    struct Failure
    {
        /// An error envelope with this code, under the HTTP status that goes with it ...
        int errorCode = 1123;
        /// ... or, when set, this status with a body that is no JSON ...
        std::optional<int> unreadableStatus;
        /// ... or, when set, no answer at all: the connection is closed ...
        bool dropConnection = false;
        /// ... after the call has been carried out, when this is set too: the back end took it, the client never hears.
        bool carriedOut = false;

        static Failure Transport() { return {0, std::nullopt, true}; }
        static Failure Unreadable(int status = 502) { return {0, status, false}; }
        static Failure AnswerLost() { return {0, std::nullopt, true, true}; }
    };

    struct Account
    {
        std::string playFabId;
        std::optional<std::string> customId;
        std::optional<std::string> iosDeviceId;
        std::optional<std::string> gameCenterId;
        std::optional<std::string> displayName;
        bool banned = false;
        std::map<std::string, std::string> data;
        std::map<std::string, std::string> readOnlyData;
        std::uint32_t dataVersion = 0;
    };

    struct Event
    {
        std::string playFabId;
        std::string name;
        boost::json::object body;
    };

    /// What a call answers: a result, or an error code with its name and message.
    struct Reply;

    explicit PlayFabBackEnd(std::string titleId = "ZENTHA");

    const std::string& TitleId() const { return m_titleId; }

    /// The handler for the server's POST route "/Client/": the rest of the target is the call's name.
    HttpLoopbackServer::Response Respond(const HttpLoopbackServer::Request& request);
    /// Routes "/Client/" of `server` here.
    void Serve(HttpLoopbackServer& server);

    // Failing on cue.
    /// The next `times` calls of `call` ("GetUserData") fail.
    void FailNext(const std::string& call, Failure failure, int times = 1);
    /// Every call fails so, until called with none.
    void FailAll(std::optional<Failure> failure);
    /// The next run of the script answers a script error of that name ("JavascriptException") and message.
    void FailScript(const std::string& functionName, std::string errorName, std::string message);
    /// Every session ticket issued so far answers `errorCode` from now on.
    void ExpireSessions(int errorCode = 1074);
    void Ban(const std::string& playFabId);
    /// The answers of `call` wait, each on its own connection, until `ReleaseHeld` (ten seconds at most): a test orders
    /// replies so.
    void HoldAnswers(const std::string& call);
    void ReleaseHeld();
    /// What "CanSaveCloudData" answers; a result of none answers the object without "result".
    void SetCanSave(std::optional<bool> result, std::optional<std::string> reason = std::nullopt);

    // The title.
    void SetTitleData(const std::string& key, std::string value);
    void AddNews(std::string title, std::string body);
    /// The server's time; none for its clock.
    void SetTime(std::optional<std::chrono::system_clock::time_point> time);

    // Accounts, for the tests and support staff.
    /// A new account with this custom id; answers its id.
    std::string CreateAccountWithCustomId(const std::string& customId);
    std::optional<Account> FindAccount(const std::string& playFabId) const;
    std::optional<std::string> AccountOfCustomId(const std::string& customId) const;
    std::optional<std::string> AccountOfGameCenterId(const std::string& gameCenterId) const;
    void SetPlayerData(const std::string& playFabId, const std::string& key, std::string value);
    void SetReadOnlyData(const std::string& playFabId, const std::string& key, std::string value);
    std::size_t AccountCount() const;

    /// The calls answered so far, by name, in order.
    std::vector<std::string> Calls() const;
    std::size_t CallCount(const std::string& call) const;
    std::vector<Event> Events() const;
    /// Every request body received, compact JSON, by call: what went over the wire.
    std::vector<std::string> Bodies(const std::string& call) const;

private:
    struct Session
    {
        std::string playFabId;
        std::optional<int> expiredWith;
    };
    struct ScriptFailure
    {
        std::string name;
        std::string message;
    };
    Reply Handle(const std::string& call, const HttpLoopbackServer::Request& request);
    Reply Login(const std::string& call, const boost::json::object& body);
    Reply Link(const std::string& call, Account& account, const boost::json::object& body);
    Reply Unlink(const std::string& call, Account& account, const boost::json::object& body);
    Reply ExecuteCloudScript(Account& account, const boost::json::object& body);
    Reply RunScript(const std::string& function, Account& account, const boost::json::value* parameter);
    Account& NewAccount();
    Account* AccountOf(std::optional<std::string> Account::*identity, const std::string& value);
    std::string NewTicket(const std::string& playFabId);

    mutable std::mutex m_lock;
    // Apart from `m_lock`, which a held answer must not keep from the others.
    std::mutex m_holdLock;
    std::condition_variable m_holdChanged;
    std::set<std::string, std::less<>> m_held;
    std::string m_titleId;
    std::vector<Account> m_accounts;
    std::map<std::string, Session> m_sessions;
    std::map<std::string, std::vector<Failure>> m_failNext;
    std::optional<Failure> m_failAll;
    std::map<std::string, std::vector<ScriptFailure>> m_scriptFailures;
    std::optional<bool> m_canSave = true;
    std::optional<std::string> m_canSaveReason;
    std::map<std::string, std::string> m_titleData;
    std::vector<boost::json::object> m_news;
    std::optional<std::chrono::system_clock::time_point> m_time;
    std::vector<std::string> m_calls;
    std::vector<std::pair<std::string, std::string>> m_bodies;
    std::vector<Event> m_events;
    std::uint64_t m_nextAccount = 0;
    std::mt19937_64 m_random;
};

} // namespace Devkit
