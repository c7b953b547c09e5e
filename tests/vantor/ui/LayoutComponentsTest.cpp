/*
 * Checks UI layout helpers: safe-area insets and the components that follow them, snapping in a
 * scroll view, showcase layers and a graphic without a mesh. The scenes are built from the test
 * body, through StartCalculator, Build or StartUi, and not in SetUp, so a test can choose its
 * settings first. The expected numbers follow from the rects made there. Several checks depend on
 * whether a frame has run, because the calculator works as frames pass and destroyed objects go at
 * the end of a frame.
 */
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/ScrollRect.h"
#include "vantor/tags/SceneObjectTag.h"
#include "vantor/ui/EmptyGraphic.h"
#include "vantor/ui/SafeAreaLayoutElement.h"
#include "vantor/ui/SafeAreaRect.h"
#include "vantor/ui/SafeAreaSize.h"
#include "vantor/ui/ScrollViewTools.h"
#include "vantor/ui/ShowcaseLayer.h"
#include "vantor/ui/UiComponentsFixture.h"

namespace
{

using namespace Vantor;
using Runtime::LogType;

class SafeAreaTest : public VantorTesting::UiComponentsFixture
{
protected:
    // A 1080 × 2400 screen whose safe area leaves 96 at the bottom and 72 at the top.
    std::shared_ptr<SafeAreaCalculator> StartCalculator(float canvasScale = 1, Bounds least = {})
    {
        Runtime::ApplicationSettings settings;
        settings.device.screenWidth = 1080;
        settings.device.screenHeight = 2400;
        // The area starts 96 above the bottom and is 2232 high, so it ends at 2328, which is 72
        // short of 2400.
        settings.device.safeArea = {0, 96, 1080, 2232};
        StartUi(settings);
        canvas->scaleFactor = canvasScale;
        canvas->Refresh();
        // The initializer captures a parameter by reference, so it may run only during this call.
        return canvasObject->AddComponent<SafeAreaCalculator>(
            [&](SafeAreaCalculator& calculator) { calculator.minSafeArea = least; });
    }
};

TEST_F(SafeAreaTest, InsetsComeInTheCanvasUnitsAndNeverBelowTheLeast)
{
    struct Case
    {
        const char* what;
        float scale;
        Bounds least;
        Bounds expected;
    };
    // Bounds holds the top third and the bottom fourth. Screen insets are divided by the canvas
    // scale: 72 / 0.5 = 144 and 96 / 0.5 = 192. The least works per side: a top of 72 is raised to
    // 100, while the bottom keeps its 96.
    const Case cases[] = {
        {"scale 1", 1, {}, {0, 0, 72, 96}},
        {"a least top", 1, {0, 0, 100, 0}, {0, 0, 100, 96}},
        {"scale 0.5, a 2160 × 4800 rect", 0.5f, {}, {0, 0, 144, 192}},
    };
    for (const auto& c : cases)
    {
        // Each case needs an application of its own, so SetUp and TearDown run by hand here,
        // besides the pair that the test framework runs around the whole body. Both must bear
        // being called repeatedly.
        SetUp();
        const auto calculator = StartCalculator(c.scale, c.least);
        int changes = 0;
        // The listener is connected after the component was added and still hears the first
        // calculation, since that one comes with the frame below.
        auto connection = calculator->onSafeAreaChanged().Connect([&](SafeAreaCalculator&) { ++changes; });
        Frames(1);
        EXPECT_EQ(calculator->safeArea, c.expected) << c.what;
        EXPECT_EQ(changes, 1) << c.what;
        TearDown();
    }
}

TEST_F(SafeAreaTest, ACalculatorBringsItsCanvas)
{
    StartUi();
    const auto object = World().CreateObject("Safe");
    object->AddComponent<SafeAreaCalculator>();
    EXPECT_TRUE(object->GetComponent<Runtime::Canvas>());
    // The size comes from the default settings, as StartUi gets none here, and not from the 1080 ×
    // 2400 screen of StartCalculator.
    EXPECT_EQ(Runtime::RectTransform::Of(*object)->rect().Size(), glm::vec2(1080, 1920));
}

TEST_F(SafeAreaTest, ItCalculatesAgainASecondLater)
{
    const auto calculator = StartCalculator();
    int changes = 0;
    auto connection = calculator->onSafeAreaChanged().Connect([&](SafeAreaCalculator&) { ++changes; });
    Frames(6);
    // One change for the first calculation and one for the repeat. The count is exact, so
    // calculating on every frame would fail as well.
    EXPECT_EQ(changes, 2);
}

TEST_F(SafeAreaTest, FollowersFitTheirRectsAndSizes)
{
    const auto calculator = StartCalculator();
    calculator->Recalculate();
    // Insets set by hand, different at top and bottom so that a mix-up shows. No frame may run in
    // this test, because a calculation would replace them with the device's values.
    calculator->safeArea = {10, 10, 50, 20};

    const auto fitted = Rect("fitted", *canvasObject);
    const auto rect = fitted->Owner().AddComponent<SafeAreaRect>([](SafeAreaRect& rect) { rect.useTop = false; });
    rect->Recalculate();
    // The position is the left and bottom inset, (10, 20). The width shrinks by 10 + 10 and the
    // height by the bottom's 20 only, as the top's 50 is switched off.
    EXPECT_EQ(fitted->anchoredPosition(), glm::vec2(10, 20));
    EXPECT_EQ(fitted->sizeDelta(), glm::vec2(-20, -20));
    EXPECT_EQ(fitted->anchorMax(), glm::vec2(1, 1));
    // The inverse flips every sign, so the rect grows outwards by the same insets.
    rect->isInverseRect = true;
    rect->Recalculate();
    EXPECT_EQ(fitted->anchoredPosition(), glm::vec2(-10, -20));
    EXPECT_EQ(fitted->sizeDelta(), glm::vec2(20, 20));

    const auto sized = Rect("sized", *canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {7, 7}});
    const auto size = sized->Owner().AddComponent<SafeAreaSize>([](SafeAreaSize& size) {
        size.setHeight = true;
        size.heightComponent = SafeAreaComponent::VerticalComponent::both;
    });
    size->Recalculate();
    // Both vertical insets add up, 50 + 20 = 70. The width was not asked for and keeps its 7.
    EXPECT_EQ(sized->sizeDelta(), glm::vec2(7, 70));

