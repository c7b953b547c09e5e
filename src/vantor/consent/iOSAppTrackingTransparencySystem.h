#pragma once

#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

namespace Vantor
{

/// The request for app-tracking permission, which only iOS knows: here it reports ready at once.
class iOSAppTrackingTransparencySystem
    : public BehaviourSystemWithExplicitDependencies<iOSAppTrackingTransparencySystem>
{
public:
    static void RegisterType();

    void InitializeSystem() override;
    virtual void RequestIDFA() {}
    bool SupportsATT() const { return false; }

    bool waitForAuthorization = false;

    BOOST_DESCRIBE_CLASS(iOSAppTrackingTransparencySystem, (), (waitForAuthorization), (), ())
};

} // namespace Vantor
