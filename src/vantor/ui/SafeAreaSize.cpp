/*
 * Writes the chosen insets into a rect's size delta on each recalculation.
 */
#include "vantor/ui/SafeAreaSize.h"

#include "runtime/scene/SceneObject.h"
#include "runtime/types/TypeRegistry.h"

namespace Vantor
{

void SafeAreaSize::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<SafeAreaSize, SafeAreaComponent>("Vantor");
}

void SafeAreaSize::Recalculate()
{
    auto* rect = Runtime::RectTransform::Of(Owner());
    if (!calculator() || !rect)
        return;
    // An axis whose flag is off gets its current value back, so the other can change alone.
    const auto current = rect->sizeDelta();
    rect->SetSizeDelta({setWidth ? GetHorizontalComponent(widthComponent) : current.x,
                        setHeight ? GetVerticalComponent(heightComponent) : current.y});
}

} // namespace Vantor