    const auto element =
        Rect("element", *canvasObject)->Owner().AddComponent<SafeAreaLayoutElement>([](SafeAreaLayoutElement& element) {
            element.heightMode = SafeAreaLayoutElement::Mode::minimum;
            element.heightComponent = SafeAreaComponent::VerticalComponent::bottom;
        });
    element->CalculateLayoutInputVertical();
    // Only the minimum height is driven, by the bottom inset of 20. The other values stay at -1,
    // which tells a layout that the element has no wish.
    EXPECT_EQ(element->minHeight(), 20);
    EXPECT_EQ(element->preferredHeight(), -1);
    EXPECT_EQ(element->minWidth(), -1) << "width mode none";
    EXPECT_EQ(element->preferredWidth(), -1);
    EXPECT_EQ(element->flexibleWidth(), -1);
    EXPECT_EQ(element->flexibleHeight(), -1);
}

TEST_F(SafeAreaTest, AFollowerListensOnceHoweverOftenItIsEnabled)
{
    const auto calculator = StartCalculator();
    // Replaces the reaction with a counter, so the test sees how often the calculator calls its
    // follower.
    struct Counting : SafeAreaComponent
    {
        int count = 0;
        void Recalculate() override { ++count; }
    };
    const auto follower = Rect("follower", *canvasObject)->Owner().AddComponent<Counting>();
    follower->SetEnabled(false);
    follower->SetEnabled(true);
    // Enabling may itself recalculate, so the count is taken afterwards. From here one calculation
    // must add exactly 1; a second subscription left by the switching would add 2.
    const int before = follower->count;
    calculator->Recalculate();
    EXPECT_EQ(follower->count, before + 1);
}

TEST_F(SafeAreaTest, WithoutACalculatorAFollowerWarnsAndDoesNothing)
{
    StartUi();
    // Unusual position and size values, so that any write by the follower would show.
    const auto fitted = Rect("fitted", *canvasObject, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {3, 4}, {5, 6}});
    const auto rect = fitted->Owner().AddComponent<SafeAreaRect>();
    rect->Recalculate();
    EXPECT_TRUE(log.Has(LogType::Warning, "Could not find SafeAreaCalculator"));
    EXPECT_EQ(fitted->anchoredPosition(), glm::vec2(3, 4));
    EXPECT_EQ(fitted->sizeDelta(), glm::vec2(5, 6));
}

