#pragma once

#include "vantor/systems/BehaviourSystem.h"

namespace Vantor
{

/// The ad network's system: nothing of its SDK is called; it reports ready.
class AudienceNetworkApi : public BehaviourSystemWithExplicitDependencies<AudienceNetworkApi>
{
public:
    static void RegisterType();

    void InitializeSystem() override;
};

} // namespace Vantor
