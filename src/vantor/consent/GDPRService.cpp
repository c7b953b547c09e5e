/*
 * Converts the consent settings from and to JSON and keeps the player's two answers. An answer is
 * written to the preferences first and to its copy in memory second, and reads take the copy when
 * it is true or else ask the preferences. A change of the request to be forgotten is also
 * announced through an event, while accepting consent is silent.
 */
#include "vantor/consent/GDPRService.h"

#include "runtime/Application.h"
#include "runtime/device/DeviceServices.h"
#include "runtime/types/JsonFields.h"
#include "vantor/device/NativeDevice.h"

namespace Vantor
{

std::shared_ptr<GDPRService> GDPRService::FromJson(const boost::json::value& json)
{
    const auto* object = json.if_object();
    if (!object)
        throw Base::FormatError("The consent settings are no object");
    auto service = std::make_shared<GDPRService>();
    // Fields left out keep their defaults, so an empty object gives a service with the start check
    // off and empty links.
    for (const auto& [key, value] : *object)
    {
        if (key == "checkGDPRAtStart")
            service->checkGDPRAtStart = Runtime::FromJson<bool>(value);
        else if (key == "urlToPrivacyPolicy")
            service->urlToPrivacyPolicy = Runtime::FromJson<std::string>(value);
        else if (key == "urlToTermOfService")
            service->urlToTermOfService = Runtime::FromJson<std::string>(value);
        else
            throw Base::FormatError("unknown field \"" + std::string(key) + "\"");
    }
    return service;
}

boost::json::value GDPRService::ToJson() const
{
    // The names must match those FromJson accepts, since it throws on any other.
    return boost::json::object{{"checkGDPRAtStart", checkGDPRAtStart},
                               {"urlToPrivacyPolicy", urlToPrivacyPolicy},
                               {"urlToTermOfService", urlToTermOfService}};
}

bool GDPRService::ReadAnswer(std::string_view key, bool& copy)
{
    // Only true is cached. A false copy may just mean not read yet, so the preferences are asked
    // again each time; a missing key or a number other than 1 reads as false.
    if (copy)
        return true;
    if (Runtime::Application::Current().GetPreferences().GetInt(key, 0) == 1)
        copy = true;
    return copy;
}

void GDPRService::StoreAnswer(std::string_view key, bool value)
{
    auto& preferences = Runtime::Application::Current().GetPreferences();
    preferences.SetInt(key, value ? 1 : 0);
    // An answer the player gave must not be lost with the run.
    preferences.Save();
}

bool GDPRService::IsAskedToForget()
{
    return ReadAnswer(ASKED_TO_FORGET_KEY, _isAskedToForget);
}

bool GDPRService::IsConsentAccepted()
{
    return ReadAnswer(CONSENT_KEY, _isConsentAccepted);
}

void GDPRService::AskedToBeForgoten(bool value)
{
    StoreAnswer(ASKED_TO_FORGET_KEY, value);
    // The copy has to follow the stored value before the event, because GDPRSystem's listener
    // calls IsAskedToForget. On withdrawal a copy left true would hide the stored 0.
    _isAskedToForget = value;
    OnAskToForgetValueChanged.Raise(*this, GDPREventArgs{});
}

void GDPRService::AcceptConsent()
{
    StoreAnswer(CONSENT_KEY, true);
    _isConsentAccepted = true;
}

void GDPRService::OpenLink(const std::string& url)
{
    // The external opener is the fallback for when the web view reports that it did not open.
    if (!NativeDevice::OpenWebView(url))
        Runtime::DeviceServices::OpenURL(url);
}

void GDPRService::OpenTermOfServiceLink() const
{
    OpenLink(urlToTermOfService);
}

void GDPRService::OpenPrivacyPolicyLink() const
{
    OpenLink(urlToPrivacyPolicy);
}

} // namespace Vantor
