#include "base/Object.h"

#include <boost/core/demangle.hpp>

namespace Base
{

std::string Object::ToString() const
{
    return FullClassName(typeid(*this));
}

std::string FullClassName(const std::type_info& type)
{
    std::string name = boost::core::demangle(type.name());
    for (auto at = name.find("::"); at != std::string::npos; at = name.find("::", at))
        name.replace(at, 2, ".");
    return name;
}

std::string ClassName(const std::type_info& type)
{
    // The dots inside a template's arguments are not ours to cut at.
    const std::string name = FullClassName(type);
    return name.substr(name.rfind('.', name.find('<')) + 1);
}

} // namespace Base
