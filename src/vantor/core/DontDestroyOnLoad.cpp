/*
 * Hands the owning scene object to the scene loader on waking.
 */
#include "vantor/core/DontDestroyOnLoad.h"

#include "runtime/scene/SceneLoading.h"

namespace Vantor
{

void DontDestroyOnLoad::Awake()
{
    Runtime::SceneLoading::DontDestroyOnLoad(Owner());
}

} // namespace Vantor
