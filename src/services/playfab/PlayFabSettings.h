#pragma once

#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <string>

namespace Services
{

/// Who the client is logged in as: the account's id and the session ticket that every call after the login carries.
/// The ticket lives in memory only; it is never written, logged or handed out.
class PlayFabAuthenticationContext
{
public:
    /// None before a login and after `ForgetAllCredentials`.
    const std::optional<std::string>& PlayFabId() const { return m_playFabId; }
    bool IsClientLoggedIn() const { return !m_sessionTicket.empty(); }
    void ForgetAllCredentials();

private:
    // The client's calls, alone, set the context and read the ticket.
    friend struct PlayFabContextAccess;

    std::optional<std::string> m_playFabId;
    std::string m_sessionTicket;
};

/// Where the client sends its calls: the title and the service's address.
struct PlayFabSettings
{
    static inline std::string TitleId;
    /// The service's address without the path; empty for "https://<TitleId>.playfabapi.com".
    static inline std::string BaseUrl;
    /// The player of the process.
    static inline PlayFabAuthenticationContext staticPlayer;

    /// The address of a call: the base, "/Client/" and the call's name.
    static std::string ApiUrl(std::string_view callName);
};

/// The settings of a scene: applies its title id and address when it is created, and starts the run logged out, so
/// that no session of an earlier run carries over.
class PlayFabSettingsComponent : public Runtime::Component
{
public:
    std::string titleId;
    /// Empty for the service's own address.
    std::string baseUrl;
    /// A built-in text resource ("conf/playfab") of "TitleId=…" and "BaseUrl=…" lines that, when the package holds
    /// it, replaces the two fields: a run's servers change without a change of the scene.
    std::string settingsResource;

protected:
    void Awake() override;

    BOOST_DESCRIBE_CLASS(PlayFabSettingsComponent, (Runtime::Component), (titleId, baseUrl, settingsResource), (), ())
};

} // namespace Services
