#include "vantor/save/SaveSupportLink.h"

namespace Vantor
{

SaveSupportLink& SaveSupportLink::Get()
{
    // Built on the first call, then shared by every caller.
    static SaveSupportLink link;
    return link;
}

} // namespace Vantor
