/*
 * Fills the layout sizes from the calculator's insets as the two modes choose.
 */
#include "vantor/ui/SafeAreaLayoutElement.h"

#include "runtime/types/TypeRegistry.h"

namespace Vantor
{

void SafeAreaLayoutElement::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<SafeAreaLayoutElement, SafeAreaComponent>("Vantor");
}

void SafeAreaLayoutElement::Recalculate()
{
    // Without a calculator the sizes keep their last values.
    if (!calculator())
        return;
    const float horizontal = GetHorizontalComponent(widthComponent);
    const float vertical = GetVerticalComponent(heightComponent);
    // Cleared first, so that a switch from minimum to preferred leaves no old minimum behind.
    m_minWidth = m_minHeight = m_preferredWidth = m_preferredHeight = -1;
    if (widthMode == Mode::minimum)
        m_minWidth = horizontal;
    else if (widthMode == Mode::preferred)
        m_preferredWidth = horizontal;
    if (heightMode == Mode::preferred)
        m_preferredHeight = vertical;
    else if (heightMode == Mode::minimum)
        m_minHeight = vertical;
}

} // namespace Vantor