class ScrollSnapTest : public VantorTesting::UiComponentsFixture
{
protected:
    // A 300 wide view over a row of ten items of 100, laid out from the left.
    void Build()
    {
        StartUi();
        view = Rect("view", *canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100}});
        // Anchored to the view's left edge and stretched to its height. The width of 1000 is ten
        // items of 100, which leaves 1000 - 300 = 700 to scroll.
        content = Rect("content", view->Owner(), {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1000, 0}});
        for (int i = 0; i < 10; ++i)
            Rect("item" + std::to_string(i), content->Owner(),
                 {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100.0f * static_cast<float>(i), 0}, {100, 100}});
        scroll = view->Owner().AddComponent<Runtime::ScrollRect>();
        scroll->content = content;
    }
    // The item's middle in the view's units.
    float ItemMiddle(int index)
    {
        // Taken from world rects, so the result moves with the content as it scrolls.
        const auto item = ScrollViewTools::ItemAt(*scroll, index)->WorldRect();
        return item.x + item.width / 2 - view->WorldRect().x;
    }

    std::shared_ptr<Runtime::RectTransform> view;
    std::shared_ptr<Runtime::RectTransform> content;
    std::shared_ptr<Runtime::ScrollRect> scroll;
};

TEST_F(ScrollSnapTest, CentringAnItemPutsItsMiddleOnTheViewsMiddle)
{
    Build();
    // A scroll still in motion would carry the content away from the snapped place, so the snap
    // has to clear the velocity too.
    scroll->velocity = {500, 0};
    ScrollViewTools::SnapElement(*scroll, 3, HorizontalJustification::center);
    // Item 3 has its middle at 350 in the content; moving the content by -200 brings it to 150,
    // half of the view's 300.
    EXPECT_FLOAT_EQ(ItemMiddle(3), 150);
    EXPECT_EQ(scroll->velocity, glm::vec2(0));
}

TEST_F(ScrollSnapTest, ASnapNeverScrollsPastTheContentsEnds)
{
    Build();
    // Item 0 has its middle at 50, so centring it would need the content at +100 and open a gap on
    // the left. Item 9, at 950, would need -800, but the right end is reached at -700.
    ScrollViewTools::SnapElement(*scroll, 0, HorizontalJustification::center);
    EXPECT_FLOAT_EQ(content->WorldRect().x, view->WorldRect().x) << "held at the left end";
    ScrollViewTools::SnapElement(*scroll, 9, HorizontalJustification::center);
    EXPECT_FLOAT_EQ(content->WorldRect().x + 1000, view->WorldRect().x + 300) << "held at the right end";
    ScrollViewTools::SnapElement(*scroll, 5, HorizontalJustification::right);
    // The middle plus half the width is the item's right edge: item 5 ends at 600, and the content
    // at -300 brings that to 300.
    EXPECT_FLOAT_EQ(ItemMiddle(5) + 50, 300);
    const auto before = content->anchoredPosition();
    // There are ten items, so index 42 finds none and the content must stay where the last snap
    // left it.
    ScrollViewTools::SnapElement(*scroll, 42, HorizontalJustification::left);
    EXPECT_EQ(content->anchoredPosition(), before) << "a missing item";
}

TEST(ScrollAlignment, JustificationsGiveBothAnchors)
{
    // Anchors run from 0 to 1, upwards and to the right, so top and right are 1 and bottom is 0.
    EXPECT_EQ(ScrollViewTools::ScrollAlignment::From(VerticalJustification::top).viewportAnchor, 1);
    EXPECT_EQ(ScrollViewTools::ScrollAlignment::From(VerticalJustification::bottom).itemAnchor, 0);
    EXPECT_EQ(ScrollViewTools::ScrollAlignment::From(HorizontalJustification::right).itemAnchor, 1);
    EXPECT_EQ(ScrollViewTools::ScrollAlignment::Center.viewportAnchor, 0.5f);
}

