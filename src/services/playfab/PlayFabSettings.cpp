#include "services/playfab/PlayFabSettings.h"

namespace Services
{

void PlayFabAuthenticationContext::ForgetAllCredentials()
{
    m_playFabId.reset();
    m_sessionTicket.clear();
}

std::string PlayFabSettings::ApiUrl(std::string_view callName)
{
    std::string base = BaseUrl.empty() ? "https://" + TitleId + ".playfabapi.com" : BaseUrl;
    while (base.ends_with('/'))
        base.pop_back();
    return base + "/Client/" + std::string(callName);
}

void PlayFabSettingsComponent::Awake()
{
    PlayFabSettings::TitleId = titleId;
    PlayFabSettings::BaseUrl = baseUrl;
    PlayFabSettings::staticPlayer.ForgetAllCredentials();
}

} // namespace Services
