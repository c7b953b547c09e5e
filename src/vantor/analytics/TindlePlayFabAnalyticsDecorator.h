#pragma once

#include "base/Event.h"
#include "runtime/scene/Component.h"
#include "vantor/analytics/AnalyticsService.h"

#include <boost/describe/class.hpp>

#include <string>
#include <vector>

namespace Vantor
{

/// Lets only the allow-listed event names reach the back end's consumer outside development builds; every other
/// consumer, and a development build, hears everything. Properties are never changed.
class TindlePlayFabAnalyticsDecorator : public Runtime::Component
{
public:
    static void RegisterType();

    /// Whether the build is a development build; nothing in the client makes a production build.
    static bool IsDevelopmentBuild();

    bool Allows(ICustomEventConsumer* consumer, const std::string& eventName) const;

    std::vector<std::string> customEventAllowList;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Base::Connection m_preprocessor;

    BOOST_DESCRIBE_CLASS(TindlePlayFabAnalyticsDecorator, (), (customEventAllowList), (), ())
};

} // namespace Vantor
