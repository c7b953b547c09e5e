#include "bindings/Modules.h"

#include "corvane/CorvaneTypes.h"
#include "runtime/types/RuntimeTypes.h"

namespace Bindings
{

void RegisterModules()
{
    Runtime::RegisterTypes();
    CorvaneEngine::RegisterTypes();
}

} // namespace Bindings
