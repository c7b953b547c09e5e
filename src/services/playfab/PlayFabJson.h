#pragma once

// The models' JSON forms: requests as the back end reads them, results from the `data` of a reply. A reader raises
// `Base::FormatError` for a member of the wrong kind or a required member that is missing.

#include "services/playfab/PlayFabModels.h"

#include <boost/json/object.hpp>

namespace Services::PlayFabJson
{

boost::json::object Write(const LoginWithCustomIDRequest& request);
boost::json::object Write(const LoginWithIOSDeviceIDRequest& request);
boost::json::object Write(const LoginWithGameCenterRequest& request);
boost::json::object Write(const LinkCustomIDRequest& request);
boost::json::object Write(const LinkIOSDeviceIDRequest& request);
boost::json::object Write(const LinkGameCenterAccountRequest& request);
boost::json::object Write(const UnlinkCustomIDRequest& request);
boost::json::object Write(const UnlinkIOSDeviceIDRequest& request);
boost::json::object Write(const UnlinkGameCenterAccountRequest& request);
boost::json::object Write(const GetAccountInfoRequest& request);
boost::json::object Write(const GetUserDataRequest& request);
boost::json::object Write(const UpdateUserDataRequest& request);
boost::json::object Write(const UpdateUserTitleDisplayNameRequest& request);
boost::json::object Write(const GetTitleDataRequest& request);
boost::json::object Write(const GetTitleNewsRequest& request);
boost::json::object Write(const ExecuteCloudScriptRequest& request);
boost::json::object Write(const GetTimeRequest& request);
boost::json::object Write(const WriteClientPlayerEventRequest& request);

/// The login's result, and the session ticket beside it.
LoginResult ReadLoginResult(const boost::json::object& data, std::string& sessionTicket);
EmptyResult ReadEmptyResult(const boost::json::object& data);
GetAccountInfoResult ReadGetAccountInfoResult(const boost::json::object& data);
GetUserDataResult ReadGetUserDataResult(const boost::json::object& data);
UpdateUserDataResult ReadUpdateUserDataResult(const boost::json::object& data);
UpdateUserTitleDisplayNameResult ReadUpdateUserTitleDisplayNameResult(const boost::json::object& data);
GetTitleDataResult ReadGetTitleDataResult(const boost::json::object& data);
GetTitleNewsResult ReadGetTitleNewsResult(const boost::json::object& data);
ExecuteCloudScriptResult ReadExecuteCloudScriptResult(const boost::json::object& data);
GetTimeResult ReadGetTimeResult(const boost::json::object& data);
WriteEventResponse ReadWriteEventResponse(const boost::json::object& data);

/// "2016-09-30T15:00:00Z", with or without the zone and with a fraction of a second: UTC either way.
Base::DateTime ReadDate(std::string_view text);
/// The round-trip form in UTC.
std::string WriteDate(Base::DateTime date);

} // namespace Services::PlayFabJson
