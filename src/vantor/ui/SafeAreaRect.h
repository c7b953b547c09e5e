#pragma once

#include "vantor/ui/SafeAreaComponent.h"

#include <boost/describe/class.hpp>

namespace Vantor
{

/// Fits its rect to the parent's area less the safe-area insets it uses, or, inverse, to the parent's area grown by
/// them (to reach behind the notches from inside a safe-area parent).
class SafeAreaRect : public SafeAreaComponent
{
public:
    static void RegisterType();
    void Recalculate() override;

    bool isInverseRect = false;
    bool useTop = true;
    bool useBottom = true;
    bool useLeft = true;
    bool useRight = true;

private:
    BOOST_DESCRIBE_CLASS(SafeAreaRect, (), (isInverseRect, useTop, useBottom, useLeft, useRight), (), ())
};

} // namespace Vantor
