#pragma once

#include "vantor/save/PersistentData.h"
#include "vantor/save/PersistentLoadResolution.h"

namespace Vantor
{

/// A participant of the save: it writes its own keys into every save and reads them back from the copy that a load
/// chose. It touches the dictionary only during these calls.
class IPersistentDataSource
{
public:
    virtual ~IPersistentDataSource() = default;

    virtual void SaveData(PersistentData& persistentData) = 0;
    /// Anything but `successful` stops the load at this source; sources before it keep what they read.
    virtual PersistentLoadResolution LoadData(PersistentData& persistentData) = 0;
};

} // namespace Vantor
