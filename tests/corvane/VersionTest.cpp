#include "corvane/update/Version.h"

#include "LogCapture.h"
#include "base/Files.h"
#include "corvane/core/Resource.h"
#include "runtime/Application.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

using namespace CorvaneEngine;
using Testing::TemporaryFolder;

namespace
{

struct VersionRecord : testing::Test
{
    TemporaryFolder folder;
    Testing::LogCapture log;
    std::unique_ptr<Runtime::Application> application;

    VersionRecord()
    {
        folder.Write("package/app.json", "{}");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
    }

    std::string RecordPath() const { return Resource::DATA_PATH() + "/version.txt"; }
};

} // namespace

TEST_F(VersionRecord, AFreshProcessNamesAndSavesItsDefaults)
{
    EXPECT_EQ(Version::ApplicationVersionName(), "1.0.0.20180101_Alpha");
    EXPECT_EQ(Version::FrameworkVersionName(), "1.2.4.20190918_RC");
    Version::Save();
    EXPECT_EQ(Base::ReadFile(RecordPath()), "1.0.0.20180101.Alpha");
    Version::Load();
    EXPECT_EQ(Version::ApplicationVersionName(), "1.0.0.20180101_Alpha");
}

TEST_F(VersionRecord, SetsTheFieldsByNumberAndByName)
{
    Version::SetProperty(Version::FIELD_NAME::APPLICATION_MINOR, 3);
    Version::SetProperty("APPLICATION_REVISE", 7.0);
    Version::SetProperty(Version::FIELD_NAME::APPLICATION_LETTER, "RC");
    Version::SetProperty("APPLICATION_DATE", "20260101");
    Version::Save();
    EXPECT_EQ(Base::ReadFile(RecordPath()), "1.3.7.20260101.RC");
}

TEST_F(VersionRecord, RefusesOtherNamesAndKindsAndKeepsItsValues)
{
    EXPECT_THROW(Version::SetProperty("FRAMEWORK_MAJOR", 5), Base::ArgumentError);
    EXPECT_THROW(Version::SetProperty("APPLICATION_MAJOR ", 5), Base::ArgumentError);
    EXPECT_THROW(Version::SetProperty(static_cast<Version::FIELD_NAME>(9), 5), Base::ArgumentError);
    EXPECT_THROW(Version::SetProperty("APPLICATION_MAJOR", "5"), Base::CastError);
    EXPECT_THROW(Version::SetProperty("APPLICATION_MINOR", 2.5), Base::CastError);
    EXPECT_THROW(Version::SetProperty(Version::FIELD_NAME::APPLICATION_DATE, 20260101), Base::CastError);
    EXPECT_EQ(Version::ApplicationVersionName(), "1.0.0.20180101_Alpha");
    EXPECT_EQ(Version::FRAMEWORK_MAJOR, 1);
}

// A record cut by a failure would wipe the data folder at the next start: each failed save leaves the old one whole.
TEST_F(VersionRecord, ASaveThatFailsAtAnyStepLeavesThePreviousRecord)
{
    Version::Save();
    Version::SetProperty(Version::FIELD_NAME::APPLICATION_MINOR, 2);
    for (long step = 0;; ++step)
    {
        log.lines.clear();
        Base::FileFaults::FailAfter(step);
        Version::Save();
        Base::FileFaults::Clear();
        const std::string stored = Base::ReadFile(RecordPath());
        if (log.Of(Runtime::LogType::Error).empty())
        {
            EXPECT_EQ(stored, "1.2.0.20180101.Alpha");
            break;
        }
        // Only a failed sync of the folder comes after the rename.
        EXPECT_TRUE(stored == "1.0.0.20180101.Alpha" || stored == "1.2.0.20180101.Alpha") << step;
        ASSERT_LT(step, 50);
    }
}
