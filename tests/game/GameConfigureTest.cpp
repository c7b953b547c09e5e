/*
 * Checks how the configuration object reads its settings and version record, and when a newer
 * package clears the data folder. Tests lay out a package and a home folder first and then call
 * Start, so the application finds the files in place. Settings end up in static fields of
 * Environment and Version, which outlive each application, so tests set or restore the values they
 * depend on. The later tests make sure that a wipe stays within the data folder, whatever name or
 * link leads to it.
 */
#include "game/config/GameConfigure.h"

#include "corvane/assets/DataFolder.h"
#include "corvane/core/Environment.h"
#include "corvane/update/Version.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

using CorvaneEngine::Environment;
using CorvaneEngine::Version;

namespace
{

struct Configure : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::vector<std::string> errors;
    // Declared after errors, so it disconnects before the vector that its callback fills is
    // destroyed. Only errors are kept; warnings are dropped.
    Base::Connection logged;

    Configure()
    {
        Runtime::Log::SetEcho(false);
        logged = Runtime::Log::ConnectMessageLogged([this](Runtime::LogType type, std::string_view text) {
            if (type == Runtime::LogType::Error)
                errors.emplace_back(text);
        });
        folder.Write("package/app.json", "{}");
    }

    // Kept apart from the constructor so that a test can write package and home files before the
    // application starts.
    void Start()
    {
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
    }
    std::string Data() const { return folder / "home/files/zentha"; }
};

} // namespace

TEST_F(Configure, ReadsEnvconfLinesAndSwitchesAsTheNumberOne)
{
    folder.Write("package/resources/conf/envconf.txt", "  # a comment\n[section]\nFrameRate = 30 \nFrameRate=60\n"
                                                       "LoginServerAddress = 127.0.0.1\nbad=line=here\nno equals\n"
                                                       "DesignResolutionWidth=wide\n");
    // A number switches on only if it equals one: 1 and 1.0 are on, 0 and 2 are off. An empty
    // value, a missing line and the word yes all come out true, the same as the default passed
    // below.
    const struct
    {
        const char* value;
        bool on;
    } switches[] = {{"HotFix=0", false}, {"HotFix=", true},  {"", true},          {"HotFix=1.0", true},
                    {"HotFix=2", false}, {"HotFix=1", true}, {"HotFix=yes", true}};
    Start();
    auto& configure = Game::GameConfigure::Instance();
    for (const auto& each : switches)
    {
        // The first line of a key wins within one set of lines, so each call has to drop the lines
        // of the call before. Otherwise HotFix=0 would decide every later case.
        configure.HandleData(std::vector<std::string>{each.value});
        EXPECT_EQ(configure.GetPropertyBool("HotFix", true), each.on) << each.value;
    }

    // Drops what the loop above may have logged, so the count below covers the packaged file
    // alone.
    errors.clear();
    configure.SetEngineProperty();
    EXPECT_EQ(Environment::FRAME_RATE, 30) << "the first line of a key wins, trimmed";
    EXPECT_EQ(Environment::LOGIN_SERVER_ADDRESS, "127.0.0.1");
    EXPECT_EQ(Environment::DESIGN_RESOLUTION_WIDTH, 0) << "not a number: the default";
    EXPECT_EQ(Environment::ANIMATION_INTERVAL, 0.1f);
    EXPECT_TRUE(Environment::HOTFIX_MODE) << "a missing switch is on";
    EXPECT_EQ(Environment::GetGlobalEnv("FrameRate"), std::optional<std::string>("30"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "item============不符合===bad=line=here");
    EXPECT_TRUE(folder.Has("home/files/zentha/envconf.txt")) << "the packaged text is copied out";

    // A file in the data folder is read instead, and nothing is copied.
    std::filesystem::remove(Data() + "/envconf.txt");
    // This file lies in conf, while the copy taken from the package went to the top of the data
    // folder.
    folder.Write("home/files/zentha/conf/envconf.txt", "FrameRate=45\n");
    configure.SetEngineProperty();
    EXPECT_EQ(Environment::FRAME_RATE, 45);
    EXPECT_FALSE(folder.Has("home/files/zentha/envconf.txt"));
}

TEST_F(Configure, ANewerPackagedVersionWipesTheDataFolderAndMajorTakesNoPart)
{
    // Minor is compared first, then revise. 2.5 beats 2.4 and 3.0 beats 2.9, so both wipe. A
    // stored 9.2.5 counts as equal to 1.2.5, and a stored 1.3.0 is newer, so it stays and its
    // revise of 0 is the one loaded. A stored record that is unreadable or absent also wipes.
    const struct
    {
        const char* packaged;
        const char* stored; // none: no file
        bool wiped;
        int revise;
    } cases[] = {
        {"1.2.5.20260101.RC", "1.2.4.20251201.RC", true, 5},
        {"1.2.5.20260101.RC", "9.2.5.20251201.RC", false, 5},
        {"1.2.5.20260101.RC", "1.3.0.20251201.RC", false, 0},
        {"1.3.0.20260101.RC", "1.2.9.20251201.RC", true, 0},
        {"1.2.5.20260101.RC", "cut", true, 5},
        {"1.2.5.20260101.RC", nullptr, true, 5},
    };
    for (const auto& each : cases)
    {
        folder.Write("package/resources/conf/version.txt", each.packaged);
        std::filesystem::remove_all(folder / "home");
        if (each.stored)
            folder.Write("home/files/zentha/version.txt", each.stored);
        folder.Write("home/files/zentha/mine.txt", "kept unless wiped");
        Start();
        // Two cases expect 0, so the field starts at -1, which no record here holds; a read that
        // loads nothing is then noticed.
        Version::APPLICATION_REVISE = -1;
        Game::GameConfigure::Instance().ReadVersionTxt(true);
        EXPECT_EQ(!folder.Has("home/files/zentha/mine.txt"), each.wiped) << each.packaged << " " << each.stored;
        EXPECT_EQ(Version::APPLICATION_REVISE, each.revise) << each.packaged;
        // Needed before the next Start: make_unique builds the new application before the
        // assignment destroys the old one, so two would exist at once.
        application.reset();
    }

    // A stored file without a line holds no record, and is not reported as an empty one.
    folder.Write("home/files/zentha/version.txt", "");
    Start();
    errors.clear();
    Version::APPLICATION_REVISE = -1;
    Game::GameConfigure::Instance().ReadVersionTxt(true);
    EXPECT_FALSE(folder.Has("home/files/zentha/version.txt"));
    // The package still holds 1.2.5 from the last case of the loop, and the 5 comes from there.
    EXPECT_EQ(Version::APPLICATION_REVISE, 5);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Configure, ADataFolderNameFromAScriptThatWouldLeaveItsFolderWipesNothing)
{
    folder.Write("package/resources/conf/version.txt", "1.2.5.20260101.RC");
    folder.Write("home/files/saveData.dat", "the save");
    folder.Write("home/canary.txt", "beside the save");
    Start();
    // The name is the last part of the data path, so these would turn home/files, home or the
    // folder around them into the data folder. None of them has a stored version, which would
    // normally call for a wipe.
    for (const char* name : {".", "..", "../.."})
    {
        errors.clear();
        CorvaneEngine::Environment::SetProperty("APPLICATION_NAME", std::string(name));
        Game::GameConfigure::Instance().ReadVersionTxt(true);
        // ASSERT instead of EXPECT, because front() below needs an element.
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors.front().find("does not stay inside its folder"), std::string::npos) << errors.front();
    }
    // Nor does the wipe itself take a folder above the data folder.
    for (const auto& above : {folder / "home", folder / "home/files", folder / "home/files/."})
        EXPECT_FALSE(CorvaneEngine::DataFolder::Wipe(above)) << above;
    EXPECT_EQ(folder.Read("home/files/saveData.dat"), "the save");
    EXPECT_EQ(folder.Read("home/canary.txt"), "beside the save");
    // The name is static and would otherwise carry over into later tests.
    CorvaneEngine::Environment::SetProperty("APPLICATION_NAME", std::string("zentha"));
}