class ShowcaseTest : public VantorTesting::UiComponentsFixture
{
protected:
    void Build()
    {
        StartUi();
        list = Rect("list", *canvasObject, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400}});
        for (const auto* name : {"first", "second", "third"})
        {
            // The list has no layout group and the items share one position, so their order shows
            // in the sibling indexes alone.
            items.push_back(Rect(name, list->Owner(), {{0, 1}, {0, 1}, {0, 1}, {0, -100}, {50, 60}}));
            SceneObjectTag::AddTag(items.back()->Owner(), std::string("item_") + name, 0);
        }
        // Differs from the rect's height of 60, so a test can tell whether a placeholder took over
        // the preferred height or just the size.
        items[1]->Owner().AddComponent<Runtime::LayoutElement>()->SetPreferredHeight(80);
        const auto layerRect = Rect("layer", *canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        layer =
            layerRect->Owner().AddComponent<ShowcaseLayer>([](ShowcaseLayer& layer) { layer.layerID = "tutorial"; });
        // A second layer, to show that messages are sorted by layerID and that showcased objects
        // are known across layers.
        other = Rect("other", *canvasObject)->Owner().AddComponent<ShowcaseLayer>([](ShowcaseLayer& layer) {
            layer.layerID = "shop";
        });
    }

    // The items alternate between a parameter's name and its value, as in "layer", "tutorial".
    static void Send(const HashedString& message, std::vector<Base::Value> items)
    {
        Messenger::DispatchWithNamedParameters(message, items);
    }

    std::shared_ptr<Runtime::RectTransform> list;
    std::vector<std::shared_ptr<Runtime::RectTransform>> items;
    std::shared_ptr<ShowcaseLayer> layer;
    std::shared_ptr<ShowcaseLayer> other;
};

TEST_F(ShowcaseTest, AShowcasedObjectLeavesAPlaceholderInItsPlaceAndComesBack)
{
    Build();
    auto& second = items[1]->Owner();
    // Taken before the move; the showcased object, its placeholder and the restored object are all
    // compared with it.
    const auto world = items[1]->WorldRect();
    std::vector<std::string> events;
    auto showcased = ShowcaseLayer::onObjectShowcased().Connect(
        [&](Runtime::SceneObject& object) { events.push_back("showcased " + object.Name()); });
    auto restored = ShowcaseLayer::onObjectRestored().Connect(
        [&](Runtime::SceneObject& object) { events.push_back("restored " + object.Name()); });

    Send(ShowcaseLayer::MESSAGE_SHOWCASE_OBJECT, {"layer", "tutorial", "tag", "item_second"});
    EXPECT_EQ(second.Parent(), &layer->Owner());
    EXPECT_EQ(items[1]->WorldRect(), world) << "it stays where it was on the screen";
    ASSERT_EQ(layer->placeholders().size(), 1u);
    auto& holder = layer->placeholders()[0]->Owner();
    EXPECT_EQ(holder.Name(), "second Placeholder");
    EXPECT_EQ(holder.Parent(), &list->Owner());
    // The placeholder takes over index 1, so "third" keeps its index of 2 while "second" is away.
    EXPECT_EQ(holder.SiblingIndex(), 1);
    EXPECT_EQ(Runtime::RectTransform::Of(holder)->WorldRect(), world);
    EXPECT_EQ(Runtime::LayoutUtility::GetPreferredHeight(*Runtime::RectTransform::Of(holder)), 80);
    EXPECT_EQ(ShowcaseLayer::allShowcasedObjects().size(), 1u);

    Send(ShowcaseLayer::MESSAGE_RESTORE_OBJECT, {"layer", "tutorial", "tag", "item_second"});
    EXPECT_EQ(second.Parent(), &list->Owner());
    EXPECT_EQ(second.SiblingIndex(), 1);
    EXPECT_EQ(items[1]->WorldRect(), world);
    EXPECT_TRUE(layer->placeholders().empty());
    EXPECT_TRUE(ShowcaseLayer::allShowcasedObjects().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"showcased second", "restored second"}));
}

TEST_F(ShowcaseTest, MessagesForAnotherLayerAreIgnoredAndTwiceIsRefused)
{
    Build();
    Send(ShowcaseLayer::MESSAGE_SHOWCASE_OBJECT, {"tag", "item_first"});
    Send(ShowcaseLayer::MESSAGE_SHOWCASE_OBJECT, {"layer", "shop", "tag", "item_first"});
    // The first message names no layer and moves nothing; the second names "shop", so only that
    // layer takes the object.
    EXPECT_EQ(items[0]->Owner().Parent(), &other->Owner());
    EXPECT_TRUE(layer->placeholders().empty()) << "without a layer, no layer answers";

    // The object is held by the other layer, yet this one refuses it too, as the check covers the
    // objects of all layers.
    layer->ShowcaseObject(&items[0]->Owner());
    EXPECT_TRUE(log.Has(LogType::Error, "[ShowcaseLayer] Could not showcase object \"first\" because it's already "
                                        "being showcased"));
    EXPECT_EQ(items[0]->Owner().Parent(), &other->Owner());

    Send(ShowcaseLayer::MESSAGE_SHOWCASE_OBJECT, {"layer", "tutorial", "tag", "item_none", "index", 2});
    EXPECT_TRUE(log.Has(LogType::Error, "[ShowcaseLayer] Could not find object with tag \"item_none\" at index 2"));
    Send(ShowcaseLayer::MESSAGE_SHOWCASE_OBJECTS, {"layer", "tutorial", "tag", "item_none"});
    EXPECT_TRUE(log.Has(LogType::Error, "[ShowcaseLayer] Could not find any objects with the tag \"item_none\""));
}

