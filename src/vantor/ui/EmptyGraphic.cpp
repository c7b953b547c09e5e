/*
 * Enters the graphic in the runtime's type registry with its base class.
 */
#include "vantor/ui/EmptyGraphic.h"

#include "runtime/types/TypeRegistry.h"

namespace Vantor
{

void EmptyGraphic::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<EmptyGraphic, Runtime::Graphic>("Vantor");
}

} // namespace Vantor
