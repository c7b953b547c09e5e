/*
 * Tests the PlayFab session with a small cloud script call when the application regains focus. A
 * failed call ends the session only if its error code is listed or the run has reached the maximum
 * length; then the credentials are cleared and a message tells the rest of the game.
 */
#include "vantor/cloud/PlayFabConnectionValidator.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "runtime/scene/World.h"
#include "services/playfab/PlayFabClientAPI.h"
#include "services/playfab/PlayFabSettings.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/SystemLoader.h"

#include <algorithm>

namespace Vantor
{

void PlayFabConnectionValidator::OnApplicationFocus(bool focused)
{
    // Without a loader there is no loading to have finished: nothing to check.
    const auto loader = SystemLoader::instance();
    if (focused && loader && loader->IsAlive() && loader->isLoadingComplete())
        ValidateToken();
}

void PlayFabConnectionValidator::ValidateToken()
{
    Runtime::Log::Info("[PlayFabConnectionValidator] Validating token");
    std::weak_ptr<Base::Object> weak = shared_from_this();
    Services::PlayFabClientAPI::ExecuteCloudScript(
        {cloudScriptMethod, std::nullopt, std::nullopt},
        [weak, this](const Services::ExecuteCloudScriptResult& result) {
            // The pointer shows that the object still exists in memory, IsAlive() that it has not
            // been destroyed as a component; both are needed before using this.
            if (weak.lock() && IsAlive())
                OnTestSuccessful(result);
        },
        [weak, this](const Services::PlayFabError& error) {
            if (weak.lock() && IsAlive())
                OnTestFailed(error);
        });
}

void PlayFabConnectionValidator::OnTestSuccessful(const Services::ExecuteCloudScriptResult&)
{
    Runtime::Log::Info("[PlayFabConnectionValidator] The token is still valid");
}

void PlayFabConnectionValidator::OnTestFailed(const Services::PlayFabError& error)
{
    Runtime::Log::Info(Base::Format("[PlayFabConnectionValidator] Failed test with error {0} ({1})",
                                    error.GenerateErrorReport(), Services::PlayFabErrorName(error.Error)));
    const bool expired = std::find(expiredTokenErrors.begin(), expiredTokenErrors.end(),
                                   static_cast<std::int32_t>(error.Error)) != expiredTokenErrors.end();
    // With the defaults, code 1328 ends the session at any time, while an unlisted code is ignored
    // at 100 seconds and ends it from 86400 on.
    if (!expired && GetWorld().GetClock().Time() < maxSessionDuration)
        return;
    // Cleared before the dispatch, so that a listener finds no old credentials.
    Services::PlayFabSettings::staticPlayer.ForgetAllCredentials();
    Messenger::Dispatch(MESSAGE_PLAYFAB_TOKEN_EXPIRED);
}

} // namespace Vantor
