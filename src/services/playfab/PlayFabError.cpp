/*
 * Turns error codes into names and a failed call's answer into one readable text. The report
 * prefers the name that came with the error and falls back on the code's own, which in turn falls
 * back on the number, so it has something to show for a code the enum doesn't list.
 */
#include "services/playfab/PlayFabError.h"

#include <boost/json.hpp>

namespace Services
{

std::string PlayFabErrorName(PlayFabErrorCode code)
{
    switch (code)
    {
    case PlayFabErrorCode::Success:
        return "Success";
    case PlayFabErrorCode::ConnectionError:
        return "ConnectionError";
    case PlayFabErrorCode::InvalidParams:
        return "InvalidParams";
    case PlayFabErrorCode::AccountNotFound:
        return "AccountNotFound";
    case PlayFabErrorCode::AccountBanned:
        return "AccountBanned";
    case PlayFabErrorCode::InvalidTitleId:
        return "InvalidTitleId";
    case PlayFabErrorCode::LinkedAccountAlreadyClaimed:
        return "LinkedAccountAlreadyClaimed";
    case PlayFabErrorCode::NotAuthenticated:
        return "NotAuthenticated";
    case PlayFabErrorCode::JavascriptException:
        return "JavascriptException";
    case PlayFabErrorCode::InvalidSessionTicket:
        return "InvalidSessionTicket";
    case PlayFabErrorCode::LinkedDeviceAlreadyClaimed:
        return "LinkedDeviceAlreadyClaimed";
    case PlayFabErrorCode::ServiceUnavailable:
        return "ServiceUnavailable";
    case PlayFabErrorCode::CloudScriptNotFound:
        return "CloudScriptNotFound";
    case PlayFabErrorCode::InvalidContentType:
        return "InvalidContentType";
    case PlayFabErrorCode::LinkedIdentifierAlreadyClaimed:
        return "LinkedIdentifierAlreadyClaimed";
    case PlayFabErrorCode::AuthTokenExpired:
        return "AuthTokenExpired";
    case PlayFabErrorCode::EntityTokenExpired:
        return "EntityTokenExpired";
    }
    // Reached by a number cast to the enum without an enumerator, so 1199 gives "1199". An
    // enumerator added without a case above ends here too.
    return std::to_string(static_cast<std::int32_t>(code));
}

std::string PlayFabError::GenerateErrorReport() const
{
    std::string report = ApiEndpoint.empty() ? std::string() : ApiEndpoint + ": ";
    // With no name given, code 1002 reads "AccountBanned (1002)", and an unlisted 1199 reads "1199
    // (1199)".
    report += (ErrorName.empty() ? PlayFabErrorName(Error) : ErrorName) + " (" +
              std::to_string(static_cast<std::int32_t>(Error)) + ")";
    if (!ErrorMessage.empty())
        report += ": " + ErrorMessage;
    for (const auto& [name, texts] : ErrorDetails)
    {
        // Each detail starts its own line: "Name" with the list ["too short", "taken"] gives
        // "Name: too short taken". Anything that isn't a text is written as JSON instead of being
        // refused, so an odd reply can still be reported.
        report += "\n" + std::string(name) + ":";
        if (const auto* list = texts.if_array())
        {
            for (const auto& text : *list)
                report += " " + (text.is_string() ? std::string(text.as_string()) : boost::json::serialize(text));
        }
        else
            report += " " + boost::json::serialize(texts);
    }
    return report;
}

} // namespace Services
