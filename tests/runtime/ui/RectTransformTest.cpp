/*
 * Checks how rectangles under a canvas get their place and size, and what builds on them:
 * raycasts, rebuilt graphics, layout sizes and scrolling. Tests place objects under the fixture's
 * canvas, change anchors, scale or parent, and read the result as a local rectangle around the
 * pivot or as a world rectangle on the screen. A changed placement shows in the next read without
 * a frame; frames are run only for rebuilding graphics and for scroll movement.
 */
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/UiFixture.h"

namespace
{

using Runtime::UiRect;

class RectTransformTest : public Testing::UiFixture
{};

TEST_F(RectTransformTest, ARootCanvasCoversTheScreenInItsScaledUnits)
{
    EXPECT_EQ(Runtime::RectTransform::Of(*canvasObject)->WorldRect(), (UiRect{0, 0, 1080, 1920}));
    canvas->scaleFactor = 2;
    // The factor is a plain field, so Refresh follows to carry it into the rectangle. At 2, the
    // 1080 by 1920 screen measures 540 by 960 units, while the world rectangle stays as it was.
    canvas->Refresh();
    EXPECT_EQ(Runtime::RectTransform::Of(*canvasObject)->rect(), (UiRect{0, 0, 540, 960}));
    EXPECT_EQ(Runtime::RectTransform::Of(*canvasObject)->WorldRect(), (UiRect{0, 0, 1080, 1920}));
}

TEST_F(RectTransformTest, AnchorsPivotPositionAndSizeDeltaPlaceTheRect)
{
    struct Case
    {
        const char* what;
        // In order: lower anchor, upper anchor, pivot, anchored position and size delta.
        Placement placement;
        // Measured from the rectangle's own pivot, so a centred pivot gives negative x and y.
        UiRect local;
        UiRect world;
    };
    // The size is the anchors' span of the parent plus the size delta, and the pivot lies at the
    // anchors plus the anchored position. For the stretched case, 1080 - 20 gives a width of 1060,
    // half of it puts the local x at -530, and from the centre at 540 the world x is 10. For the
    // corner case, 1080 - 5 - 200 gives 875.
    const Case cases[] = {
        {"centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
         {-50, -25, 100, 50},
         {490, 935, 100, 50}},
        {"stretched less 10 a side",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
         {-530, -950, 1060, 1900},
         {10, 10, 1060, 1900}},
        {"top right corner, pivot there",
         {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {200, 100}},
         {-200, -100, 200, 100},
         {875, 1815, 200, 100}},
        {"bottom strip", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 60}}, {-540, 0, 1080, 60}, {0, 30, 1080, 60}},
    };
    for (const auto& c : cases)
    {
        const auto rect = Rect(c.what, *canvasObject, c.placement);
        EXPECT_EQ(rect->rect(), c.local) << c.what;
        EXPECT_EQ(rect->WorldRect(), c.world) << c.what;
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSizeAndScale)
{
    const auto panel = Rect("panel", *canvasObject, {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300}});
    // Anchored to both corners with no size delta, so it takes exactly the panel's rectangle.
    const auto child = Rect("child", panel->Owner(), {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}});
    EXPECT_EQ(child->WorldRect(), (UiRect{100, 200, 400, 300}));
    panel->SetSizeDelta({800, 300});
    panel->Owner().GetTransform().localScale = {0.5f, 0.5f, 1};
    // The panel is now 800 by 300 at half scale, hence 400 by 150. Its pivot is its lower left
    // corner, so the scaling leaves that corner in place.
    EXPECT_EQ(child->WorldRect(), (UiRect{100, 200, 400, 150}));

    // Placed before it is on its object, as scene data and configuring code do.
    const auto configured = application->GetWorld().CreateObject("configured", &child->Owner());
    const auto rect = configured->AddComponent<Runtime::RectTransform>([](Runtime::RectTransform& rect) {
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({10, 10});
    });
    // The panel's half scale reaches down through the child, so 10 units cover 5.
    EXPECT_EQ(rect->WorldRect(), (UiRect{100, 200, 5, 5}));
}

TEST_F(RectTransformTest, MovingUnderAnotherParentCanKeepTheWorldPlace)
{
    const auto left = Rect("left", *canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 500}});
    const auto right = Rect("right", *canvasObject, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {500, 500}});
    right->Owner().GetTransform().localScale = {2, 2, 1};
    const auto item = Rect("item", left->Owner(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 50}});
    // The left parent's centre is at 250, so the item's world x is 250 + 10 - 25 = 235 and its y
    // is 245.
    const auto before = item->WorldRect();
    // To stay in place under a parent of twice the scale, the item has to take on a new anchored
    // position and half its former local scale.
    item->SetParent(&right->Owner(), true);
    EXPECT_EQ(item->Owner().Parent(), &right->Owner());
    const auto after = item->WorldRect();
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    EXPECT_NEAR(after.width, before.width, 1e-3) << "the scale is kept too";

    const auto anchored = item->anchoredPosition();
    item->SetParent(&left->Owner(), false);
    EXPECT_EQ(item->anchoredPosition(), anchored) << "without keeping, the placement holds in the new parent";
    // The halved local scale stays with the item on its way back. Its 50 units now cover 25, so
    // its left edge lies 12.5 before its pivot.
    EXPECT_NEAR(item->WorldRect().x, 250 + anchored.x - 12.5f, 1e-3);
}

