#pragma once

#include "base/Object.h"
#include "services/playfab/PlayFabError.h"
#include "services/playfab/PlayFabModels.h"

#include <functional>
#include <optional>
#include <string>

namespace Vantor
{

/// What authenticating an identity source gave: a token, a user id, or both.
struct AuthenticationData
{
    std::string userID;
    std::string token;

    AuthenticationData() = default;
    AuthenticationData(std::string token, std::string userID) : userID(std::move(userID)), token(std::move(token)) {}
    virtual ~AuthenticationData() = default;

    virtual bool isAuthenticated() const { return !token.empty() || !userID.empty(); }
};

using AuthenticationCallback = std::function<void(const std::optional<AuthenticationData>& data)>;
/// No error means success.
using PlayFabAuthenticatorCallback = std::function<void(const std::optional<Services::PlayFabError>& error)>;
/// Exactly one of the two is present.
template <class T>
using PlayFabAuthenticatorResultCallback =
    std::function<void(const std::optional<T>& result, const std::optional<Services::PlayFabError>& error)>;

/// An identity that the player can be known by: the device, a platform's player account.
class IAuthenticationSource
{
public:
    virtual ~IAuthenticationSource() = default;

    virtual std::string name() const = 0;
    virtual bool isPlatformSupported() const = 0;
    virtual bool isAuthenticated() const = 0;
    virtual void Authenticate(bool silently, AuthenticationCallback callback) = 0;
    virtual std::optional<AuthenticationData> GetAuthenticationData() const = 0;
    virtual void RevokeAuthenticationData() = 0;
};

/// An identity source that logs into the back end, and links itself to the account logged in or unlinks itself.
/// Authenticators are data of the scene: `assetName` is what the cloud login logs and what its messages carry.
class PlayFabAuthenticator : public Base::Object, public IAuthenticationSource
{
public:
    std::string assetName;

    std::string name() const override { return assetName; }
    /// `GetAuthenticationData()` is present and authenticated.
    bool isAuthenticated() const override;
    /// Calls back at once.
    virtual void Initialize(std::function<void()> callback);
    /// The account already carries a link of this authenticator's kind.
    virtual bool AccountHasMatchingLinkType(const Services::UserAccountInfo& accountInfo) const = 0;
    /// The account is linked to this very identity.
    virtual bool IsLinkedToAccount(const Services::UserAccountInfo& accountInfo) const = 0;
    virtual void Login(bool allowAccountCreation,
                       PlayFabAuthenticatorResultCallback<Services::LoginResult> callback) = 0;
    virtual void Link(bool forceLink, PlayFabAuthenticatorCallback callback) = 0;
    virtual void Unlink(PlayFabAuthenticatorCallback callback) = 0;
};

} // namespace Vantor
