/*
 * Identifies the player by the local Game Center account and uses that id to log in to, link to or
 * unlink from a PlayFab account. Authenticate asks Game Center once per object, and the answer
 * reaches m_playerID only if it passes the id pattern. Login, Link and IsLinkedToAccount read that
 * field, so authentication has to finish before they are useful. Until then the id is sent as an
 * empty string.
 */
#include "vantor/cloud/GameCenterAuthenticator.h"

#include "base/Errors.h"
#include "runtime/io/Log.h"
#include "services/GameCenter.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/cloud/AuthenticatorCalls.h"

#include <regex>

namespace Vantor
{

bool GameCenterAuthenticator::isPlatformSupported() const
{
    return VantorInfo::GetCurrentPlatform() == Platform::iOS;
}

void GameCenterAuthenticator::Authenticate(bool, AuthenticationCallback callback)
{
    // The flag is set when the request starts, not when it is answered. A second call made in
    // between gets the data as it stands, still without an id.
    if (m_hasAlreadyAuthenticated)
    {
        if (callback)
            callback(GetAuthenticationData());
        return;
    }
    m_hasAlreadyAuthenticated = true;
    Services::GameCenter::Authenticate(CreateAuthenticationCallback(std::move(callback)));
}

std::function<void(bool, const std::string&)>
GameCenterAuthenticator::CreateAuthenticationCallback(AuthenticationCallback callback)
{
    // A weak pointer keeps a pending Game Center request from prolonging this object's life. If
    // the object is gone when the answer comes, the callback is not called.
    std::weak_ptr<GameCenterAuthenticator> weak = std::static_pointer_cast<GameCenterAuthenticator>(shared_from_this());
    return [weak, callback = std::move(callback)](bool successful, const std::string& errorMessage) {
        const auto self = weak.lock();
        if (!self)
            return;
        std::string error = errorMessage;
        if (successful)
        {
            const auto id = Services::GameCenter::LocalUserId();
            bool accepted = false;
            try
            {
                // The search needs a match somewhere in the id, not over its whole length. With
                // the default pattern "G:12345678" passes through its eight digits, while "G:1234"
                // has too short a run and is refused.
                accepted = !id.empty() && std::regex_search(id, std::regex(self->acceptableIdRegex));
            }
            catch (const std::regex_error& bad)
            {
                Runtime::Log::Error("[" + self->name() + "] The acceptable regex cannot be read: " + bad.what());
            }
            if (accepted)
                self->m_playerID = id;
            else
                error = "[" + self->name() + "] The player ID \"" + id + "\" does not match the acceptable regex";
        }
        if (!error.empty())
            Runtime::Log::Error(error);
        // Success and failure both end here with data present; the receiver tells them apart by
        // isAuthenticated() on the data, which is false for an empty id.
        if (callback)
            callback(self->GetAuthenticationData());
    };
}

std::optional<AuthenticationData> GameCenterAuthenticator::GetAuthenticationData() const
{
    return AuthenticationData({}, m_playerID.value_or(""));
}

void GameCenterAuthenticator::RevokeAuthenticationData()
{
    throw Base::NotSupportedError("The Game Center player cannot be revoked");
}

bool GameCenterAuthenticator::AccountHasMatchingLinkType(const Services::UserAccountInfo& accountInfo) const
{
    return accountInfo.GameCenterInfo && accountInfo.GameCenterInfo->GameCenterId &&
           !accountInfo.GameCenterInfo->GameCenterId->empty();
}

bool GameCenterAuthenticator::IsLinkedToAccount(const Services::UserAccountInfo& accountInfo) const
{
    // The isAuthenticated() test matters: without it, an account with no GameCenterId would equal
    // an unset m_playerID and count as linked.
    return isAuthenticated() && accountInfo.GameCenterInfo && accountInfo.GameCenterInfo->GameCenterId == m_playerID;
}

void GameCenterAuthenticator::Login(bool allowAccountCreation,
                                    PlayFabAuthenticatorResultCallback<Services::LoginResult> callback)
{
    Services::PlayFabClientAPI::LoginWithGameCenter({m_playerID.value_or(""), allowAccountCreation},
                                                    AuthenticatorCalls::LoginSuccess(callback),
                                                    AuthenticatorCalls::LoginFailure(callback));
}

void GameCenterAuthenticator::Link(bool forceLink, PlayFabAuthenticatorCallback callback)
{
    Services::PlayFabClientAPI::LinkGameCenterAccount({m_playerID.value_or(""), forceLink},
                                                      AuthenticatorCalls::Success(callback),
                                                      AuthenticatorCalls::Failure(callback));
}

void GameCenterAuthenticator::Unlink(PlayFabAuthenticatorCallback callback)
{
    Services::PlayFabClientAPI::UnlinkGameCenterAccount({}, AuthenticatorCalls::Success(callback),
                                                        AuthenticatorCalls::Failure(callback));
}

} // namespace Vantor