TEST_F(ShowcaseTest, RestoreAllWithoutALayerRestoresEveryLayer)
{
    Build();
    Send(ShowcaseLayer::MESSAGE_SHOWCASE_OBJECT, {"layer", "tutorial", "tag", "item_first"});
    Send(ShowcaseLayer::MESSAGE_SHOWCASE_OBJECT, {"layer", "shop", "tag", "item_third"});
    Send(ShowcaseLayer::MESSAGE_RESTORE_ALL_OBJECTS, {});
    EXPECT_EQ(items[0]->Owner().Parent(), &list->Owner());
    EXPECT_EQ(items[2]->Owner().Parent(), &list->Owner());
    Frames(1);
    // A placeholder that was given up can still count as a sibling until the frame ends and push
    // "third" past index 2, hence the frame before this check.
    EXPECT_EQ(items[2]->Owner().SiblingIndex(), 2) << "once the placeholders are gone";
}

TEST_F(ShowcaseTest, RestoringADestroyedObjectStillRemovesItsPlaceholder)
{
    Build();
    layer->ShowcaseObject(&items[0]->Owner());
    // An own pointer, because the layer drops its placeholder below and the test still has to ask
    // whether that one is alive.
    const auto placeholder = layer->placeholders().at(0);
    World().Destroy(items[0]->Owner());
    layer->RestoreAllObjects();
    // The layer's list is empty at once, while the placeholder's own end is checked only after a
    // frame.
    EXPECT_TRUE(layer->placeholders().empty());
    Frames(1);
    EXPECT_FALSE(placeholder->IsAlive());
}

TEST_F(ShowcaseTest, ADeadPlaceholderIsReportedDroppedAndItsObjectStillRestored)
{
    Build();
    layer->ShowcaseObject(&items[0]->Owner());
    std::vector<std::string> restored;
    auto connection = ShowcaseLayer::onObjectRestored().Connect(
        [&](Runtime::SceneObject& object) { restored.push_back(object.Name()); });
    // Takes away the object that marks the way back. The restore must then log the error but still
    // send its event and clear both lists, or the object could never be showcased again.
    World().Destroy(layer->placeholders().at(0)->Owner());
    layer->RestoreObject(&items[0]->Owner());
    EXPECT_TRUE(
        log.Has(LogType::Error,
                "[ShowcaseLayer] Could not restore showcased object because the placeholder has been destroyed"));
    EXPECT_EQ(restored, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(layer->placeholders().empty());
    EXPECT_TRUE(ShowcaseLayer::allShowcasedObjects().empty());
}

TEST_F(ShowcaseTest, DestroyingALayerFreesItsObjectsWhereTheyAre)
{
    Build();
    layer->ShowcaseObject(&items[0]->Owner());
    // Destroying the layer removes only the component. Its scene object stays and is still the
    // item's parent, so its address is kept for the comparison.
    const auto* layerObject = &layer->Owner();
    World().Destroy(*layer);
    Frames(1);
    EXPECT_TRUE(ShowcaseLayer::allShowcasedObjects().empty());
    EXPECT_EQ(items[0]->Owner().Parent(), layerObject) << "not moved back";
    // An object still listed as showcased would be refused here, so the move proves that it was
    // freed.
    other->ShowcaseObject(&items[0]->Owner());
    EXPECT_EQ(items[0]->Owner().Parent(), &other->Owner());
}

TEST_F(ShowcaseTest, TheEmptyGraphicCatchesRaycastsAndBuildsNoMesh)
{
    StartUi();
    const auto area = Rect("touch", *canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    const auto graphic = area->Owner().AddComponent<EmptyGraphic>();
    Frames(1);
    // The frame has dealt with the graphic, so it is no longer dirty, yet its renderer was never
    // asked to rebuild.
    EXPECT_FALSE(graphic->IsDirty());
    EXPECT_EQ(graphic->canvasRenderer().rebuildCount(), 0);
    // The area is stretched over the whole canvas, so (10, 10) lies inside it.
    const auto hits = canvas->Raycast({10, 10});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], graphic);
}

} // namespace
