/*
 * Holds the one factory map that TypeConstructors::Add and Find share.
 */
#include "vantor/reflection/TypeActivator.h"

namespace Vantor
{

std::map<TypeConstructors::FactoryKey, std::any>& TypeConstructors::Factories()
{
    static std::map<FactoryKey, std::any> factories;
    return factories;
}

} // namespace Vantor