TEST_F(RectTransformTest, SiblingIndexMovesAmongTheChildren)
{
    const auto a = Rect("a", *canvasObject, {});
    const auto b = Rect("b", *canvasObject, {});
    const auto c = Rect("c", *canvasObject, {});
    // Moves it to the front of the list and the others one up: c, a, b.
    c->Owner().SetSiblingIndex(0);
    EXPECT_EQ(c->Owner().SiblingIndex(), 0);
    EXPECT_EQ(a->Owner().SiblingIndex(), 1);
    // An index past the end means the last place, here 2 of three children.
    a->Owner().SetSiblingIndex(99);
    EXPECT_EQ(a->Owner().SiblingIndex(), 2);
    // The canvas object has no parent, so there are no children of a parent to move it among.
    EXPECT_THROW(canvasObject->SetSiblingIndex(0), Base::NotSupportedError);
}

TEST_F(RectTransformTest, TheCanvasRaycastsItsTargetsFrontFirstAndRebuildsChangedGraphics)
{
    const auto back = Rect("back", *canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    const auto front = Rect("front", *canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    const auto backImage = back->Owner().AddComponent<Runtime::Image>();
    const auto frontImage = front->Owner().AddComponent<Runtime::Image>();
    // The point lies in both images. The later sibling counts as the one in front, so it comes
    // first.
    auto hits = canvas->Raycast({50, 50});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], frontImage);
    // Takes the image out of the next raycast without a frame in between.
    frontImage->raycastTarget = false;
    hits = canvas->Raycast({50, 50});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], backImage);

    // A new graphic starts out dirty and stays so until a frame rebuilds it; its four vertices are
    // one rectangle's corners.
    EXPECT_TRUE(backImage->IsDirty());
    application->RunFrame(0.1);
    EXPECT_FALSE(backImage->IsDirty());
    EXPECT_EQ(backImage->canvasRenderer().vertexCount(), 4);
    EXPECT_EQ(backImage->canvasRenderer().rebuildCount(), 1);
    application->RunFrame(0.1);
    EXPECT_EQ(backImage->canvasRenderer().rebuildCount(), 1) << "nothing changed";
}

TEST_F(RectTransformTest, LayoutSizesComeFromTheEnabledElementsByPriority)
{
    const auto rect = Rect("item", *canvasObject, {});
    // Without an element the size is 0 and not an error.
    EXPECT_EQ(Runtime::LayoutUtility::GetMinWidth(*rect), 0);
    const auto low = rect->Owner().AddComponent<Runtime::LayoutElement>();
    low->SetMinWidth(50);
    low->SetPreferredWidth(30);
    low->SetFlexibleHeight(2);
    const auto high = rect->Owner().AddComponent<Runtime::LayoutElement>();
    high->SetLayoutPriority(2);
    high->SetPreferredWidth(80);
    EXPECT_EQ(Runtime::LayoutUtility::GetMinWidth(*rect), 50) << "the high element has no opinion";
    // Both elements give a preferred width, and the higher priority wins with 80 over 30. The
    // flexible height is set only on the lower one and so comes from there.
    EXPECT_EQ(Runtime::LayoutUtility::GetPreferredWidth(*rect), 80);
    EXPECT_EQ(Runtime::LayoutUtility::GetFlexibleHeight(*rect), 2);
    high->SetPreferredWidth(20);
    EXPECT_EQ(Runtime::LayoutUtility::GetPreferredWidth(*rect), 50) << "never below the minimum";
    high->SetEnabled(false);
    // With the higher element disabled, the lower one's 30 counts again and is raised to its
    // minimum of 50.
    EXPECT_EQ(Runtime::LayoutUtility::GetPreferredWidth(*rect), 50);
}

TEST_F(RectTransformTest, NormalizedPositionsMoveTheContentBetweenItsEnds)
{
    const auto view = Rect("view", *canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 200}});
    // Content of 900 in a view of 300 leaves 600 to travel. Anchors and pivot are at the top left,
    // so an anchored x of 0 shows the left end and -600 the right one.
    const auto content = Rect("content", view->Owner(), {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {900, 200}});
    const auto scroll = view->Owner().AddComponent<Runtime::ScrollRect>();
    scroll->content = content;
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -600);
    // Half of the 600, to the left: -300.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -300);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0) << "content no taller than the view";

    // A positive velocity carries the content to the right, from -300 towards 0. Only the
    // direction is checked, not the distance.
    scroll->velocity = {100, 0};
    application->RunFrame(0.1);
    EXPECT_GT(content->anchoredPosition().x, -300) << "a fling moves the content";
    // Without this the next frame could carry the content further; after it the position must hold
    // exactly.
    scroll->StopMovement();
    const auto stopped = content->anchoredPosition();
    application->RunFrame(0.1);
    EXPECT_EQ(content->anchoredPosition(), stopped);
}

} // namespace
