#pragma once

#include "vantor/core/BaseBehaviour.h"

namespace Vantor
{

/// Keeps its scene object, with its children, alive across scene loads.
class DontDestroyOnLoad : public BaseBehaviour
{
protected:
    void Awake() override;
};

} // namespace Vantor
