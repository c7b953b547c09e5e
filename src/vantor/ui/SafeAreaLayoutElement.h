/*
 * Presents safe-area insets to the layout system as the sizes of an element. The sizes are worked
 * out into fields, both when the calculator reports and when the layout asks for its input, and
 * the getters return those fields as they are. For each axis a mode chooses which size is filled
 * and a component chooses the inset that fills it.
 */
#pragma once

#include "runtime/ui/LayoutElement.h"
#include "vantor/ui/SafeAreaComponent.h"

#include <boost/describe/class.hpp>

namespace Vantor
{

/// A layout element whose minimum or preferred sizes are safe-area insets. Sizes that no mode sets are -1, "no
/// opinion", and so are the flexible sizes always.
class SafeAreaLayoutElement : public SafeAreaComponent, public Runtime::ILayoutElement
{
public:
    // An axis has one mode, so its inset becomes the minimum or the preferred size, not both.
    enum class Mode : std::int32_t
    {
        none = 0,
        minimum = 1,
        preferred = 2,
    };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, none, minimum, preferred)

    static void RegisterType();
    void Recalculate() override;

    // Either call works out both axes, so a changed mode or component takes effect at the next
    // layout pass without waiting for the calculator.
    void CalculateLayoutInputHorizontal() override { Recalculate(); }
    void CalculateLayoutInputVertical() override { Recalculate(); }
    float minWidth() const override { return m_minWidth; }
    float preferredWidth() const override { return m_preferredWidth; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return m_minHeight; }
    float preferredHeight() const override { return m_preferredHeight; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return priority; }
    // A size set by hand lasts until the next Recalculate that finds a calculator, which
    // overwrites all four.
    void SetMinWidth(float value) { m_minWidth = value; }
    void SetPreferredWidth(float value) { m_preferredWidth = value; }
    void SetMinHeight(float value) { m_minHeight = value; }
    void SetPreferredHeight(float value) { m_preferredHeight = value; }

    int priority = 0;
    Mode widthMode = Mode::none;
    HorizontalComponent widthComponent = HorizontalComponent::left;
    Mode heightMode = Mode::none;
    VerticalComponent heightComponent = VerticalComponent::top;

private:
    float m_minWidth = -1;
    float m_minHeight = -1;
    float m_preferredWidth = -1;
    float m_preferredHeight = -1;

    // Describes the settings; the computed sizes are left out.
    BOOST_DESCRIBE_CLASS(SafeAreaLayoutElement, (), (priority, widthMode, widthComponent, heightMode, heightComponent),
                         (), ())
};

} // namespace Vantor
