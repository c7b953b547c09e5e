#pragma once

#include "runtime/scene/Component.h"
#include "services/playfab/PlayFabError.h"
#include "services/playfab/PlayFabModels.h"
#include "vantor/analytics/AnalyticsService.h"
#include "vantor/core/BaseBehaviour.h"

#include <boost/describe/class.hpp>
#include <boost/json/object.hpp>

#include <string>

namespace Vantor
{

/// Writes custom events to the back end as player events, once `shouldConsumeCustomEvents` is switched on in the
/// scene (it is off unless set). It registers with the analytics service when it starts, so it hears the history
/// first, and leaves it when it is destroyed.
class PlayFabAnalyticsConsumer : public BaseBehaviour, public ICustomEventConsumer
{
public:
    static void RegisterType();

    /// The properties as a JSON body, in their order and with their kinds; a 32-bit float is written as the
    /// shortest decimal that reads back as that float.
    static boost::json::object ToBody(const EventProperties& eventProperties);

    void LogCustomEvent(const std::string& eventName, const EventProperties& eventProperties) override;

    bool shouldConsumeCustomEvents = false;

protected:
    void Start() override;

    virtual void OnEventWrittenError(const Services::PlayFabError& error);
    virtual void OnEventWrittenSuccessful(const Services::WriteEventResponse& response);

private:
    static void LogWriteError(const Services::PlayFabError& error);

    BOOST_DESCRIBE_CLASS(PlayFabAnalyticsConsumer, (), (shouldConsumeCustomEvents), (), ())
};

} // namespace Vantor
