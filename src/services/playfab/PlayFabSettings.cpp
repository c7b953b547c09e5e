/*
 * Copies a scene's settings into process-wide static ones when its component awakes, and builds
 * call addresses from them, so an address asked for before Awake uses the earlier values.
 */
#include "services/playfab/PlayFabSettings.h"

#include "runtime/assets/Asset.h"
#include "runtime/assets/Resources.h"

#include <algorithm>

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
    // Trailing slashes go, so a base ending in "//" still joins as a single "/Client/".
    while (base.ends_with('/'))
        base.pop_back();
    return base + "/Client/" + std::string(callName);
}

void PlayFabSettingsComponent::Awake()
{
    PlayFabSettings::TitleId = titleId;
    PlayFabSettings::BaseUrl = baseUrl;
    if (const auto text =
            settingsResource.empty() ? nullptr : Runtime::Resources::Load<Runtime::TextAsset>(settingsResource))
    {
        std::string_view rest = text->Text();
        while (!rest.empty())
        {
            // A last line without a newline makes find return npos; the two min calls clamp to the
            // size, so the loop ends.
            const auto end = std::min(rest.find('\n'), rest.size());
            auto line = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.remove_suffix(1);
            // Both prefixes are eight characters long. A later line replaces an earlier one, and a
            // bare "BaseUrl=" restores the title's default address.
            if (line.starts_with("TitleId="))
                PlayFabSettings::TitleId = line.substr(8);
            else if (line.starts_with("BaseUrl="))
                PlayFabSettings::BaseUrl = line.substr(8);
        }
    }
    PlayFabSettings::staticPlayer.ForgetAllCredentials();
}

} // namespace Services
