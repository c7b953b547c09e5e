#pragma once

#include <boost/json/object.hpp>

#include <cstdint>
#include <string>

namespace Services
{

/// The back end's error codes that the client acts on or names in its own answers. A reply may carry any other
/// code; it is kept as its number.
enum class PlayFabErrorCode : std::int32_t
{
    Success = 0,
    /// Not the back end's: the request did not get through, or its reply could not be read.
    ConnectionError = 2,
    InvalidParams = 1000,
    AccountNotFound = 1001,
    AccountBanned = 1002,
    InvalidTitleId = 1004,
    LinkedAccountAlreadyClaimed = 1012,
    NotAuthenticated = 1074,
    JavascriptException = 1099,
    InvalidSessionTicket = 1100,
    LinkedDeviceAlreadyClaimed = 1118,
    ServiceUnavailable = 1123,
    CloudScriptNotFound = 1136,
    InvalidContentType = 1144,
    LinkedIdentifierAlreadyClaimed = 1184,
    AuthTokenExpired = 1328,
    EntityTokenExpired = 1336,
};

/// The name of a code as the back end spells it ("AccountBanned"); the number for a code we do not know by name.
std::string PlayFabErrorName(PlayFabErrorCode code);

/// Why a call failed: the back end's error envelope, or the client's own answer for a call that never reached it.
struct PlayFabError
{
    /// The HTTP status of the reply; 0 when none came.
    int HttpCode = 0;
    std::string HttpStatus;
    PlayFabErrorCode Error = PlayFabErrorCode::Success;
    /// The code's name as the reply gave it; `PlayFabErrorName` when it gave none.
    std::string ErrorName;
    std::string ErrorMessage;
    /// Name -> list of texts, as the back end sends them.
    boost::json::object ErrorDetails;

    /// One readable text: the call, the code's name and number, the message and the details. Never holds the
    /// session ticket.
    std::string GenerateErrorReport() const;

    /// The call that failed ("Client/GetTime"), for the report.
    std::string ApiEndpoint;
};

} // namespace Services
