#pragma once

#include "base/Event.h"
#include "runtime/scene/Ref.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/ui/SafeAreaCalculator.h"

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Vantor
{

/// The base of the components that follow a safe-area calculator: the nearest one on the object or above, found when
/// the component is enabled, whose every calculation makes the follower recalculate. A follower keeps one
/// subscription however often it is enabled, and without a calculator (after the warning) does nothing.
class SafeAreaComponent : public BaseBehaviour
{
public:
    enum class HorizontalComponent : std::int32_t
    {
        left = 0,
        right = 1,
        both = 2,
    };
    BOOST_DESCRIBE_NESTED_ENUM(HorizontalComponent, left, right, both)
    enum class VerticalComponent : std::int32_t
    {
        top = 0,
        bottom = 1,
        both = 2,
    };
    BOOST_DESCRIBE_NESTED_ENUM(VerticalComponent, top, bottom, both)

    virtual void Recalculate() = 0;
    virtual void OnSafeAreaChanged(SafeAreaCalculator& calculator);
    /// The editor's command.
    void _Recalculate() { Recalculate(); }

    /// The calculator's left or right inset, or their sum; 0 without a calculator or for another selector.
    float GetHorizontalComponent(HorizontalComponent component) const;
    /// The top or bottom inset, or their sum.
    float GetVerticalComponent(VerticalComponent component) const;

    SafeAreaCalculator* calculator() const { return m_calculator.Get(); }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Runtime::Ref<SafeAreaCalculator> m_calculator;
    Base::Connection m_subscription;
};

} // namespace Vantor
