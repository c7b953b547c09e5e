/*
 * Sends the client's calls to the PlayFab service and hands each reply to one of two callbacks.
 * The public methods go through `SendCall` or `SendLogin` to `Send`, which checks the call, posts
 * it and queues it in a process-wide list. A component in the world looks through that list once a
 * frame, and `Finish` reads the reply and runs the callback. A login stores the session ticket
 * that the other calls need, so it has to succeed before they are made. When the application ends,
 * the queue is drained for a limited time instead.
 */
#include "services/playfab/PlayFabClientAPI.h"

#include "base/Json.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "runtime/io/WebRequest.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "services/playfab/PlayFabJson.h"
#include "services/playfab/PlayFabSettings.h"

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace Services
{

struct PlayFabContextAccess
{
    // Sets id and ticket together, so the context never pairs the id of one login with the ticket
    // of another.
    static void Set(PlayFabAuthenticationContext& context, std::string playFabId, std::string sessionTicket)
    {
        context.m_playFabId = std::move(playFabId);
        context.m_sessionTicket = std::move(sessionTicket);
    }
    static const std::string& Ticket(const PlayFabAuthenticationContext& context) { return context.m_sessionTicket; }
};

namespace
{

namespace json = boost::json;

/// One call on its way: the request, or the client's own answer when nothing was sent.
struct Call
{
    // The service's method name: it forms the request's address and the endpoint named in errors.
    std::string name;
    std::shared_ptr<Runtime::WebRequest> request;
    // Set when `Send` refuses the call. `request` is null then, so this is tested before the
    // request is touched.
    std::optional<PlayFabError> answer;
    /// Reads the reply's `data` and gives the success callback bound to its result; raises `FormatError`.
    std::function<std::function<void()>(const json::object&)> read;
    PlayFabClientAPI::ErrorCallback onError;
    // The frame the call was made on; the pump delivers it on a later one.
    std::int64_t frame = 0;
};

/// Pumps the calls once a frame; the calls die with it.
class CallPump : public Runtime::Component
{
public:
    ~CallPump() override;

protected:
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
};

struct State
{
    // In the order the calls were made, which is also the order of callbacks within one delivery.
    std::vector<std::shared_ptr<Call>> calls;
    std::weak_ptr<CallPump> pump;
    // True while `Drain` runs, so that a call made from a callback does not start a second drain
    // inside the first.
    bool draining = false;
};

State& Current()
{
    static State state;
    return state;
}

// For errors found on this side. The HTTP status stays 0 when no reply was received, and is given
// when a reply came but could not be used.
PlayFabError ClientError(const Call& call, PlayFabErrorCode code, std::string message, int httpCode = 0)
{
    PlayFabError error;
    error.HttpCode = httpCode;
    error.Error = code;
    error.ErrorName = PlayFabErrorName(code);
    error.ErrorMessage = std::move(message);
    error.ApiEndpoint = "/Client/" + call.name;
    return error;
}

/// The reply's error envelope, or none when the reply holds none.
std::optional<PlayFabError> ReadErrorEnvelope(const Call& call, const json::object& envelope, int httpCode)
{
    // An integer "errorCode" alone decides that the reply is an error, whatever the HTTP status;
    // the remaining members are optional and those of the wrong kind are passed over.
    const auto* code = envelope.if_contains("errorCode");
    if (!code || !code->is_int64())
        return std::nullopt;
    PlayFabError error;
    error.HttpCode = httpCode;
    if (const auto* status = envelope.if_contains("status"); status && status->is_string())
        error.HttpStatus = status->as_string();
    error.Error = static_cast<PlayFabErrorCode>(code->as_int64());
    // Without a name from the service, the name is looked up from the code.
    if (const auto* name = envelope.if_contains("error"); name && name->is_string())
        error.ErrorName = name->as_string();
    else
        error.ErrorName = PlayFabErrorName(error.Error);
    if (const auto* message = envelope.if_contains("errorMessage"); message && message->is_string())
        error.ErrorMessage = message->as_string();
    if (const auto* details = envelope.if_contains("errorDetails"); details && details->is_object())
        error.ErrorDetails = details->as_object();
    error.ApiEndpoint = "/Client/" + call.name;
    return error;
}

/// Ends the call in exactly one of its callbacks.
void Finish(Call& call)
{
    // Stays empty until a success reply has been read in full, so a half-read result never reaches
    // the caller.
    std::function<void()> success;
    // A refused call already has its answer and skips the reading below, which would need a
    // request.
    std::optional<PlayFabError> failure = call.answer;
    if (!failure)
    {
        const auto& request = *call.request;
        // 0 means that no HTTP reply came, so there is no body to look at.
        const int httpCode = static_cast<int>(request.ResponseCode());
        if (httpCode == 0)
            failure = ClientError(call, PlayFabErrorCode::ConnectionError,
                                  request.Error().value_or("The request ended without a reply"));
        // Below the error statuses an error is the transport's: a refused redirect, a stall, a cut body.
        else if (httpCode < 400 && request.Error())
            failure = ClientError(call, PlayFabErrorCode::ConnectionError, *request.Error(), httpCode);
        else
        {
            try
            {
                const auto reply = Base::ParseJson(request.Text());
                const auto* envelope = reply.if_object();
                if (!envelope)
                    throw Base::FormatError("The reply is not a JSON object");
                // Checked before the success conditions, because an error status such as 400 can
                // carry an envelope that tells more than the status does.
                failure = ReadErrorEnvelope(call, *envelope, httpCode);
                if (!failure)
                {
                    const auto* code = envelope->if_contains("code");
                    // Success takes both an HTTP status of 200 and a "code" of 200 in the body. A
                    // 404 with a JSON object but no "errorCode" ends here and is reported as a
                    // connection error with status 404.
                    if (httpCode != 200 || !code || !code->is_int64() || code->as_int64() != 200)
                        throw Base::FormatError("The reply is neither a success nor an error");
                    // Lets a reply with missing or null "data" be read like one with an empty
                    // object.
                    static const json::object empty;
                    const auto* data = envelope->if_contains("data");
                    if (data && !data->is_null() && !data->is_object())
                        throw Base::FormatError("The reply's \"data\" is not an object");
                    // Reads the result now but leaves the callback for later. A `FormatError`
                    // raised while reading thus becomes a failure, while an error from the
                    // callback itself is only logged.
                    success = call.read(data && data->is_object() ? data->as_object() : empty);
                }
            }
            catch (const Base::FormatError& error)
            {
                failure = ClientError(call, PlayFabErrorCode::ConnectionError,
                                      "The reply could not be read (" + std::string(error.what()) + ")", httpCode);
            }
        }
    }
    // The callbacks are the caller's: an error there is theirs, and does not turn into the other callback.
    try
    {
        if (failure)
        {
            // Both callbacks may be left empty; the call then ends silently.
            if (call.onError)
                call.onError(*failure);
        }
        else if (success)
            success();
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("The callback of the call " + call.name + " failed: " + error.what());
    }
}

/// Takes the calls that are answered (and were made before `frame`, unless draining) out and ends them in order.
bool DeliverAnswered(std::optional<std::int64_t> frame)
{
    auto& state = Current();
    std::vector<std::shared_ptr<Call>> answered;
    // A call made on frame 10 is delivered on frame 11 at the earliest, even when it was refused
    // at once. Without a frame, calls from the current frame are taken too.
    for (const auto& call : state.calls)
        if ((!frame || call->frame < *frame) && (call->answer || call->request->IsDone()))
            answered.push_back(call);
    // Taken out before any callback runs, since a callback may make a new call and so change the
    // list. The new call waits for a later delivery.
    std::erase_if(state.calls, [&](const auto& call) {
        return std::find(answered.begin(), answered.end(), call) != answered.end();
    });
    for (const auto& call : answered)
        Finish(*call);
    return !answered.empty();
}

/// No frame follows the application's end: the calls are carried to their end here.
void Drain(std::chrono::milliseconds limit)
{
    auto& state = Current();
    // A call sent from a callback during the drain comes back here through `Send`. It is already
    // in the list, so the outer loop carries it on.
    if (state.draining)
        return;
    state.draining = true;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!state.calls.empty())
    {
        // Delivered before the time is checked, so calls that are already answered get their
        // callbacks even with no time left.
        DeliverAnswered(std::nullopt);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // Calls still open at the limit stay in the list; `OnDestroy` of the current pump aborts
        // them.
        if (state.calls.empty() || left.count() <= 0)
            break;
        // The wait is cut into slices of at most 20 ms, with a delivery between them; with 7 ms
        // left the slice is 7 ms.
        Runtime::WebRequest::SettleInFlight(std::min(left, std::chrono::milliseconds(20)));
    }
    state.draining = false;
}

void CallPump::Update()
{
    // Passing the frame number holds back the calls made during this frame.
    DeliverAnswered(GetWorld().GetClock().FrameCount());
}

void CallPump::OnApplicationQuit()
{
    // No frame follows: the calls under way end now, while their owners still stand.
    Drain(std::chrono::seconds(2));
}

void CallPump::OnDestroy()
{
    auto& state = Current();
    // A pump that is no longer the current one must not clear calls that its successor is
    // carrying.
    if (state.pump.lock().get() != this)
        return;
    // Drained already when the application ends; what is left now belongs to nobody.
    for (const auto& call : state.calls)
        if (call->request)
            call->request->Abort();
    // Calls dropped here get neither callback.
    state.calls.clear();
}

CallPump::~CallPump() = default;

std::int64_t CurrentFrame()
{
    return Runtime::Application::Current().GetWorld().GetClock().FrameCount();
}

void EnsurePump()
{
    // Creates a pump when there is none or the last one is dead; otherwise the calls share the one
    // that exists. The object is kept across scene changes, so a call survives the scene it was
    // made in.
    auto& state = Current();
    if (auto pump = state.pump.lock(); pump && pump->IsAlive())
        return;
    auto& world = Runtime::Application::Current().GetWorld();
    auto object = world.CreateObject("PlayFabClient");
    Runtime::SceneLoading::DontDestroyOnLoad(*object);
    state.pump = object->AddComponent<CallPump>();
}

bool IsLoopback(std::string_view url)
{
    const auto rest = url.substr(url.find("://") + 3);
    const auto host = rest.substr(0, rest.find_first_of(":/"));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

/// Makes the call, or answers it at once when it cannot be made.
void Send(std::string name, json::object body, bool needsSession,
          std::function<std::function<void()>(const json::object&)> read, PlayFabClientAPI::ErrorCallback onError)
{
    // Without an application there is neither a frame clock nor a world for the pump, so this
    // raises an error and runs no callback.
    if (!Runtime::Application::Exists())
        throw Base::InvalidStateError("The PlayFab client needs a running application");
    auto& application = Runtime::Application::Current();
    auto call = std::make_shared<Call>();
    call->name = std::move(name);
    call->read = std::move(read);
    call->onError = std::move(onError);
    call->frame = CurrentFrame();

    const auto& player = PlayFabSettings::staticPlayer;
    const std::string url = PlayFabSettings::ApiUrl(call->name);
    // The first check that fails gives the answer, and nothing is sent. A call that needs a
    // session is refused for a missing login before its address is looked at; a login needs the
    // title id instead.
    if (needsSession && !player.IsClientLoggedIn())
        call->answer = ClientError(*call, PlayFabErrorCode::NotAuthenticated, "Must be logged in to call this method");
    else if (!needsSession && PlayFabSettings::TitleId.empty())
        call->answer = ClientError(*call, PlayFabErrorCode::InvalidTitleId, "The title id is not set");
    else if (url.starts_with("http://") && !IsLoopback(url))
        // The session ticket opens the account: it goes over plain HTTP only to this machine.
        call->answer = ClientError(*call, PlayFabErrorCode::ConnectionError,
                                   "The service's address must be https: " + PlayFabSettings::BaseUrl);
    else
    {
        // Logins carry the title id in the body, replacing any the request wrote there; the other
        // calls carry the ticket in a header.
        if (!needsSession)
            body["TitleId"] = PlayFabSettings::TitleId;
        call->request = Runtime::WebRequest::Post(url, Base::WriteJson(body), "application/json");
        // The ticket opens the account: a redirect may not take it to another host or into plain http.
        call->request->SetRedirects(Runtime::WebRequest::Redirects::SameOrigin);
        // The ticket is the one held at this moment, so a later login does not change a request
        // already under way. The header has to be set before the request is sent.
        if (needsSession)
            call->request->SetRequestHeader("X-Authorization", PlayFabContextAccess::Ticket(player));
        call->request->SendWebRequest();
    }

    auto& state = Current();
    // Refused calls are queued as well. While the application runs, the caller therefore gets
    // control back before either callback runs, whether the call was sent or not.
    state.calls.push_back(call);
    // After the end no pump update can be counted on, so the call is carried through here. This
    // can block for about two seconds, and callbacks may run before `Send` returns.
    if (application.HasEnded())
        Drain(std::chrono::seconds(2));
    else
        EnsurePump();
}

// For calls that need a session. `read` turns the reply's data into the result type, so each
// public method differs just in its name, request type and reader.
template <class Result, class Request>
void SendCall(std::string name, const Request& request, Result (*read)(const json::object&),
              PlayFabClientAPI::ResultCallback<Result> onSuccess, PlayFabClientAPI::ErrorCallback onError)
{
    Send(
        std::move(name), PlayFabJson::Write(request), true,
        [read, onSuccess = std::move(onSuccess)](const json::object& data) -> std::function<void()> {
            // The result is held by a shared pointer, so the returned callback can be copied
            // without copying the result and keeps it alive until it has run.
            auto result = std::make_shared<Result>(read(data));
            return [onSuccess, result] {
                if (onSuccess)
                    onSuccess(*result);
            };
        },
        std::move(onError));
}

// For calls made without a session, whose reply opens one. The ticket is kept out of the result
// handed to the caller and goes straight to the shared player context.
template <class Request>
void SendLogin(std::string name, const Request& request, PlayFabClientAPI::ResultCallback<LoginResult> onSuccess,
               PlayFabClientAPI::ErrorCallback onError)
{
    Send(
        std::move(name), PlayFabJson::Write(request), false,
        [onSuccess = std::move(onSuccess)](const json::object& data) -> std::function<void()> {
            std::string ticket;
            // Raises before the context is touched when the reply cannot be read, so a failed
            // login leaves the earlier session as it was.
            auto result = std::make_shared<LoginResult>(PlayFabJson::ReadLoginResult(data, ticket));
            // Stored before the success callback runs, so that callback can already make calls
            // that need a session. It is stored even when no callback was given.
            PlayFabContextAccess::Set(PlayFabSettings::staticPlayer, result->PlayFabId, std::move(ticket));
            return [onSuccess, result] {
                if (onSuccess)
                    onSuccess(*result);
            };
        },
        std::move(onError));
}

} // namespace

bool PlayFabClientAPI::IsClientLoggedIn()
{
    return PlayFabSettings::staticPlayer.IsClientLoggedIn();
}

// Counts calls that are refused or answered but not yet delivered. Inside a callback, the calls
// delivered along with it are no longer counted.
std::size_t PlayFabClientAPI::PendingCalls()
{
    return Current().calls.size();
}

void PlayFabClientAPI::LoginWithCustomID(const LoginWithCustomIDRequest& request, ResultCallback<LoginResult> onSuccess,
                                         ErrorCallback onError)
{
    // The name must be the service's own method name, since it becomes part of the address.
    SendLogin("LoginWithCustomID", request, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::LoginWithIOSDeviceID(const LoginWithIOSDeviceIDRequest& request,
                                            ResultCallback<LoginResult> onSuccess, ErrorCallback onError)
{
    SendLogin("LoginWithIOSDeviceID", request, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::LoginWithGameCenter(const LoginWithGameCenterRequest& request,
                                           ResultCallback<LoginResult> onSuccess, ErrorCallback onError)
{
    SendLogin("LoginWithGameCenter", request, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::LinkCustomID(const LinkCustomIDRequest& request, ResultCallback<EmptyResult> onSuccess,
                                    ErrorCallback onError)
{
    // The link and unlink calls have no result beyond success, so they share the reader of the
    // empty result.
    SendCall("LinkCustomID", request, &PlayFabJson::ReadEmptyResult, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::LinkIOSDeviceID(const LinkIOSDeviceIDRequest& request, ResultCallback<EmptyResult> onSuccess,
                                       ErrorCallback onError)
{
    SendCall("LinkIOSDeviceID", request, &PlayFabJson::ReadEmptyResult, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::LinkGameCenterAccount(const LinkGameCenterAccountRequest& request,
                                             ResultCallback<EmptyResult> onSuccess, ErrorCallback onError)
{
    SendCall("LinkGameCenterAccount", request, &PlayFabJson::ReadEmptyResult, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::UnlinkCustomID(const UnlinkCustomIDRequest& request, ResultCallback<EmptyResult> onSuccess,
                                      ErrorCallback onError)
{
    SendCall("UnlinkCustomID", request, &PlayFabJson::ReadEmptyResult, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::UnlinkIOSDeviceID(const UnlinkIOSDeviceIDRequest& request, ResultCallback<EmptyResult> onSuccess,
                                         ErrorCallback onError)
{
    SendCall("UnlinkIOSDeviceID", request, &PlayFabJson::ReadEmptyResult, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::UnlinkGameCenterAccount(const UnlinkGameCenterAccountRequest& request,
                                               ResultCallback<EmptyResult> onSuccess, ErrorCallback onError)
{
    SendCall("UnlinkGameCenterAccount", request, &PlayFabJson::ReadEmptyResult, std::move(onSuccess),
             std::move(onError));
}

void PlayFabClientAPI::GetAccountInfo(const GetAccountInfoRequest& request,
                                      ResultCallback<GetAccountInfoResult> onSuccess, ErrorCallback onError)
{
    SendCall("GetAccountInfo", request, &PlayFabJson::ReadGetAccountInfoResult, std::move(onSuccess),
             std::move(onError));
}

void PlayFabClientAPI::GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onSuccess,
                                   ErrorCallback onError)
{
    SendCall("GetUserData", request, &PlayFabJson::ReadGetUserDataResult, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::GetUserReadOnlyData(const GetUserDataRequest& request,
                                           ResultCallback<GetUserDataResult> onSuccess, ErrorCallback onError)
{
    // Shares its request type and reader with `GetUserData`; the method name alone selects the
    // read-only data.
    SendCall("GetUserReadOnlyData", request, &PlayFabJson::ReadGetUserDataResult, std::move(onSuccess),
             std::move(onError));
}

void PlayFabClientAPI::UpdateUserData(const UpdateUserDataRequest& request,
                                      ResultCallback<UpdateUserDataResult> onSuccess, ErrorCallback onError)
{
    SendCall("UpdateUserData", request, &PlayFabJson::ReadUpdateUserDataResult, std::move(onSuccess),
             std::move(onError));
}

void PlayFabClientAPI::UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                                  ResultCallback<UpdateUserTitleDisplayNameResult> onSuccess,
                                                  ErrorCallback onError)
{
    SendCall("UpdateUserTitleDisplayName", request, &PlayFabJson::ReadUpdateUserTitleDisplayNameResult,
             std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onSuccess,
                                    ErrorCallback onError)
{
    SendCall("GetTitleData", request, &PlayFabJson::ReadGetTitleDataResult, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::GetTitleNews(const GetTitleNewsRequest& request, ResultCallback<GetTitleNewsResult> onSuccess,
                                    ErrorCallback onError)
{
    SendCall("GetTitleNews", request, &PlayFabJson::ReadGetTitleNewsResult, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                          ResultCallback<ExecuteCloudScriptResult> onSuccess, ErrorCallback onError)
{
    SendCall("ExecuteCloudScript", request, &PlayFabJson::ReadExecuteCloudScriptResult, std::move(onSuccess),
             std::move(onError));
}

void PlayFabClientAPI::GetTime(const GetTimeRequest& request, ResultCallback<GetTimeResult> onSuccess,
                               ErrorCallback onError)
{
    SendCall("GetTime", request, &PlayFabJson::ReadGetTimeResult, std::move(onSuccess), std::move(onError));
}

void PlayFabClientAPI::WritePlayerEvent(const WriteClientPlayerEventRequest& request,
                                        ResultCallback<WriteEventResponse> onSuccess, ErrorCallback onError)
{
    // The method name differs from the request type's name here; the address follows the former.
    SendCall("WritePlayerEvent", request, &PlayFabJson::ReadWriteEventResponse, std::move(onSuccess),
             std::move(onError));
}

} // namespace Services
