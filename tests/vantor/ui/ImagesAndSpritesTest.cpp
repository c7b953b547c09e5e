/*
 * Tests images that load sprites from asset bundles, and the references that keep those assets
 * loaded. Each image has its own referencer id, which is listed at an asset while the image holds
 * it. The tests start a load, run until the callback has come, then look at the sprite shown and
 * at the asset's list of referencers. The last two tests load sprites by id or address, without an
 * image.
 */
#include "vantor/ui/AssetLoaderUIExtensions.h"
#include "vantor/ui/ImagesFixture.h"
#include "vantor/ui/UITools.h"

namespace
{

using namespace Vantor;
using Runtime::LogType;
using VantorTesting::Png;

class ImagesAndSpritesTest : public VantorTesting::ImagesFixture
{};

TEST_F(ImagesAndSpritesTest, AnImageShowsItsLatestRequestAndHoldsWhatItShowed)
{
    StartSystems();
    const auto image = MakeImage();
    // A GUID in text form: 32 hex digits and four hyphens.
    EXPECT_EQ(image->assetReferencer().ToString().size(), 36u);
    std::vector<std::shared_ptr<Runtime::Sprite>> changes;
    auto connection = image->onSpriteChanged().Connect(
        [&](AssetBundledImage&, std::shared_ptr<Runtime::Sprite> sprite) { changes.push_back(sprite); });

    bool first = false;
    image->LoadImage("icons", "gem", "", [&](auto sprite) { first = sprite != nullptr; });
    RunUntil([&] { return first; });
    ASSERT_EQ(changes.size(), 1u);

    // The star needs loading, the gem is loaded and answers at once: the answers come in reverse order.
    bool starAnswered = false;
    image->LoadImage("icons", "star", "", [&](auto sprite) { starAnswered = sprite != nullptr; });
    image->LoadImage("icons", "gem", "", [](auto) {});
    // The star's callback still runs with its sprite, but as a later request has been made the
    // image does not change to it.
    RunUntil([&] { return starAnswered; });
    ASSERT_EQ(changes.size(), 2u) << "only the latest request shows";
    // The gem is 4 wide, so this is the gem and not the star.
    EXPECT_EQ(changes[1]->rect().width, 4);
    EXPECT_EQ(image->image->sprite(), changes[1]);
    EXPECT_EQ(image->referencedAssets().size(), 2u) << "the older answer's asset stays held";
    const auto referencer = image->assetReferencer().ToString();
    EXPECT_TRUE(Referencers("icons", "gem").contains(referencer));
    EXPECT_TRUE(Referencers("icons", "star").contains(referencer));

    // Showing nothing lets go of both assets, including the star that was never shown.
    image->ReplaceImage(nullptr);
    EXPECT_TRUE(image->referencedAssets().empty());
    EXPECT_FALSE(Referencers("icons", "gem").contains(referencer));
    EXPECT_FALSE(Referencers("icons", "star").contains(referencer));
}

TEST_F(ImagesAndSpritesTest, AnAtlasSpriteLoadsAndDestructionReleasesIt)
{
    StartSystems();
    const auto image = MakeImage();
    std::shared_ptr<Runtime::Sprite> shown;
    bool answered = false;
    image->LoadImageFromAtlas("icons", "ui_atlas", "coin", [&](auto sprite) {
        answered = true;
        shown = sprite;
    });
    RunUntil([&] { return answered; });
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Name(), "coin");
    // Kept as text, because the image is gone by the time the list is checked again. The reference
    // is held on the atlas, not on the single sprite.
    const auto referencer = image->assetReferencer().ToString();
    EXPECT_TRUE(Referencers("icons", "ui_atlas").contains(referencer));
    World().Destroy(image->Owner());
    // The destruction gets a frame to run through before the references are checked.
    Frames(1);
    EXPECT_FALSE(Referencers("icons", "ui_atlas").contains(referencer));
}