TEST_F(Configure, AWipeDeletesALinkInTheDataFolderPlaceNotWhatItPointsTo)
{
    // A name that ends in "/" or "/." gives such a spelling of the data folder.
    Start();
    // A trailing slash makes the system follow a link to its target, so a wipe that used these
    // spellings as they are could empty the outside folder.
    for (const std::string spelling : {"", "/", "/.", "//", "/./"})
    {
        folder.Write("outside/canary.txt", "kept");
        std::filesystem::create_directories(folder / "home/files");
        std::filesystem::create_directory_symlink(folder / "outside", Data());
        EXPECT_TRUE(CorvaneEngine::DataFolder::Wipe(Data() + spelling)) << spelling;
        EXPECT_EQ(folder.Read("outside/canary.txt"), "kept") << spelling;
        // symlink_status looks at the link itself. A plain exists would follow it and miss a link
        // whose target is gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Data()))) << spelling;

        // The same spellings on a real folder. It must be gone at the end of the pass, or the next
        // pass could not create its link in that place.
        folder.Write("home/files/zentha/file", "");
        EXPECT_TRUE(CorvaneEngine::DataFolder::Wipe(Data() + spelling)) << spelling;
        EXPECT_FALSE(std::filesystem::exists(Data())) << spelling;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Configure, AVersionRecordIsTakenWholeOrNotAtAll)
{
    Start();
    Version::APPLICATION_MAJOR = 1;
    Version::APPLICATION_MINOR = 2;
    Version::APPLICATION_DATE = "before";
    // The first field is a valid 7, yet major stays 1: all numbers have to be read before any
    // field is set, so the x in second place spoils the whole record.
    EXPECT_THROW(Game::GameConfigure::Instance().HandleVersionData({"7", "x", "3", "d", "L"}), Base::Error);
    EXPECT_EQ(Version::APPLICATION_MAJOR, 1);
    EXPECT_EQ(Version::APPLICATION_DATE, "before");
    // A record with fewer than five fields is logged as an error with its count, here 4, and does
    // not throw. Minor stays 2.
    Game::GameConfigure::Instance().HandleVersionData({"7", "8", "9", "d"});
    EXPECT_EQ(Version::APPLICATION_MINOR, 2);
    EXPECT_EQ(errors.back(), "HandleVersionData()==== < 5 ??? ==4");
}
