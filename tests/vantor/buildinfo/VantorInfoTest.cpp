/*
 * Checks version parsing and formatting, and what VantorInfo reports about a running application
 * and its packaged asset. The version tests call plain functions, while the VantorInfo ones need
 * Start first, since the answers come from the running application and its package.
 */
#include "vantor/buildinfo/VantorInfo.h"

#include "vantor/assets/SystemFixture.h"
#include "vantor/buildinfo/VersionExtensions.h"

namespace
{

using namespace Vantor;

TEST(VersionExtensions, ParsesShortVersionsAndWritesTheFieldsAsked)
{
    // Fields missing from the text are written as zeros up to the count asked for, so "3" with a
    // count of 3 gives 3.0.0.
    EXPECT_EQ(VersionExtensions::ToStringSafe(VersionExtensions::Parse("3"), 3), "3.0.0");
    EXPECT_EQ(VersionExtensions::ToStringSafe(VersionExtensions::Parse("3.1"), 3), "3.1.0");
    EXPECT_EQ(VersionExtensions::ToStringSafe(Version::ParseStrict("1.2"), 4), "1.2.0.0");
    EXPECT_EQ(VersionExtensions::ToStringSafe(Version::ParseStrict("2.0.7.19"), 2), "2.0");
    EXPECT_EQ(VersionExtensions::ToStringSafe(Version::ParseStrict("2.0.7.19"), 0), "");
    EXPECT_THROW(VersionExtensions::Parse(""), Base::ArgumentError);
    EXPECT_THROW(VersionExtensions::Parse("1.x"), Base::FormatError);
    // A lone number is refused here, although VersionExtensions::Parse accepts it above.
    EXPECT_THROW(Version::ParseStrict("3"), Base::FormatError);
    // The missing build counts as 0, so it becomes 1.
    EXPECT_EQ(VersionExtensions::IncrementBuild(Version::ParseStrict("1.2")), (Version{1, 2, 1, 0}));
    EXPECT_EQ(VersionExtensions::IncrementMinor(Version::ParseStrict("1.2.3.4")), (Version{1, 3, 0, 0}));
}

class VantorInfoTest : public VantorTesting::SystemFixture
{};

TEST_F(VantorInfoTest, CutsTheApplicationVersionToThreeFields)
{
    Runtime::ApplicationSettings settings;
    settings.version = "2.0.7.19";
    Start(settings);
    EXPECT_EQ(VantorInfo::gameVersion(), "2.0.7");
    EXPECT_EQ(VantorInfo::GetCurrentPlatform(true), Platform::android);
}

TEST_F(VantorInfoTest, ReadsTheVersionAgainUntilItParses)
{
    Runtime::ApplicationSettings settings;
    settings.version = "3";
    Start(settings);
    EXPECT_THROW(VantorInfo::gameVersion(), Base::FormatError);
    // The second call throws as well: a failed parse leaves no value behind to be returned later.
    EXPECT_THROW(VantorInfo::gameVersion(), Base::FormatError);
}

TEST_F(VantorInfoTest, ReadsTheBuildSettingsOfThePackagedAsset)
{
    Start();
    // Asked before the asset exists. The null answer is not remembered, as the same call finds the
    // asset once it is written.
    EXPECT_EQ(VantorInfo::instance(), nullptr);
    folder.Write("package/resources/VantorInfo.json",
                 R"({"buildSettings":{"items":[{"key":"buildName","value":"nightly"},{"key":"empty","value":""}]}})");
    const auto info = VantorInfo::instance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->buildSettings()->GetValue<std::string>("buildName"), "nightly");
    // An item whose value is empty is left out of the settings.
    EXPECT_FALSE(info->buildSettings()->Contains("empty"));
    EXPECT_EQ(VantorInfo::instance(), info);
}

} // namespace