TEST_F(ImagesAndSpritesTest, AnAtlasWithoutTheSpriteIsHeldUntilTheNextReplacementOrTheDestruction)
{
    StartSystems();
    for (const bool replaced : {true, false})
    {
        const auto image = MakeImage();
        std::shared_ptr<Runtime::Sprite> shown;
        bool answered = false;
        image->LoadImageFromAtlas("icons", "ui_atlas", "no such sprite", [&](auto sprite) {
            answered = true;
            shown = sprite;
        });
        RunUntil([&] { return answered; });
        EXPECT_FALSE(shown);
        const auto referencer = image->assetReferencer().ToString();
        // The atlas itself did load, so it is held although no sprite came out of it. Both ways of
        // letting go are tried, each with a new image.
        EXPECT_TRUE(Referencers("icons", "ui_atlas").contains(referencer));
        if (replaced)
            image->ReplaceImage(nullptr);
        else
        {
            World().Destroy(image->Owner());
            Frames(1);
        }
        EXPECT_FALSE(Referencers("icons", "ui_atlas").contains(referencer)) << (replaced ? "replaced" : "destroyed");
    }
}

TEST_F(ImagesAndSpritesTest, AnAnswerForADestroyedImageIsReleasedAtOnce)
{
    StartSystems();
    const auto image = MakeImage();
    const auto referencer = image->assetReferencer().ToString();
    bool answered = false;
    image->LoadImage("icons", "gem", "", [&](auto) { answered = true; });
    // Destroyed while the load is still under way. The callback is called all the same, and the
    // answer must not leave a reference under an id that nobody would release.
    World().Destroy(image->Owner());
    RunUntil([&] { return answered; });
    EXPECT_FALSE(Referencers("icons", "gem").contains(referencer));
}

TEST_F(ImagesAndSpritesTest, SpriteIdsNameAtlasSpritesOrWholeAssets)
{
    StartSystems();
    // The form is sprite name, "@", atlas name. An id without "@" names a whole asset.
    const auto coin = AssetLoaderUIExtensions::LoadSprite(*loaderSystem, "coin@ui_atlas");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->rect().width, 32);
    const auto gem = AssetLoaderUIExtensions::LoadSprite(*loaderSystem, "icons/gem");
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->rect(), (Runtime::UiRect{0, 0, 4, 2}));
    EXPECT_EQ(gem->pivot(), glm::vec2(0.5f));
    EXPECT_EQ(gem->pixelsPerUnit(), 100);
    EXPECT_EQ(gem->meshType(), Runtime::Sprite::MeshType::FullRect);
    // Two "@" don't fit that form, so the whole text is taken as an asset's name.
    EXPECT_FALSE(AssetLoaderUIExtensions::LoadSprite(*loaderSystem, "a@b@c")) << "loaded whole, and there is none";
    // Here the atlas is found, but it has no sprite of that name.
    EXPECT_FALSE(AssetLoaderUIExtensions::LoadSprite(*loaderSystem, "moon@ui_atlas"));
}

TEST_F(ImagesAndSpritesTest, DownloadSpriteLoadsAssetsAndRefusesWhatLeavesTheResources)
{
    StartSystems();
    std::vector<std::shared_ptr<Runtime::Sprite>> answers;
    const auto keep = [&](std::shared_ptr<Runtime::Sprite> sprite) { answers.push_back(std::move(sprite)); };
    // The scheme is matched without regard to case.
    UITools::DownloadSprite("ASSET://icons/gem", keep);
    RunUntil([&] { return answers.size() == 1; });
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->rect().width, 4);

    folder.Write("secret.png", Png());
    for (const auto* refused : {"asset://../secret", "asset:///etc/hostname", "file:///etc/hostname",
                                "jar:file:///data/app.apk!/assets/x.png", "ftp://example.com/a.png"})
    {
        // Answers and log are emptied for each address, so that each must give its own null answer
        // and its own single error.
        answers.clear();
        log.Clear();
        UITools::DownloadSprite(refused, keep);
        // No frames are run in between: the callback has to be called before DownloadSprite
        // returns.
        ASSERT_EQ(answers.size(), 1u) << refused << ": refused at once";
        EXPECT_FALSE(answers[0]) << refused;
        EXPECT_EQ(log.Lines(LogType::Error).size(), 1u) << refused;
    }
}

} // namespace
