#include "vantor/analytics/PlayFabAnalyticsConsumer.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "runtime/types/TypeRegistry.h"
#include "services/playfab/PlayFabClientAPI.h"

#include <cmath>
#include <string>

namespace Vantor
{

namespace
{

boost::json::value ToJson(const Base::Value& value)
{
    switch (value.Kind())
    {
    case Base::ValueKind::None:
        return nullptr;
    case Base::ValueKind::Bool:
        return value.Get<bool>();
    case Base::ValueKind::Int32:
        return value.Get<std::int32_t>();
    case Base::ValueKind::Int64:
        return value.Get<std::int64_t>();
    case Base::ValueKind::UInt64:
        return value.Get<std::uint64_t>();
    case Base::ValueKind::Float:
    {
        const float number = value.Get<float>();
        // The float's own shortest text, so that 0.1f goes out as 0.1 rather than as the double it widens to.
        return std::isfinite(number) ? boost::json::value(std::stod(Base::ToText(number)))
                                     : boost::json::value(Base::ToText(number));
    }
    case Base::ValueKind::Double:
    {
        const double number = value.Get<double>();
        return std::isfinite(number) ? boost::json::value(number) : boost::json::value(Base::ToText(number));
    }
    default:
        return boost::json::value(value.ToString());
    }
}

} // namespace

void PlayFabAnalyticsConsumer::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<PlayFabAnalyticsConsumer, BaseBehaviour>("Vantor");
}

boost::json::object PlayFabAnalyticsConsumer::ToBody(const EventProperties& eventProperties)
{
    boost::json::object body;
    for (const auto& [key, value] : eventProperties)
        body[key] = ToJson(value);
    return body;
}

void PlayFabAnalyticsConsumer::Start()
{
    AnalyticsService::RegisterConsumer(*this);
}

void PlayFabAnalyticsConsumer::LogCustomEvent(const std::string& eventName, const EventProperties& eventProperties)
{
    if (!shouldConsumeCustomEvents)
        return;
    Services::PlayFabClientAPI::WritePlayerEvent(
        {eventName, ToBody(eventProperties), std::nullopt},
        Base::WhileAlive(*this,
                         [this](const Services::WriteEventResponse& response) { OnEventWrittenSuccessful(response); }),
        [this, weak = weak_from_this()](const Services::PlayFabError& error) {
            // The consumer may be gone by the time the answer comes; the error is logged all the same.
            if (const auto held = weak.lock(); held && IsAlive())
                OnEventWrittenError(error);
            else
                LogWriteError(error);
        });
}

void PlayFabAnalyticsConsumer::OnEventWrittenError(const Services::PlayFabError& error)
{
    LogWriteError(error);
}

void PlayFabAnalyticsConsumer::LogWriteError(const Services::PlayFabError& error)
{
    Runtime::Log::Error(" [PlayFabAnalyticsConsumer] write event error : " + error.ErrorMessage);
}

void PlayFabAnalyticsConsumer::OnEventWrittenSuccessful(const Services::WriteEventResponse&) {}

} // namespace Vantor
