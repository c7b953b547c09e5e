/*
 * Fills the state that requests are answered from and copies out what was recorded. Failures are
 * queued by call or script name, accounts are changed in place, and the call, body and event logs
 * are read but not altered. `m_lock` covers each of these steps, so a test may change the rules
 * while connections are being served. Holding answers has its own mutex and condition variable, so
 * that an answer kept waiting does not block the other controls.
 */
#include "devkit/PlayFabBackEnd.h"

#include <algorithm>

// What a test sets up and reads back: failures on cue, accounts and what went over the wire.

namespace Devkit
{

void PlayFabBackEnd::HoldAnswers(const std::string& call)
{
    const std::lock_guard guard(m_holdLock);
    // A set: holding the same name twice is one entry.
    m_held.insert(call);
}

void PlayFabBackEnd::ReleaseHeld()
{
    {
        const std::lock_guard guard(m_holdLock);
        // Releases the answers of every held name, not just one; a name must be held again to stop
        // its later answers.
        m_held.clear();
    }
    // Notified after the guard is gone, so that a woken thread does not run straight into the held
    // mutex.
    m_holdChanged.notify_all();
}

void PlayFabBackEnd::FailNext(const std::string& call, Failure failure, int times)
{
    const std::lock_guard guard(m_lock);
    // Adds to what is already queued: two failures and then one more leave three, in that order.
    // Zero or fewer times queue nothing.
    for (int i = 0; i < times; ++i)
        m_failNext[call].push_back(failure);
}

void PlayFabBackEnd::FailAll(std::optional<Failure> failure)
{
    const std::lock_guard guard(m_lock);
    m_failAll = failure;
}

void PlayFabBackEnd::FailScript(const std::string& functionName, std::string errorName, std::string message)
{
    const std::lock_guard guard(m_lock);
    // Queued by function name, so two calls for one script leave two failures, in order.
    m_scriptFailures[functionName].push_back({std::move(errorName), std::move(message)});
}

void PlayFabBackEnd::ExpireSessions(int errorCode)
{
    const std::lock_guard guard(m_lock);
    // Marks the tickets that exist now; a session added later starts without a code. A second call
    // overwrites the code of the first.
    for (auto& [ticket, session] : m_sessions)
        session.expiredWith = errorCode;
}

void PlayFabBackEnd::Ban(const std::string& playFabId)
{
    const std::lock_guard guard(m_lock);
    // An unknown id changes nothing.
    for (auto& account : m_accounts)
        if (account.playFabId == playFabId)
            account.banned = true;
}

void PlayFabBackEnd::SetCanSave(std::optional<bool> result, std::optional<std::string> reason)
{
    const std::lock_guard guard(m_lock);
    m_canSave = result;
    // Replaced together with the result: a call that gives no reason clears the earlier one.
    m_canSaveReason = std::move(reason);
}

std::string PlayFabBackEnd::CreateAccountWithCustomId(const std::string& customId)
{
    const std::lock_guard guard(m_lock);
    auto& account = NewAccount();
    account.customId = customId;
    // The returned copy of the id is made before the guard lets go of the lock.
    return account.playFabId;
}

std::optional<PlayFabBackEnd::Account> PlayFabBackEnd::FindAccount(const std::string& playFabId) const
{
    const std::lock_guard guard(m_lock);
    // The caller gets a copy, which does not follow later changes to the account.
    for (const auto& account : m_accounts)
        if (account.playFabId == playFabId)
            return account;
    return std::nullopt;
}

std::optional<std::string> PlayFabBackEnd::AccountOfCustomId(const std::string& customId) const
{
    const std::lock_guard guard(m_lock);
    // An account without a custom id cannot match, since an empty optional differs from every
    // string.
    for (const auto& account : m_accounts)
        if (account.customId == customId)
            return account.playFabId;
    return std::nullopt;
}

std::optional<std::string> PlayFabBackEnd::AccountOfGameCenterId(const std::string& gameCenterId) const
{
    const std::lock_guard guard(m_lock);
    for (const auto& account : m_accounts)
        if (account.gameCenterId == gameCenterId)
            return account.playFabId;
    return std::nullopt;
}

void PlayFabBackEnd::SetPlayerData(const std::string& playFabId, const std::string& key, std::string value)
{
    const std::lock_guard guard(m_lock);
    // Ids are unique: the value goes to one account at most.
    for (auto& account : m_accounts)
        if (account.playFabId == playFabId)
        {
            // Adds the key or replaces its value; with an unknown id this is never reached and the
            // value is dropped.
            account.data[key] = std::move(value);
            return;
        }
}

void PlayFabBackEnd::SetReadOnlyData(const std::string& playFabId, const std::string& key, std::string value)
{
    const std::lock_guard guard(m_lock);
    // Ids are unique: the value goes to one account at most.
    for (auto& account : m_accounts)
        if (account.playFabId == playFabId)
        {
            account.readOnlyData[key] = std::move(value);
            return;
        }
}

std::size_t PlayFabBackEnd::AccountCount() const
{
    const std::lock_guard guard(m_lock);
    return m_accounts.size();
}

std::vector<std::string> PlayFabBackEnd::Calls() const
{
    const std::lock_guard guard(m_lock);
    return m_calls;
}

std::size_t PlayFabBackEnd::CallCount(const std::string& call) const
{
    const std::lock_guard guard(m_lock);
    return static_cast<std::size_t>(std::count(m_calls.begin(), m_calls.end(), call));
}

std::vector<PlayFabBackEnd::Event> PlayFabBackEnd::Events() const
{
    const std::lock_guard guard(m_lock);
    return m_events;
}

std::vector<std::string> PlayFabBackEnd::Bodies(const std::string& call) const
{
    const std::lock_guard guard(m_lock);
    std::vector<std::string> bodies;
    // Keeps the order in which the bodies were recorded; a name without any gives an empty list.
    for (const auto& [name, body] : m_bodies)
        if (name == call)
            bodies.push_back(body);
    return bodies;
}

} // namespace Devkit
