/*
 * Checks the wrapper that treats plain and rich text labels alike, the decorator that opens links
 * in rich text, and a helper that destroys children. The wrapper finds a bridge by the type of the
 * graphic, and the tests fix which types have one and what happens without it or after the label
 * has died. For links, a scripted pointer runs through real frames and the URLs handed to the
 * device services are compared. Parsing the link text is tested on its own, without a scene.
 */
#include "runtime/device/DeviceServices.h"
#include "runtime/io/Input.h"
#include "runtime/io/InputScript.h"
#include "runtime/ui/RichTextLabel.h"
#include "runtime/ui/Text.h"
#include "vantor/text/LocalizationSystem.h"
#include "vantor/ui/AnyTextLabel.h"
#include "vantor/ui/RichTextHyperlinkDecorator.h"
#include "vantor/ui/SceneObjectUtils.h"
#include "vantor/ui/UiComponentsFixture.h"

namespace
{

using namespace Vantor;

class TextLabelsTest : public VantorTesting::UiComponentsFixture
{};

// Empty on purpose: only the type matters. A type derived from the plain text still finds a
// bridge, while FancyLabel, derived from the rich one, does not.
class ShoutingText : public Runtime::Text
{};
class FancyLabel : public Runtime::RichTextLabel
{};

TEST_F(TextLabelsTest, BridgesReadAndWriteEachKindOfLabel)
{
    StartUi();
    const auto plain = Rect("plain", *canvasObject)->Owner().AddComponent<ShoutingText>();
    const auto rich = Rect("rich", *canvasObject)->Owner().AddComponent<Runtime::RichTextLabel>();

    auto plainLabel = AnyTextLabel::TryGetAnyTextLabel(plain->Owner());
    ASSERT_TRUE(plainLabel) << "a type derived from the plain text uses its bridge";
    plainLabel->SetText("Hello");
    plainLabel->SetFontSize(12.9f);
    EXPECT_EQ(plain->text(), "Hello");
    // The plain text keeps whole sizes, so 12.9 is cut to 12 and not rounded to 13; the rich label
    // below keeps the fraction.
    EXPECT_EQ(plain->fontSize(), 12);
    EXPECT_EQ(plainLabel->fontSize(), 12.0f);

    AnyTextLabel richLabel{Runtime::Ref<Runtime::Graphic>(rich)};
    richLabel.SetFontSize(12.9f);
    EXPECT_EQ(richLabel.fontSize(), 12.9f);
    richLabel.SetTextIfNotNull("<b>rich</b>");
    EXPECT_EQ(richLabel.text(), "<b>rich</b>");
}

TEST_F(TextLabelsTest, ADerivedRichLabelFindsNoBridge)
{
    StartUi();
    const auto fancy = Rect("fancy", *canvasObject)->Owner().AddComponent<FancyLabel>();
    EXPECT_FALSE(AnyTextLabel::TryGetAnyTextLabel(fancy->Owner()));
    // Wrapping a graphic without a bridge succeeds; the error comes with the first use.
    // TryGetAnyTextLabel reports the same case beforehand by returning nothing.
    AnyTextLabel label{Runtime::Ref<Runtime::Graphic>(fancy)};
    // Caught by hand because the message is compared too, and it must name the actual type.
    try
    {
        label.SetText("x");
        FAIL() << "no bridge";
    }
    catch (const Base::ArgumentError& error)
    {
        EXPECT_STREQ(error.what(), "Unable to IAnyTextLabel bridge for type FancyLabel");
    }
    EXPECT_FALSE(AnyTextLabel::TryGetAnyTextLabel(*canvasObject)) << "no graphic at all";
}

TEST_F(TextLabelsTest, AnAbsentLabelReadsNoneAndItsIfNotNullFormsSkip)
{
    StartUi();
    const auto text = Rect("plain", *canvasObject)->Owner().AddComponent<Runtime::Text>();
    AnyTextLabel label{Runtime::Ref<Runtime::Graphic>(text)};
    // The test still holds the component's pointer, so the label has to go by whether the object
    // is alive and not by whether the pointer is null.
    World().Destroy(text->Owner());
    EXPECT_FALSE(label);
    EXPECT_EQ(label.text(), std::nullopt);
    label.SetTextIfNotNull("skipped");
    label.LocalizeIfNotNull("key");
    // The plain forms throw on a dead label, while the IfNotNull forms above pass over it
    // silently.
    EXPECT_THROW(label.SetText("x"), Base::InvalidStateError);
    EXPECT_THROW((void)label.fontSize(), Base::InvalidStateError);
    label.Dispose();
    EXPECT_EQ(label.component(), nullptr);
}

TEST_F(TextLabelsTest, LocalizesThroughTheLocalizer)
{
    StartUi();
    Localizer::Lookup lookup;
    // Texts are stored under the hash of their key, and the label is given the key as plain text.
    lookup[HashedString("greeting")] = "Hi there";
    LocalizationSystem::localizer().LoadLanguage("en-US", std::move(lookup));
    const auto text = Rect("plain", *canvasObject)->Owner().AddComponent<Runtime::Text>();
    AnyTextLabel label{Runtime::Ref<Runtime::Graphic>(text)};
    label.LocalizeIfNotNull("greeting");
    EXPECT_EQ(text->text(), "Hi there");
}

TEST(PlatformSpecificUrls, PairsMakeAMapAndAnythingElseNone)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    // The text is split at each bar into keys and URLs in turn. An empty key stands for
    // "fallback", and a repeated key keeps its last URL. One part or three parts, as in "a|b|c",
    // make no pairs, so there is no map.
    const Case cases[] = {
        {"https://plain.example", {}},
        {"|https://a.example", {{"fallback", "https://a.example"}}},
        {"a|b|c", {}},
        {"Android|x|Android|y", {{"Android", "y"}}},
        {"Android|market://x||https://web.example", {{"Android", "market://x"}, {"fallback", "https://web.example"}}},
    };
    for (const auto& c : cases)
    {
        const auto urls = RichTextHyperlinkDecorator::ParsePlatformSpecificURLs(c.text);
        // An empty list in the table means that no map at all is expected, not an empty one.
        if (c.entries.empty())
        {
            EXPECT_FALSE(urls) << c.text;
            continue;
        }
        ASSERT_TRUE(urls) << c.text;
        ASSERT_EQ(urls->size(), c.entries.size()) << c.text;
        for (const auto& [key, value] : c.entries)
            EXPECT_EQ(urls->at(HashedString(key)), value) << c.text;
    }
}

