/*
 * Holds the process-wide link, created on the first call to Get, with its hooks null until set.
 */
#include "vantor/core/AnalyticsLink.h"

namespace Vantor
{

AnalyticsLink& AnalyticsLink::Get()
{
    static AnalyticsLink link;
    return link;
}

} // namespace Vantor
