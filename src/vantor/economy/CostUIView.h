#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/economy/PurchaseInterfaces.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/ui/AnyTextLabel.h"

#include <memory>

namespace Vantor
{

/// Shows what a cost is on a label and an icon, as the processor that accepts the cost describes it, and shows it
/// again whenever the description's refresh message goes out. One cost at a time: each `Initialize` first drops what
/// the view showed and observed before.
class CostUIView : public BaseBehaviour, public IMessageObserver
{
public:
    /// The purchase system's model of the cost; without a purchase system the view stays clear.
    virtual void Initialize(std::shared_ptr<ICost> cost);
    virtual void Initialize(const CostUIModel& model);
    /// Shows the remembered cost again; nothing without one.
    virtual void Refresh();
    /// Forgets the cost and leaves every message, also when the view was given a model alone.
    virtual void ClearState();

    AnyTextLabel textLabel;
    Runtime::Ref<Runtime::Image> iconImage;
    std::shared_ptr<ICost> currentCost;
    /// Whether the cost shown can be bought now: what the buy button shows.
    bool isPurchasable() const { return m_isPurchasable; }

private:
    bool m_isPurchasable = false;
};

} // namespace Vantor
