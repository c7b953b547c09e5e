#include "vantor/cloud/CloudTypes.h"

#include "runtime/types/TypeRegistry.h"
#include "vantor/cloud/CloudAuthenticationSystem.h"
#include "vantor/cloud/DefaultCloudConflictResolver.h"
#include "vantor/cloud/PlayFabConnectionValidator.h"
#include "vantor/cloud/PlayFabTimeProvider.h"
#include "vantor/cloud/PlayerCloudDataSystem.h"
#include "vantor/cloud/TitleCloudDataSystem.h"

namespace Vantor
{

void RegisterCloudTypes()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    CloudAuthenticationSystem::RegisterType();
    registry.Register<DefaultCloudConflictResolver, BaseBehaviour>("Vantor");
    registry.Register<PlayFabConnectionValidator, BaseBehaviour>("Vantor");
    registry.Register<PlayFabTimeProvider, BaseBehaviour>("Vantor");
    PlayerCloudDataSystem::RegisterType();
    TitleCloudDataSystem::RegisterType();
}

} // namespace Vantor
