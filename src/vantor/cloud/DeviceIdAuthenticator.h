#pragma once

#include "vantor/cloud/PlayFabAuthenticator.h"

#include <string_view>

namespace Vantor
{

/// The player as this device: always there and always authenticated, it logs in with the device's identifier as a
/// custom id (as an iOS device id on iOS). A device that reports no identifier gets a random one, kept in the player
/// preferences for the life of the installation.
class DeviceIdAuthenticator : public PlayFabAuthenticator
{
public:
    static constexpr std::string_view FALLBACK_DEVICE_ID_PLAYERPREF_KEY = "fallbackDeviceID";

    bool isPlatformSupported() const override { return true; }
    bool isAuthenticated() const override { return true; }
    /// Raises `NotSupportedError`: there is nothing to authenticate.
    void Authenticate(bool silently, AuthenticationCallback callback) override;
    std::optional<AuthenticationData> GetAuthenticationData() const override;
    /// Raises `NotSupportedError`.
    void RevokeAuthenticationData() override;
    bool AccountHasMatchingLinkType(const Services::UserAccountInfo& accountInfo) const override;
    bool IsLinkedToAccount(const Services::UserAccountInfo& accountInfo) const override;
    void Login(bool allowAccountCreation, PlayFabAuthenticatorResultCallback<Services::LoginResult> callback) override;
    void Link(bool forceLink, PlayFabAuthenticatorCallback callback) override;
    void Unlink(PlayFabAuthenticatorCallback callback) override;

    /// The engine's device identifier, or the fallback when it is empty or "n/a"; read afresh each time.
    virtual std::string GetDeviceID() const;
    virtual std::string GetFallbackDeviceID() const;

protected:
    virtual void LoginIOS(bool allowAccountCreation,
                          PlayFabAuthenticatorResultCallback<Services::LoginResult> callback);
    virtual void LoginOther(bool allowAccountCreation,
                            PlayFabAuthenticatorResultCallback<Services::LoginResult> callback);
    virtual void LinkIOS(bool forceLink, PlayFabAuthenticatorCallback callback);
    virtual void LinkOther(bool forceLink, PlayFabAuthenticatorCallback callback);
    virtual void UnlinkIOS(PlayFabAuthenticatorCallback callback);
    virtual void UnlinkOther(PlayFabAuthenticatorCallback callback);

private:
    std::optional<std::string> LinkedDeviceId(const Services::UserAccountInfo& accountInfo) const;
};

} // namespace Vantor
