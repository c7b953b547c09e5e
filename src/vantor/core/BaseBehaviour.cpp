/*
 * Ties a component's cleanup to its scene lifetime, so the interfaces its subclass implements
 * decide which registries it signs off from.
 */
#include "vantor/core/BaseBehaviour.h"

#include "runtime/scene/SceneObject.h"
#include "runtime/ui/RectTransform.h"
#include "vantor/advertisement/AdvertisementService.h"
#include "vantor/core/AnalyticsLink.h"
#include "vantor/messaging/Messenger.h"

namespace Vantor
{

std::shared_ptr<Runtime::RectTransform> BaseBehaviour::rectTransform() const
{
    return Owner().GetComponent<Runtime::RectTransform>();
}

void BaseBehaviour::StopRoutineIfNotNull(Runtime::RoutineHandle& routine)
{
    // An expired handle is left alone. The reset below makes a second call with the same handle do
    // nothing.
    if (routine.expired())
        return;
    StopRoutine(routine);
    routine.reset();
}

void BaseBehaviour::OnDestroy()
{
    // The casts see the subclass's interfaces because this is a virtual hook; in a destructor of
    // this class they would not.
    if (const auto* observer = dynamic_cast<const IMessageObserver*>(this))
        Messenger::RemoveObserver(*observer);
    if (dynamic_cast<const IRewardedVideoProvider*>(this) || dynamic_cast<const IOfferwallProvider*>(this) ||
        dynamic_cast<const IInterstitialProvider*>(this))
        AdvertisementService::RemoveProvider(*this);
    if (const auto removeConsumer = AnalyticsLink::Get().removeConsumer)
        removeConsumer(*this);
}

} // namespace Vantor
