#include "vantor/cloud/DeviceIdAuthenticator.h"

#include "base/Errors.h"
#include "runtime/Application.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/cloud/AuthenticatorCalls.h"
#include "vantor/device/Identity.h"

namespace Vantor
{

namespace
{

bool IsIOS()
{
    return VantorInfo::GetCurrentPlatform() == Platform::iOS;
}

} // namespace

void DeviceIdAuthenticator::Authenticate(bool, AuthenticationCallback)
{
    throw Base::NotSupportedError("The device id needs no authentication");
}

std::optional<AuthenticationData> DeviceIdAuthenticator::GetAuthenticationData() const
{
    return AuthenticationData(GetDeviceID(), {});
}

void DeviceIdAuthenticator::RevokeAuthenticationData()
{
    throw Base::NotSupportedError("The device id cannot be revoked");
}

std::string DeviceIdAuthenticator::GetDeviceID() const
{
    const auto& identifier = Runtime::Application::Current().Device().uniqueIdentifier;
    if (identifier.empty() || identifier == "n/a")
        return GetFallbackDeviceID();
    return identifier;
}

std::string DeviceIdAuthenticator::GetFallbackDeviceID() const
{
    auto& preferences = Runtime::Application::Current().GetPreferences();
    const std::string key(FALLBACK_DEVICE_ID_PLAYERPREF_KEY);
    if (auto stored = preferences.GetString(key); !stored.empty())
        return stored;
    auto id = Identity::CreateID(IdType::randomGUID);
    preferences.SetString(key, id);
    preferences.Save();
    return id;
}

std::optional<std::string> DeviceIdAuthenticator::LinkedDeviceId(const Services::UserAccountInfo& accountInfo) const
{
    if (IsIOS())
        return accountInfo.IosDeviceInfo ? accountInfo.IosDeviceInfo->IosDeviceId : std::nullopt;
    return accountInfo.CustomIdInfo ? accountInfo.CustomIdInfo->CustomId : std::nullopt;
}

bool DeviceIdAuthenticator::AccountHasMatchingLinkType(const Services::UserAccountInfo& accountInfo) const
{
    const auto linked = LinkedDeviceId(accountInfo);
    return linked && !linked->empty();
}

bool DeviceIdAuthenticator::IsLinkedToAccount(const Services::UserAccountInfo& accountInfo) const
{
    return LinkedDeviceId(accountInfo) == GetDeviceID();
}

void DeviceIdAuthenticator::Login(bool allowAccountCreation,
                                  PlayFabAuthenticatorResultCallback<Services::LoginResult> callback)
{
    if (IsIOS())
        LoginIOS(allowAccountCreation, std::move(callback));
    else
        LoginOther(allowAccountCreation, std::move(callback));
}

void DeviceIdAuthenticator::Link(bool forceLink, PlayFabAuthenticatorCallback callback)
{
    if (IsIOS())
        LinkIOS(forceLink, std::move(callback));
    else
        LinkOther(forceLink, std::move(callback));
}

void DeviceIdAuthenticator::Unlink(PlayFabAuthenticatorCallback callback)
{
    if (IsIOS())
        UnlinkIOS(std::move(callback));
    else
        UnlinkOther(std::move(callback));
}

void DeviceIdAuthenticator::LoginIOS(bool allowAccountCreation,
                                     PlayFabAuthenticatorResultCallback<Services::LoginResult> callback)
{
    Services::LoginWithIOSDeviceIDRequest request;
    request.DeviceId = GetDeviceID();
    request.CreateAccount = allowAccountCreation;
    Services::PlayFabClientAPI::LoginWithIOSDeviceID(request, AuthenticatorCalls::LoginSuccess(callback),
                                                     AuthenticatorCalls::LoginFailure(callback));
}

void DeviceIdAuthenticator::LoginOther(bool allowAccountCreation,
                                       PlayFabAuthenticatorResultCallback<Services::LoginResult> callback)
{
    Services::PlayFabClientAPI::LoginWithCustomID({GetDeviceID(), allowAccountCreation},
                                                  AuthenticatorCalls::LoginSuccess(callback),
                                                  AuthenticatorCalls::LoginFailure(callback));
}

void DeviceIdAuthenticator::LinkIOS(bool forceLink, PlayFabAuthenticatorCallback callback)
{
    Services::PlayFabClientAPI::LinkIOSDeviceID({GetDeviceID(), forceLink}, AuthenticatorCalls::Success(callback),
                                                AuthenticatorCalls::Failure(callback));
}

void DeviceIdAuthenticator::LinkOther(bool forceLink, PlayFabAuthenticatorCallback callback)
{
    Services::PlayFabClientAPI::LinkCustomID({GetDeviceID(), forceLink}, AuthenticatorCalls::Success(callback),
                                             AuthenticatorCalls::Failure(callback));
}

void DeviceIdAuthenticator::UnlinkIOS(PlayFabAuthenticatorCallback callback)
{
    Services::PlayFabClientAPI::UnlinkIOSDeviceID({GetDeviceID()}, AuthenticatorCalls::Success(callback),
                                                  AuthenticatorCalls::Failure(callback));
}

void DeviceIdAuthenticator::UnlinkOther(PlayFabAuthenticatorCallback callback)
{
    Services::PlayFabClientAPI::UnlinkCustomID({GetDeviceID()}, AuthenticatorCalls::Success(callback),
                                               AuthenticatorCalls::Failure(callback));
}

} // namespace Vantor
