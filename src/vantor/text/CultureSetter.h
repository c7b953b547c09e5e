#pragma once

#include "vantor/core/BaseBehaviour.h"

namespace Vantor
{

/// Makes the classic "C" locale the process's locale when it is created, so that no library reads or writes numbers
/// in the device's conventions. The framework's own formatting never consults the process locale anyway.
class CultureSetter : public BaseBehaviour
{
public:
    static void RegisterType();

protected:
    void Awake() override;
};

} // namespace Vantor
