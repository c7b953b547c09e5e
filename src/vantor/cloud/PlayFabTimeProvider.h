#pragma once

#include "base/DateTime.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/time/ITimeProvider.h"

#include <boost/describe/class.hpp>

#include <cstdint>
#include <optional>

namespace Vantor
{

/// The back end's clock, "PlayFabClient": asked only while the client is logged in, and kept as an offset from the
/// device clock, so that its time runs on with the device until the next request. A failed request is tried again
/// `retryCount` times, once more when the first failure is an expired or missing session. It joins the time system
/// when its component starts, if there is one.
class PlayFabTimeProvider : public BaseBehaviour, public ITimeProvider
{
public:
    std::int32_t retryCount = 3;
    /// Device clock in UTC minus the server's time, when the answer arrived.
    std::optional<Base::TimeSpan> currentTimeOffset;

    std::string name() const override { return "PlayFabClient"; }
    std::optional<Base::DateTime> currentTime() const override;
    void ForgetTime() override { currentTimeOffset.reset(); }
    void RequestTime(TimeRequestCallback callback) override;
    void RequestTime(TimeRequestCallback callback, std::int32_t attemptsRemaining, bool retryLoginIfTokenFails);

protected:
    void Start() override;

    BOOST_DESCRIBE_CLASS(PlayFabTimeProvider, (), (retryCount), (), ())
};

} // namespace Vantor
