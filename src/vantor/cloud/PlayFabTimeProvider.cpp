/*
 * Offers the PlayFab server's time to the time system. RequestTime measures how far the device
 * clock is from the server's and stores the difference; currentTime applies it to the device clock
 * without another request.
 */
#include "vantor/cloud/PlayFabTimeProvider.h"

#include "runtime/io/Log.h"
#include "services/playfab/PlayFabClientAPI.h"
#include "vantor/time/DateTimeTools.h"
#include "vantor/time/TimeSystem.h"

namespace Vantor
{

void PlayFabTimeProvider::Start()
{
    const auto system = TimeSystem::instance();
    // The pointer shares ownership with this component but points at its ITimeProvider base.
    if (system && system->IsAlive())
        system->AddTimeProvider(std::shared_ptr<ITimeProvider>(shared_from_this(), static_cast<ITimeProvider*>(this)));
}

std::optional<Base::DateTime> PlayFabTimeProvider::currentTime() const
{
    if (!currentTimeOffset)
        return std::nullopt;
    // If the device shows 12:05 when the server says 12:00, the offset is five minutes; at 12:15
    // on the device this gives 12:10.
    auto time = DateTimeTools::Add(DateTimeTools::UtcNow(), -*currentTimeOffset);
    time.kind = Base::DateTimeKind::Utc;
    return time;
}

void PlayFabTimeProvider::RequestTime(TimeRequestCallback callback)
{
    RequestTime(std::move(callback), retryCount, true);
}

void PlayFabTimeProvider::RequestTime(TimeRequestCallback callback, std::int32_t attemptsRemaining,
                                      bool retryLoginIfTokenFails)
{
    // Dropped first, so that a request that fails answers with no time rather than an old one.
    currentTimeOffset.reset();
    if (!Services::PlayFabClientAPI::IsClientLoggedIn())
    {
        if (callback)
            callback(currentTime());
        return;
    }
    std::weak_ptr<Base::Object> weak = shared_from_this();
    Services::PlayFabClientAPI::GetTime(
        {},
        [weak, this, callback](const Services::GetTimeResult& result) {
            if (!weak.lock() || !IsAlive())
                return;
            currentTimeOffset = DateTimeTools::Subtract(DateTimeTools::UtcNow(), result.Time);
            if (callback)
                callback(currentTime());
        },
        [weak, this, callback, attemptsRemaining, retryLoginIfTokenFails](const Services::PlayFabError& error) {
            if (!weak.lock() || !IsAlive())
                return;
            Runtime::Log::Info("[PlayfabTimeProvider] [RequestTime] error " + Services::PlayFabErrorName(error.Error) +
                               "    error report  " + error.GenerateErrorReport());
            auto remaining = attemptsRemaining;
            using Code = Services::PlayFabErrorCode;
            // With retryCount 3 there are at most four requests, or five when the first failure is
            // one of these codes. The flag is false on later attempts, so the extra one is granted
            // once.
            if (retryLoginIfTokenFails &&
                (error.Error == Code::NotAuthenticated || error.Error == Code::AuthTokenExpired ||
                 error.Error == Code::EntityTokenExpired))
                ++remaining;
            if (remaining <= 0)
            {
                if (callback)
                    callback(currentTime());
                return;
            }
            RequestTime(callback, remaining - 1, false);
        });
}

} // namespace Vantor
