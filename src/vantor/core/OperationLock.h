#pragma once

#include "vantor/messaging/HashedString.h"

#include <vector>

namespace Vantor
{

/// Holds off an operation (a save, a load, the framework reset) while a named holder is busy. Holders add their name
/// before their work and remove it after; a name counts once however often it is added. Main thread only.
class OperationLock
{
public:
    /// False when the name was held already.
    bool Add(const HashedString& holder);
    bool Remove(const HashedString& holder);
    bool Contains(const HashedString& holder) const;
    std::size_t Count() const { return m_holders.size(); }
    void Clear() { m_holders.clear(); }
    bool isUnlocked() const { return m_holders.empty(); }

    /// In the order they were added.
    std::vector<HashedString>::const_iterator begin() const { return m_holders.begin(); }
    std::vector<HashedString>::const_iterator end() const { return m_holders.end(); }

private:
    std::vector<HashedString> m_holders;
};

} // namespace Vantor
