#pragma once

#include "services/playfab/PlayFabError.h"
#include "services/playfab/PlayFabModels.h"

#include <cstddef>
#include <functional>

namespace Services
{

/// The client of the back end's REST interface. Each call posts one JSON request to "<base>/Client/<name>" and ends
/// in exactly one of its two callbacks, on the main thread, on a frame after the one it was made in. A call that
/// needs a session and finds none answers `NotAuthenticated` without sending anything; a request that does not get
/// through, or a reply that cannot be read, answers `ConnectionError`: never a success.
///
/// A successful login becomes `PlayFabSettings::staticPlayer` before its callback runs; a failed one leaves the
/// context as it was. Once the application has begun its end no frame follows, so a call made then (the save at
/// teardown) is carried to its end before it returns, two seconds at most, with the calls its callbacks make.
/// The calls still open when the client's frame pump is destroyed are dropped with it, their callbacks uncalled.
/// Main thread only, with a running application.
class PlayFabClientAPI
{
public:
    template <class Result>
    using ResultCallback = std::function<void(const Result&)>;
    using ErrorCallback = std::function<void(const PlayFabError&)>;

    /// Whether a login holds a session.
    static bool IsClientLoggedIn();

    static void LoginWithCustomID(const LoginWithCustomIDRequest& request, ResultCallback<LoginResult> onSuccess,
                                  ErrorCallback onError);
    static void LoginWithIOSDeviceID(const LoginWithIOSDeviceIDRequest& request, ResultCallback<LoginResult> onSuccess,
                                     ErrorCallback onError);
    static void LoginWithGameCenter(const LoginWithGameCenterRequest& request, ResultCallback<LoginResult> onSuccess,
                                    ErrorCallback onError);

    static void LinkCustomID(const LinkCustomIDRequest& request, ResultCallback<EmptyResult> onSuccess,
                             ErrorCallback onError);
    static void LinkIOSDeviceID(const LinkIOSDeviceIDRequest& request, ResultCallback<EmptyResult> onSuccess,
                                ErrorCallback onError);
    static void LinkGameCenterAccount(const LinkGameCenterAccountRequest& request,
                                      ResultCallback<EmptyResult> onSuccess, ErrorCallback onError);
    static void UnlinkCustomID(const UnlinkCustomIDRequest& request, ResultCallback<EmptyResult> onSuccess,
                               ErrorCallback onError);
    static void UnlinkIOSDeviceID(const UnlinkIOSDeviceIDRequest& request, ResultCallback<EmptyResult> onSuccess,
                                  ErrorCallback onError);
    static void UnlinkGameCenterAccount(const UnlinkGameCenterAccountRequest& request,
                                        ResultCallback<EmptyResult> onSuccess, ErrorCallback onError);

    static void GetAccountInfo(const GetAccountInfoRequest& request, ResultCallback<GetAccountInfoResult> onSuccess,
                               ErrorCallback onError);
    static void GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onSuccess,
                            ErrorCallback onError);
    static void GetUserReadOnlyData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onSuccess,
                                    ErrorCallback onError);
    static void UpdateUserData(const UpdateUserDataRequest& request, ResultCallback<UpdateUserDataResult> onSuccess,
                               ErrorCallback onError);
    static void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                           ResultCallback<UpdateUserTitleDisplayNameResult> onSuccess,
                                           ErrorCallback onError);
    static void GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onSuccess,
                             ErrorCallback onError);
    static void GetTitleNews(const GetTitleNewsRequest& request, ResultCallback<GetTitleNewsResult> onSuccess,
                             ErrorCallback onError);
    static void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                   ResultCallback<ExecuteCloudScriptResult> onSuccess, ErrorCallback onError);
    static void GetTime(const GetTimeRequest& request, ResultCallback<GetTimeResult> onSuccess, ErrorCallback onError);
    static void WritePlayerEvent(const WriteClientPlayerEventRequest& request,
                                 ResultCallback<WriteEventResponse> onSuccess, ErrorCallback onError);

    /// The calls made and not yet answered.
    static std::size_t PendingCalls();
};

} // namespace Services
