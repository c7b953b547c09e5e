/*
 * Checks that asking for a texture by URL ends in one answer: an image for a packaged picture, an
 * empty pointer for a failed load. The fixture writes a good and an undecodable picture into a
 * temporary package, starts an application over it and registers the resource manager on a facade.
 * Load then sends the request and runs frames until the callback has answered.
 */
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "game/helpers/ExpressionHelper.h"
#include "game/managers/GameManagers.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "support/Paths.h"
#include "uikit/NTexture.h"

#include <gtest/gtest.h>

namespace
{

// One pixel.
const std::string png("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
                      "\x01\x08\x04\x00\x00\x00\xb5\x1c\x0c\x02\x00\x00\x00\x0b\x49\x44\x41\x54\x78\xda\x63\x64\x60"
                      "\x00\x00\x00\x06\x00\x02\x30\x81\xd0\x2f\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                      67);

class TextureFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Initialize;
    using Facade::RegisterManager;
};

struct StreamingTexture : testing::Test
{
    // Members are destroyed in reverse order, so the folder outlives the application that was
    // given paths inside it.
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<TextureFacade> facade = std::make_shared<TextureFacade>();

    StreamingTexture()
    {
        Runtime::Log::SetEcho(false);
        folder.Write("package/assets/agentres/extract/extract_bg.png", png);
        folder.Write("package/assets/agentres/broken.png", "not an image");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        application->GetWorld().CreateObject(CorvaneEngine::Constant::FACADE_GONAME);
        facade->Initialize();
        facade->RegisterManager<Game::GameResourceManager>(CorvaneEngine::Constant::RESOURCE_MANAGER);
    }
    ~StreamingTexture() override
    {
        // The destructor body runs before any member is destroyed, so the static facade state is
        // cleared while the application and the facade object still exist.
        CorvaneEngine::Facade::DestroyInstance();
        CorvaneEngine::Facade::SimpleFacadeController::Destroy();
    }

    // The answer of the host form, after the frames that it takes.
    std::optional<std::shared_ptr<UiKit::NTexture>> Load(const std::string& url)
    {
        // The two layers mean different things: an empty optional says that no callback came,
        // while a null pointer inside it says that the load finished and failed.
        std::optional<std::shared_ptr<UiKit::NTexture>> answer;
        Game::ExpressionHelper::GetAssetsUiTextureByUrl(url, [&](const auto& texture) { answer = texture; });
        // The loop stops at the first answer and gives up after five frames, so a lost callback
        // shows as a failed assertion and not as a hang.
        for (int frame = 0; frame < 5 && !answer; ++frame)
            application->RunFrame(0.1);
        return answer;
    }
};

} // namespace

TEST_F(StreamingTexture, LoadsAPackagedImageThroughTheJarAddressAndAnswersNoneForEveryFailure)
{
    const auto texture = Load("agentres/extract/extract_bg.png");
    ASSERT_TRUE(texture);
    ASSERT_TRUE(*texture);
    EXPECT_EQ((*texture)->width(), 1);
    EXPECT_EQ((*texture)->height(), 1);

    for (const char* failing : {"agentres/missing.png", "agentres/broken.png", ""})
    {
        // The first check demands that a failure is reported at all, and it also guards the
        // dereference in the second.
        const auto answer = Load(failing);
        ASSERT_TRUE(answer) << failing;
        EXPECT_FALSE(*answer) << failing;
    }
}
