/*
 * These tests lay out labels, texts and sprites under the fixture's root canvas and check what
 * they report: which link lies under a point, how many vertices a text draws, and the rect, pivot
 * and size of a sprite. Positions are in screen pixels, or in world units when the canvas is in
 * world space. Sprites are reached through an atlas parsed from JSON or made straight from a
 * texture, and bad data must throw in both cases. The last test builds the same kind of tree from
 * a scene file and repeats the layout arithmetic on a scaled canvas.
 */
#include "runtime/assets/MediaAssets.h"
#include "runtime/ui/RichTextLabel.h"
#include "runtime/ui/Sprite.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiFixture.h"

namespace
{

class TextAndSpriteTest : public Testing::UiFixture
{};

TEST_F(TextAndSpriteTest, ALinkIsFoundUnderTheCellsOfItsCharacters)
{
    // 200 wide at font size 40: ten cells of 20 a line, lines 40 high from the top at y = 500.
    const auto rect = Rect("label", *canvasObject, {{0, 0}, {0, 0}, {0, 0}, {100, 300}, {200, 200}});
    const auto label = rect->Owner().AddComponent<Runtime::RichTextLabel>();
    label->SetFontSize(40);
    // Tags take no cells. The ten cells of the first line hold "Read the t", so the link's word
    // breaks after its first letter, "erms" fills x = 100 to 180 on the second line, and the
    // newline starts a third.
    label->SetText("<b>Read</b> the <link=\"terms|https://a.example/t\">terms</link>\nand <link=faq>FAQ</link>");
    EXPECT_EQ(label->GetParsedText(), "Read the terms\nand FAQ");

    struct Case
    {
        glm::vec2 point;
        const char* id;
    };
    const Case cases[] = {
        {{105, 495}, nullptr},                     // "R"
        {{285, 495}, "terms|https://a.example/t"}, // "t" of terms, the tenth cell
        {{105, 455}, "terms|https://a.example/t"}, // "e", wrapped onto the second line
        {{185, 455}, nullptr},                     // past the end of that line
        {{185, 415}, "faq"},                       // "F" on the third line
        {{95, 495}, nullptr},                      // left of the label
    };
    for (const auto& c : cases)
    {
        // No camera is passed, so the point is used as a screen position. The id must come back
        // whole, including the part after the bar.
        const auto link = label->FindIntersectingLink(c.point, nullptr);
        if (!c.id)
            EXPECT_FALSE(link) << c.point.x << "," << c.point.y;
        else
        {
            ASSERT_TRUE(link) << c.point.x << "," << c.point.y;
            EXPECT_EQ(link->id, c.id);
        }
    }
    // The same point is used from here on, so only the canvas mode and the camera decide the
    // outcome.
    ASSERT_TRUE(label->FindIntersectingLink({185, 415}, nullptr));
    EXPECT_EQ(label->FindIntersectingLink({185, 415}, nullptr)->text, "FAQ");

    canvas->renderMode = Runtime::Canvas::RenderMode::WorldSpace;
    EXPECT_FALSE(label->FindIntersectingLink({185, 415}, nullptr)) << "a world-space canvas needs its camera";
    // An orthographic camera 10 in front of the canvas whose view is the screen, one world unit a pixel.
    const auto eye = application->GetWorld().CreateObject("Camera");
    // An orthographic size of 960 is half the view's height, so a camera centred at (540, 960)
    // sees 1080 × 1920 units. The point (185, 415) then falls on the same letter as before.
    eye->SetPosition({540, 960, -10});
    const auto camera = eye->AddComponent<Runtime::Camera>([](Runtime::Camera& camera) {
        camera.orthographic = true;
        camera.orthographicSize = 960;
    });
    const auto throughCamera = label->FindIntersectingLink({185, 415}, camera.get());
    ASSERT_TRUE(throughCamera);
    EXPECT_EQ(throughCamera->id, "faq");
    canvas->worldCamera = camera;
    EXPECT_TRUE(label->FindIntersectingLink({185, 415}, nullptr)) << "the canvas's own camera";
}

TEST_F(TextAndSpriteTest, TextMeshesCountTheirVisibleCharacters)
{
    const auto rect = Rect("text", *canvasObject, {});
    const auto text = rect->Owner().AddComponent<Runtime::Text>();
    // The last two bytes are one character in UTF-8. With the space drawing nothing, three visible
    // characters at four vertices each make 12.
    text->SetText("a b\xc3\xa9");
    application->RunFrame(0.1);
    EXPECT_EQ(text->canvasRenderer().vertexCount(), 12);
}

TEST_F(TextAndSpriteTest, AnAtlasFileGivesItsSpritesByName)
{
    const auto asset = Runtime::AssetKinds::Make(
        "ui/ui_atlas.spriteatlas",
        R"({"width":256,"height":128,"pixelsPerUnit":50,"sprites":[{"name":"coin","rect":[0,0,64,64]},)"
        R"({"name":"gem","rect":[64,0,32,64],"pivot":[0,1]}]})");
    // Make returns the general asset type, so the cast also checks that the file's extension chose
    // the atlas class.
    const auto atlas = std::dynamic_pointer_cast<Runtime::SpriteAtlas>(asset);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Name(), "ui_atlas");
    EXPECT_EQ(atlas->spriteCount(), 2u);
    const auto gem = atlas->GetSprite("gem");
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->rect(), (Runtime::UiRect{64, 0, 32, 64}));
    EXPECT_EQ(gem->pivot(), glm::vec2(0, 1));
    // Size is in world units, the rect divided by the atlas's 50 pixels per unit: 32 / 50 = 0.64
    // and 64 / 50 = 1.28.
    EXPECT_EQ(gem->Size(), glm::vec2(0.64f, 1.28f));
    // Sprite names are matched with their case.
    EXPECT_FALSE(atlas->GetSprite("Gem"));

    // In turn: a root that is not an object, a rect that ends at 15 in an atlas of 10, a sprite
    // without a name, and a rect with two numbers in place of four.
    for (const auto* bad : {"[]", R"({"width":10,"height":10,"sprites":[{"name":"x","rect":[5,5,10,10]}]})",
                            R"({"sprites":[{"rect":[0,0,1,1]}]})", R"({"sprites":[{"name":"x","rect":[0,0]}]})"})
        EXPECT_THROW(Runtime::SpriteAtlas::FromJson("bad", bad), Base::FormatError) << bad;
}

