/*
 * Ties a follower to its nearest calculator and reads single or summed insets from it. Enabling
 * looks the calculator up, subscribes and recalculates once; after that each of the calculator's
 * events reaches the derived class's Recalculate through OnSafeAreaChanged. Nothing here reacts to
 * disabling, so the connection stays until the next enable or the destruction.
 */
#include "vantor/ui/SafeAreaComponent.h"

#include "runtime/io/Log.h"
#include "runtime/scene/SceneObject.h"

namespace Vantor
{

void SafeAreaComponent::OnSafeAreaChanged(SafeAreaCalculator&)
{
    Recalculate();
}

void SafeAreaComponent::OnEnable()
{
    m_calculator = SafeAreaCalculator::FindInParents(Owner());
    auto* calculator = m_calculator.Get();
    if (!calculator)
    {
        // The lookup is repeated on each enable, so a follower moved out from under its calculator
        // must also drop the old connection.
        m_subscription.Disconnect();
        Runtime::Log::Warning("Could not find SafeAreaCalculator");
        return;
    }
    // Replacing the connection drops the one of an earlier enable, so the follower never listens twice.
    m_subscription = calculator->onSafeAreaChanged().Connect(
        Base::WhileAlive(*this, [this](SafeAreaCalculator& changed) { OnSafeAreaChanged(changed); }));
    // The calculator may have raised its event before this subscription, so the insets it holds
    // now are applied at once.
    Recalculate();
}

void SafeAreaComponent::OnDestroy()
{
    BaseBehaviour::OnDestroy();
    m_subscription.Disconnect();
}

float SafeAreaComponent::GetHorizontalComponent(HorizontalComponent component) const
{
    const auto* found = calculator();
    if (!found)
        return 0;
    switch (component)
    {
    case HorizontalComponent::left:
        return found->safeArea.left;
    case HorizontalComponent::right:
        return found->safeArea.right;
    case HorizontalComponent::both:
        // Left 44 and right 20 give 64.
        return found->safeArea.left + found->safeArea.right;
    }
    return 0;
}

float SafeAreaComponent::GetVerticalComponent(VerticalComponent component) const
{
    const auto* found = calculator();
    if (!found)
        return 0;
    switch (component)
    {
    case VerticalComponent::top:
        return found->safeArea.top;
    case VerticalComponent::bottom:
        return found->safeArea.bottom;
    case VerticalComponent::both:
        return found->safeArea.top + found->safeArea.bottom;
    }
    return 0;
}

} // namespace Vantor
