#include "corvane/core/Context.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Resource.h"
#include "runtime/Application.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

using CorvaneEngine::Context;
using CorvaneEngine::Resource;
using Runtime::PlatformKind;

namespace
{

struct Platform : testing::Test
{
    Testing::TemporaryFolder folder;

    std::unique_ptr<Runtime::Application> Run(PlatformKind platform, std::string language = "English")
    {
        folder.Write("package/app.json", "{}");
        Runtime::ApplicationSettings settings{folder / "package", folder / "home"};
        settings.platform = platform;
        settings.device.systemLanguage = std::move(language);
        return std::make_unique<Runtime::Application>(std::move(settings));
    }
};

} // namespace

TEST_F(Platform, ThePathsFollowThePlatformAndTheLowerCaseApplicationName)
{
    CorvaneEngine::Environment::APPLICATION_NAME = "ZenTha";
    struct Case
    {
        PlatformKind platform;
        std::string data, content, name;
    };
    const std::string package = folder / "package";
    const std::string persistent = folder / "home/files";
    const Case cases[] = {
        {PlatformKind::Android, persistent + "/zentha", "jar:file://" + package + "!/assets", "android"},
        {PlatformKind::IPhone, persistent + "/zentha", package + "/Raw", "ios"},
        {PlatformKind::Windows, package + "/StreamingAssets", package + "/StreamingAssets", "win"},
        {PlatformKind::Editor, package + "/../zentha", package + "/StreamingAssets", "win"},
    };
    for (const auto& [platform, data, content, name] : cases)
    {
        const auto application = Run(platform);
        EXPECT_EQ(Resource::DATA_PATH(), data);
        EXPECT_EQ(Resource::CACHE_DATA_PATH(), data + "/cache");
        EXPECT_EQ(Resource::APPLICATION_CONTENT_PATH(), content);
        EXPECT_EQ(Resource::APPLICATION_PLAT_NAME(), name);
    }
}

TEST_F(Platform, TheLanguageCodeCoversEveryKindOfChineseAndFallsBackToEnglish)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Chinese", "CN"}, {"ChineseSimplified", "CN"}, {"ChineseTraditional", "CN"}, {"French", "FR"},
        {"German", "GE"},  {"Italian", "IT"},           {"Japanese", "JP"},           {"Korean", "KR"},
        {"Russian", "RU"}, {"Spanish", "SP"},           {"Portuguese", "EN"},         {"English", "EN"},
    };
    for (const auto& [language, code] : cases)
        EXPECT_EQ(Context::LanguageCode(language), code) << language;

    const auto application = Run(PlatformKind::Android, "ChineseTraditional");
    EXPECT_EQ(Context::CurrentLanguage(), "CN");
    EXPECT_EQ(Context::GetDeviceModel(), application->Device().model);
    EXPECT_EQ(Context::GetDeviceUniqueIdentifier(), application->Device().uniqueIdentifier);
}
