#include "vantor/analytics/SingularApi.h"

#include "runtime/io/Log.h"
#include "services/Singular.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/device/Identity.h"
#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

void SingularApi::RegisterType()
{
    LoadableSystemTypes::Register<SingularApi, BaseBehaviour>();
}

std::optional<std::string> SingularApi::userID() const
{
    if (vantorIdentityKey.empty())
        return std::nullopt;
    return Identity::GetID(vantorIdentityKey);
}

void SingularApi::InitializeSystem()
{
    if (!enabledOnDevelopment && !VantorInfo::isProductionBuild)
        Runtime::Log::Info("[SingularApi] Singular is disabled in development builds");
    else
        Runtime::Log::Info("[SingularApi] Singular is disabled in the editor");
    SetSystemStatus(SystemStatus::ready);
}

void SingularApi::OnIdentityChanged(SmartDictionary& parameters)
{
    if (parameters.GetValue<HashedString>(Identity::PARAM_KIND) != HashedString(vantorIdentityKey))
        return;
    if (const auto id = userID())
        Services::SingularSDK::SetCustomUserId(*id);
}

} // namespace Vantor