TEST_F(TextAndSpriteTest, ASpriteCoversAnAreaInsideItsTexture)
{
    // The smallest PNG: a 1 × 1 image; its header alone gives the size.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x02\0\0\0\x03\x08\x06\0\0\0\x9d\x74\x66\x1a", 33);
    // The data contains NUL bytes, so the string above is built with its length of 33. Without it
    // the text would end at the first NUL.
    const auto texture = std::make_shared<Runtime::Texture>("icon", png);
    const auto sprite =
        Runtime::Sprite::Create(texture, {0, 0, 2, 3}, {0.5f, 0.5f}, 100, 0, Runtime::Sprite::MeshType::FullRect);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->Name(), "icon");
    // The rect that was accepted above is moved one pixel to the right and leaves the texture. The
    // next call keeps the rect but passes 0 where the first passed 100.
    EXPECT_THROW(Runtime::Sprite::Create(texture, {1, 0, 2, 3}, {0.5f, 0.5f}), Base::ArgumentError);
    EXPECT_THROW(Runtime::Sprite::Create(texture, {0, 0, 2, 3}, {0.5f, 0.5f}, 0), Base::ArgumentError);
}

TEST_F(TextAndSpriteTest, SceneDataPlacesRectsAndSetsTexts)
{
    folder.Write("package/scenes/UI.json", R"({"objects":[{"name":"Screen",
        "components":[{"class":"Canvas","scaleFactor":2}],
        "children":[{"name":"Title","components":[
            {"class":"RectTransform","anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"sizeDelta":[-40,100],
             "anchoredPosition":[0,-10]},
            {"class":"Text","text":"Welcome","fontSize":32,"raycastTarget":false}]}]}]})");
    application->LoadScene("UI");
    const auto* title = application->GetWorld().Find("Screen/Title");
    ASSERT_TRUE(title);
    const auto* rect = Runtime::RectTransform::Of(*title);
    ASSERT_TRUE(rect);
    // At scale 2 the canvas is 540 × 960 units. The title is 540 - 40 = 500 wide and 100 high,
    // with its top 10 below the canvas's top, so it starts at (20, 850). Doubling gives {40, 1700,
    // 1000, 200}.
    EXPECT_EQ(rect->WorldRect(), (Runtime::UiRect{40, 1700, 1000, 200})) << "in the canvas's units, twice the pixels";
    const auto text = title->GetComponent<Runtime::Text>();
    EXPECT_EQ(text->text(), "Welcome");
    EXPECT_EQ(text->fontSize(), 32);
    EXPECT_FALSE(text->raycastTarget);
}

} // namespace
