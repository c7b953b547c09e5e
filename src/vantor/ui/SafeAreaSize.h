#pragma once

#include "vantor/ui/SafeAreaComponent.h"

#include <boost/describe/class.hpp>

namespace Vantor
{

/// Takes its rect's size delta from the safe-area insets: the width, the height or both.
class SafeAreaSize : public SafeAreaComponent
{
public:
    static void RegisterType();
    void Recalculate() override;

    bool setWidth = false;
    HorizontalComponent widthComponent = HorizontalComponent::left;
    bool setHeight = false;
    VerticalComponent heightComponent = VerticalComponent::top;

private:
    BOOST_DESCRIBE_CLASS(SafeAreaSize, (), (setWidth, widthComponent, setHeight, heightComponent), (), ())
};

} // namespace Vantor
