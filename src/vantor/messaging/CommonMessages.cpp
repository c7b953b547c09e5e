/*
 * Turns a notification state into its described name, or into decimal digits when Boost.Describe
 * finds none.
 */
#include "vantor/messaging/CommonMessages.h"

#include <boost/describe/enum_to_string.hpp>

namespace Vantor
{

std::string CommonMessages::FormatEnum(NotificationCommunicationState state)
{
    if (const char* name = boost::describe::enum_to_string(state, nullptr))
        return name;
    return std::to_string(static_cast<int>(state));
}

} // namespace Vantor
