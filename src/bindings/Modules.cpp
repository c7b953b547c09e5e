#include "bindings/Modules.h"

#include "runtime/types/RuntimeTypes.h"

namespace Bindings
{

void RegisterModules()
{
    Runtime::RegisterTypes();
}

} // namespace Bindings
