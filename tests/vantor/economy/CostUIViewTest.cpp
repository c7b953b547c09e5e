/*
 * Shows costs in a view and checks its label, its icon and whether it counts as purchasable. The
 * fixture first starts the economy, because the view's content depends on the purchase processors,
 * and then builds a small canvas around the view. Tests pass a cost or a finished model to
 * Initialize, change the state behind it and dispatch messages to see whether the view follows.
 */
#include "vantor/economy/CostUIView.h"

#include "runtime/scene/SceneObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "vantor/economy/EconomyFixture.h"

namespace
{

using namespace Vantor;

class CostUIViewTest : public EconomyTesting::EconomyFixture
{
protected:
    // Text, icon and view are siblings under one canvas, so switching off the icon's object leaves
    // the view itself active.
    void StartView()
    {
        StartEconomy();
        const auto canvasObject = World().CreateObject("Canvas");
        canvasObject->AddComponent<Runtime::Canvas>();
        const auto child = [&](const char* name) {
            auto object = World().CreateObject(name);
            object->SetParent(canvasObject.get());
            object->AddComponent<Runtime::RectTransform>();
            return object;
        };
        text = child("text")->AddComponent<Runtime::Text>();
        icon = child("icon")->AddComponent<Runtime::Image>();
        view = child("view")->AddComponent<CostUIView>();
        view->textLabel = AnyTextLabel(Runtime::Ref<Runtime::Graphic>(text.get()));
        view->iconImage = Runtime::Ref<Runtime::Image>(icon.get());
    }

    std::shared_ptr<Runtime::Text> text;
    std::shared_ptr<Runtime::Image> icon;
    std::shared_ptr<CostUIView> view;
};

TEST_F(CostUIViewTest, AVideoCostFollowsTheVideosAvailabilityUntilCleared)
{
    StartView();
    const auto sprite = Runtime::Sprite::CreateInSheet("icon", {16, 16}, {0, 0, 16, 16}, {0.5f, 0.5f});
    video->costIcon = sprite;
    view->Initialize(std::make_shared<RewardedVideoCost>("shop"));
    EXPECT_TRUE(view->isPurchasable());
    EXPECT_EQ(icon->sprite(), sprite);
    EXPECT_TRUE(icon->Owner().ActiveSelf());

    // Changing the flag alone tells nobody; the view updates on the message, so each change is
    // followed by a dispatch.
    videos->available = false;
    Messenger::Dispatch(AdvertisementService::MESSAGE_REWARDED_VIDEO_AVAILABILITY_CHANGED);
    EXPECT_FALSE(view->isPurchasable());
    videos->available = true;
    Messenger::Dispatch(AdvertisementService::MESSAGE_REWARDED_VIDEO_AVAILABILITY_CHANGED);
    EXPECT_TRUE(view->isPurchasable());

    view->ClearState();
    videos->available = false;
    Messenger::Dispatch(AdvertisementService::MESSAGE_REWARDED_VIDEO_AVAILABILITY_CHANGED);
    EXPECT_TRUE(view->isPurchasable()) << "a cleared view no longer refreshes";

    // A model given alone is left as well.
    view->Initialize(CostUIModel{nullptr, "x", true, false, "shopChanged"});
    view->ClearState();
    // No observer may remain for the message the model names.
    EXPECT_EQ(Messenger::ObserverCount("shopChanged"), 0u);
}

TEST_F(CostUIViewTest, ACurrencyCostShowsItsAmountAndAModelWithoutIconHidesTheImage)
{
    StartView();
    const auto sprite = Runtime::Sprite::CreateInSheet("icon", {16, 16}, {0, 0, 16, 16}, {0.5f, 0.5f});
    icon->SetSprite(sprite);
    // No gold was put into the wallet, yet the cost still counts as purchasable: the view's flag
    // does not tell whether the player can pay.
    view->Initialize(std::make_shared<SingleCurrencyCost>("gold", 1500));
    EXPECT_EQ(text->text(), "1500");
    EXPECT_TRUE(view->isPurchasable());
    EXPECT_EQ(icon->sprite(), sprite) << "the image keeps its sprite";
    EXPECT_FALSE(icon->Owner().ActiveSelf());

    view->Initialize(std::make_shared<MultipleCurrencyCost>());
    EXPECT_EQ(text->text(), "*cost_free*") << "no processor: the free model, its text a key";
}

} // namespace
