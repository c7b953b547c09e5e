/*
 * Adapts the client API's separate success and error callbacks to the single callback of the
 * authenticators, where an absent error means success. Each adapter holds its own copy of the
 * callback, because the request can finish after the caller's reference is gone, and an empty
 * callback is skipped.
 */
#pragma once

// The client's two callbacks, folded into the authenticators' one.

#include "services/playfab/PlayFabClientAPI.h"
#include "vantor/cloud/PlayFabAuthenticator.h"

#include <utility>

namespace Vantor::AuthenticatorCalls
{

// Passes the result with no error; `LoginFailure` does the reverse, so exactly one of the two
// arguments is set.
inline Services::PlayFabClientAPI::ResultCallback<Services::LoginResult>
LoginSuccess(const PlayFabAuthenticatorResultCallback<Services::LoginResult>& callback)
{
    return [callback](const Services::LoginResult& result) {
        if (callback)
            callback(result, std::nullopt);
    };
}

inline Services::PlayFabClientAPI::ErrorCallback
LoginFailure(const PlayFabAuthenticatorResultCallback<Services::LoginResult>& callback)
{
    return [callback](const Services::PlayFabError& error) {
        if (callback)
            callback(std::nullopt, error);
    };
}

// The empty result carries nothing, so success is reported as an absent error alone.
inline Services::PlayFabClientAPI::ResultCallback<Services::EmptyResult>
Success(const PlayFabAuthenticatorCallback& callback)
{
    return [callback](const Services::EmptyResult&) {
        if (callback)
            callback(std::nullopt);
    };
}

inline Services::PlayFabClientAPI::ErrorCallback Failure(const PlayFabAuthenticatorCallback& callback)
{
    return [callback](const Services::PlayFabError& error) {
        if (callback)
            callback(error);
    };
}

} // namespace Vantor::AuthenticatorCalls
