/*
 * Downloads images from a local HTTP server and checks the sprite handed to each callback. A
 * picture gives a sprite, while a page that is no image and a missing address give null.
 */
#include "vantor/ui/AssetLoaderUIExtensions.h"
#include "vantor/ui/ImagesFixture.h"
#include "vantor/ui/UITools.h"

namespace
{

using namespace Vantor;
using Runtime::LogType;
using VantorTesting::Png;

class DownloadSpriteTest : public VantorTesting::ImagesFixture
{};

TEST_F(DownloadSpriteTest, DownloadSpriteFetchesAnImageOverHttp)
{
    StartSystems();
    Testing::HttpTestServer server;
    server.Serve("/gem.png", Testing::HttpTestServer::Reply::Text(Png(16, 16)));
    server.Serve("/page", Testing::HttpTestServer::Reply::Text("<html>no image</html>"));
    std::vector<std::shared_ptr<Runtime::Sprite>> answers;
    const auto keep = [&](std::shared_ptr<Runtime::Sprite> sprite) { answers.push_back(std::move(sprite)); };
    UITools::DownloadSprite(server.Url("/gem.png"), keep);
    UITools::DownloadSprite(server.Url("/page"), keep);
    UITools::DownloadSprite(server.Url("/missing.png"), keep);
    RunUntil([&] { return answers.size() == 3; });
    // The three answers may come in any order, so the sprites are counted instead of looked up by
    // index.
    int sprites = 0;
    for (const auto& sprite : answers)
        if (sprite)
        {
            ++sprites;
            EXPECT_EQ(sprite->rect().width, 16);
        }
    EXPECT_EQ(sprites, 1);
    // The HTML page is fetched without trouble and yields no sprite, but it logs no error.
    EXPECT_EQ(log.Lines(LogType::Error).size(), 1u) << "the missing image's error text";
}

} // namespace