TEST_F(TextLabelsTest, AClickOpensTheLinkUnderThePointer)
{
    StartUi();
    const auto rect = Rect("label", *canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 40}});
    const auto label = rect->Owner().AddComponent<Runtime::RichTextLabel>();
    label->SetFontSize(40);
    // Cells 20 wide: "see " fills 0..80, the plain link 80..180, the paired one from 200.
    label->SetText("see <link=https://plain.example>plain</link> <link=\"|https://fallback.example\">pair</link>");
    const auto decorator = rect->Owner().AddComponent<RichTextHyperlinkDecorator>();
    Frames(1);
    EXPECT_EQ(decorator->label.Get(), label.get());

    // Press and release in turn: on no link, on each link, and a press that is released off the label.
    auto input = Runtime::InputScript::Parse(R"({"frame":2,"pointer":"down","x":10,"y":20}
{"frame":3,"pointer":"up","x":10,"y":20}
{"frame":4,"pointer":"down","x":90,"y":20}
{"frame":5,"pointer":"up","x":90,"y":20}
{"frame":6,"pointer":"down","x":210,"y":20}
{"frame":7,"pointer":"up","x":210,"y":20}
{"frame":8,"pointer":"down","x":90,"y":20}
{"frame":9,"pointer":"up","x":300,"y":500})",
                                             "input");
    // The loop covers the script's frames 2 to 9, following the one that Frames(1) has run.
    for (int frame = 2; frame <= 9; ++frame)
        application->RunFrame(0.25, &input);
    const auto& opened = Runtime::DeviceServices::OpenedURLs();
    // Of four presses two open a link: x = 10 lies in "see ", 90 in the plain link and 210 in the
    // paired one. The last starts on a link but is released at y = 500, far off the label, so it
    // does not count.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://plain.example") << "no web view here, so the platform's viewer";
    EXPECT_EQ(opened[1], "https://fallback.example");
}

TEST_F(TextLabelsTest, TheDecoratorKeepsTheCameraOfACanvasThatIsNoOverlay)
{
    StartUi();
    const auto camera = World().CreateObject("Camera")->AddComponent<Runtime::Camera>();
    // The overlay canvas gets a camera too, so the empty result below comes from its render mode
    // and not from a missing camera.
    canvas->worldCamera = camera;
    const auto overlay = Rect("overlay", *canvasObject)->Owner().AddComponent<RichTextHyperlinkDecorator>();
    Frames(1);
    EXPECT_FALSE(overlay->camera.Get());
    const auto brought = overlay->Owner().GetComponent<Runtime::RichTextLabel>();
    ASSERT_TRUE(brought) << "a decorator brings the label it works on";
    EXPECT_EQ(overlay->label.Get(), brought.get());

    const auto second = World().CreateObject("Second canvas");
    const auto cameraCanvas = second->AddComponent<Runtime::Canvas>([&](Runtime::Canvas& canvas) {
        canvas.renderMode = Runtime::Canvas::RenderMode::ScreenSpaceCamera;
        canvas.worldCamera = camera;
    });
    const auto decorator = Rect("label", *second)->Owner().AddComponent<RichTextHyperlinkDecorator>();
    Frames(1);
    EXPECT_EQ(decorator->camera.Get(), camera.get());
}

TEST_F(TextLabelsTest, DestroyAllChildrenTakesEffectAtTheEndOfTheFrame)
{
    StartUi();
    const auto container = Rect("container", *canvasObject);
    Rect("a", container->Owner());
    Rect("b", container->Owner());
    SceneObjectUtils::DestroyAllChildren(&container->Owner());
    // Null is accepted and does nothing.
    SceneObjectUtils::DestroyAllChildren(nullptr);
    Frames(1);
    // Counts the living, so the check holds whether or not dead children are still listed.
    std::size_t alive = 0;
    for (const auto& child : container->Owner().Children())
        alive += child->IsAlive() ? 1 : 0;
    EXPECT_EQ(alive, 0u);
}

} // namespace
