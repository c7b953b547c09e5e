/*
 * Gives authenticators their default authentication test, derived from GetAuthenticationData(),
 * and an initialization that completes synchronously.
 */
#include "vantor/cloud/PlayFabAuthenticator.h"

namespace Vantor
{

bool PlayFabAuthenticator::isAuthenticated() const
{
    const auto data = GetAuthenticationData();
    return data && data->isAuthenticated();
}

void PlayFabAuthenticator::Initialize(std::function<void()> callback)
{
    if (callback)
        callback();
}

} // namespace Vantor
