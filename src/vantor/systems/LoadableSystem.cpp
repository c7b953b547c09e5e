/*
 * Turns a system status into its described name, or its number when it has none.
 */
#include "vantor/systems/LoadableSystem.h"

#include <boost/describe/enum_to_string.hpp>

namespace Vantor
{

std::string ToString(SystemStatus status)
{
    if (const char* name = boost::describe::enum_to_string(status, nullptr))
        return name;
    return std::to_string(static_cast<int>(status));
}

} // namespace Vantor
