#include "vantor/economy/CostUIView.h"

#include "runtime/scene/SceneObject.h"
#include "vantor/economy/PurchaseSystem.h"
#include "vantor/text/LocalizationSystem.h"

namespace Vantor
{

void CostUIView::Initialize(std::shared_ptr<ICost> cost)
{
    ClearState();
    const auto purchases = PurchaseSystem::instance();
    if (!purchases || !PurchaseSystem::exists())
        return;
    Initialize(purchases->GetCostUIModel(cost.get()));
    currentCost = std::move(cost);
}

void CostUIView::Initialize(const CostUIModel& model)
{
    ClearState();
    if (textLabel)
    {
        if (model.isTextLocKey && model.text && !model.text->empty())
            textLabel.SetText(LocalizationSystem::localizer().Localize(HashedString(*model.text)));
        else
            textLabel.SetText(model.text.value_or(""));
    }
    if (auto* image = iconImage.Get())
    {
        // Without an icon the image keeps its sprite, hidden.
        if (model.icon)
            image->SetSprite(model.icon);
        image->Owner().SetActive(model.icon != nullptr);
    }
    m_isPurchasable = model.isPurchasable;
    if (model.refreshMessage && !model.refreshMessage->empty())
        Messenger::RegisterObserver(HashedString(*model.refreshMessage), *this, [this] { Refresh(); });
}

void CostUIView::Refresh()
{
    if (currentCost)
        Initialize(currentCost);
}

void CostUIView::ClearState()
{
    // The view may have observed a model's message without remembering a cost: it leaves the bus either way.
    currentCost.reset();
    Messenger::RemoveObserver(*this);
}

} // namespace Vantor
