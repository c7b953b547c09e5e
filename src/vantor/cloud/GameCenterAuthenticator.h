#pragma once

#include "vantor/cloud/PlayFabAuthenticator.h"

namespace Vantor
{

/// The player as the local Game Center player, on iOS only. The social interface is asked once a run; a player id
/// that `acceptableIdRegex` finds no match in is refused and leaves the authenticator unauthenticated.
class GameCenterAuthenticator : public PlayFabAuthenticator
{
public:
    std::string acceptableIdRegex = "\\S*[abcdefgABCDEFG0123456789]{8,}";

    const std::optional<std::string>& playerID() const { return m_playerID; }

    bool isPlatformSupported() const override;
    void Authenticate(bool silently, AuthenticationCallback callback) override;
    std::optional<AuthenticationData> GetAuthenticationData() const override;
    /// Raises `NotSupportedError`.
    void RevokeAuthenticationData() override;
    bool AccountHasMatchingLinkType(const Services::UserAccountInfo& accountInfo) const override;
    bool IsLinkedToAccount(const Services::UserAccountInfo& accountInfo) const override;
    void Login(bool allowAccountCreation, PlayFabAuthenticatorResultCallback<Services::LoginResult> callback) override;
    void Link(bool forceLink, PlayFabAuthenticatorCallback callback) override;
    void Unlink(PlayFabAuthenticatorCallback callback) override;

protected:
    virtual std::function<void(bool successful, const std::string& errorMessage)>
    CreateAuthenticationCallback(AuthenticationCallback callback);

private:
    std::optional<std::string> m_playerID;
    bool m_hasAlreadyAuthenticated = false;
};

} // namespace Vantor
