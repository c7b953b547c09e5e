/*
 * Sets the global C++ locale to the classic one on Awake; streams created earlier keep the locale
 * they were given.
 */
#include "vantor/text/CultureSetter.h"

#include "runtime/io/Log.h"
#include "runtime/types/TypeRegistry.h"

#include <locale>

namespace Vantor
{

void CultureSetter::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<CultureSetter, BaseBehaviour>("Vantor");
}

void CultureSetter::Awake()
{
    std::locale::global(std::locale::classic());
    Runtime::Log::Info("[CultureSetter] The current culture has been set to the invariant culture");
}

} // namespace Vantor
