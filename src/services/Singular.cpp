/*
 * Records the user id without keeping it or reading `InitializeOnAwake`.
 */
#include "services/Singular.h"

#include "services/OutsideCalls.h"

namespace Services
{

void SingularSDK::SetCustomUserId(const std::string& customUserId)
{
    RecordCall("singular", "SetCustomUserId", {customUserId});
}

} // namespace Services
