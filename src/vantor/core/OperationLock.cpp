/*
 * Keeps a small ordered list of distinct holder names, searched linearly.
 */
#include "vantor/core/OperationLock.h"

#include "base/Errors.h"

#include <algorithm>

namespace Vantor
{

bool OperationLock::Add(const HashedString& holder)
{
    if (holder.IsNull())
        throw Base::ArgumentError("A lock holder needs a name");
    // Names are not counted: after two Adds of one name, a single Remove releases it.
    if (Contains(holder))
        return false;
    m_holders.push_back(holder);
    return true;
}

bool OperationLock::Remove(const HashedString& holder)
{
    const auto found = std::find(m_holders.begin(), m_holders.end(), holder);
    // Removing a name that is not held changes nothing and returns false.
    if (found == m_holders.end())
        return false;
    m_holders.erase(found);
    return true;
}

bool OperationLock::Contains(const HashedString& holder) const
{
    return std::find(m_holders.begin(), m_holders.end(), holder) != m_holders.end();
}

} // namespace Vantor
