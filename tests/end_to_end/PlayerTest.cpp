/*
 * Checks the player from outside: the tests write packages into a temporary folder, run the built
 * program on them and compare its status, its error text and the files on disk. Input that the
 * player refuses must give status 2 and one line on standard error; a good zip package must run
 * for its frames and end with 0. The runs get a home below the fixture's folder, so a test can
 * plant files there beforehand and look at them afterwards.
 */
#include "PlayerRun.h"
#include "base/Zip.h"
#include "support/LyingZip.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

struct Player : testing::Test
{
    Testing::TemporaryFolder folder;
    std::string home = folder / "home";

    // Writes a folder package with a single scene and answers its path. A later call writes the
    // same two files, so its package takes the place of the one before.
    std::string Package(const std::string& scene, const std::string& app = "{}")
    {
        folder.Write("package/app.json", app);
        folder.Write("package/scenes/MAIN.json", scene);
        return folder / "package";
    }
};

} // namespace

TEST_F(Player, ABadCommandLineOrPackageGivesOneLineAndStatusTwo)
{
    const std::string good = Package(R"({"objects":[{"name":"MAIN_CONTROLLER"}]})");
    folder.Write("broken/scenes/MAIN.json", R"({"objects":[{"name":"a","components":[{"class":"Nope"}]}]})");
    // The description names the scene START, for which this package holds no file.
    folder.Write("noscene/app.json", R"({"scene":"START"})");
    folder.Write("bad.jsonl", "{\"frame\":1,\"jump\":true}\n");
    // Zip packages whose files lie about their size: an app.json that declares 20 bytes and inflates to a valid
    // description of 64 MiB, and a scene that declares more than a package file may hold.
    const auto zipPackage = [&](const std::string& name, const std::string& lying, std::uint32_t declared) {
        Base::ZipWriter zip;
        // 64 << 20 spaces are the 64 MiB. Spaces after a JSON value keep it valid, so the wrong
        // size is the one thing that can stop this description.
        zip.Add("app.json", R"({"name":"Zentha"})" + (lying == "app.json" ? std::string(64 << 20, ' ') : ""));
        zip.Add("scenes/MAIN.json", R"({"objects":[{"name":"MAIN_CONTROLLER"}]})");
        folder.Write(name, Testing::WithDeclaredSize(zip.Finish(), lying, declared));
        return folder / name;
    };
    const std::string lyingDescription = zipPackage("lying.zip", "app.json", 20);
    // 300 << 20 is 314572800 bytes, above the limit of 268435456 (256 << 20) that the expected
    // message names.
    const std::string hugeScene = zipPackage("huge.zip", "scenes/MAIN.json", 300u << 20);
    // A folder package whose scene is a device that never ends.
    folder.Write("endless/app.json", "{}");
    std::filesystem::create_directories(folder / "endless/scenes");
    // Reading this to its end would hang the run, so the refusal has to come from the kind of
    // file, before its content is read.
    std::filesystem::create_symlink("/dev/zero", folder / "endless/scenes/MAIN.json");
    const struct
    {
        std::vector<std::string> arguments;
        // Empty where a case checks the status and the single line, but not the wording.
        std::string error;
    } cases[] = {
        {{"--home", home}, "zentha: --package is required\n"},
        {{"--package", good, "--home", home, "--platform", "web"}, ""},
        {{"--package", good, "--home", home, "--frames", "-3"}, ""},
        {{"--package", folder / "missing", "--home", home}, "zentha: No package at " + folder / "missing" + "\n"},
        {{"--package", folder / "broken", "--home", home},
         "zentha: scenes/MAIN.json: objects[0].components[0]: unknown component class \"Nope\"\n"},
        {{"--package", folder / "noscene", "--home", home}, ""},
        {{"--package", lyingDescription, "--frames", "1", "--home", home},
         "zentha: Cannot read the entry 'app.json' of the archive " + lyingDescription +
             ": it inflates past the 20 bytes that it declares\n"},
        {{"--package", hugeScene, "--frames", "1", "--home", home},
         "zentha: The entry 'scenes/MAIN.json' of the archive " + hugeScene +
             " declares 314572800 bytes, more than the 268435456 that may be read of it\n"},
        {{"--package", folder / "endless", "--frames", "1", "--home", home},
         "zentha: The package's file scenes/MAIN.json is no plain file\n"},
        {{"--package", good, "--home", home, "--input", folder / "bad.jsonl"},
         "zentha: " + folder / "bad.jsonl" + ":1: a line says focus, pause, pointer, click or object\n"},
    };
    for (const auto& each : cases)
    {
        const auto run = Testing::RunPlayer(each.arguments);
        EXPECT_EQ(run.status, 2) << each.arguments.back();
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        if (!each.error.empty())
        {
            EXPECT_EQ(run.errors, each.error);
        }
    }
}

TEST_F(Player, RunsAZipPackageForItsFramesAndEndsWithStatusZero)
{
    Base::ZipWriter zip;
    zip.Add("app.json", R"({"name":"Zentha","scene":"START"})");
    // The file name follows the scene that app.json names, here START instead of MAIN.
    zip.Add("scenes/START.json", R"({"objects":[{"name":"MAIN_CONTROLLER"}]})");
    zip.Save(folder / "package.zip");

    const auto run = Testing::RunPlayer(
        {"--package", folder / "package.zip", "--home", home, "--frames", "30", "--step", "0.0166667"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // The home did not exist before this run, so the player made both folders itself.
    EXPECT_TRUE(folder.Has("home/files"));
    EXPECT_TRUE(folder.Has("home/cache"));
}

TEST_F(Player, ADataFolderNameThatWouldLeaveItsFolderIsRefusedAndNothingIsDeleted)
{
    // A bad name used to reach the wipe that a newer package makes: "" and "." took the save, ".." the whole home,
    // "../../x" a folder beside the home.
    const std::vector<std::string> canaries = {"canary.txt",      "x/canary.txt",          "abs/canary.txt",
                                               "home/canary.txt", "home/preferences.json", "home/files/saveData.dat"};
    // The files lie where the names below could lead. Seen from home/files, "../../x" is the x
    // beside the home, "zentha/../.." is the home itself, and "." is the folder that holds the
    // save.
    for (const auto& canary : canaries)
        folder.Write(canary, "still here");
    // The last name stays an escape in C++ and becomes a null character between a and b when the
    // JSON is read. The one before it is an absolute path, which would replace the home if the two
    // were joined as paths.
    const std::vector<std::string> names = {"",         ".", "./", "..", "../../x", "zentha/../..", folder / "abs",
                                            "a\\u0000b"};
    for (const auto& name : names)
    {
        // The name goes into the JSON text as it stands, so a new one in the list must already be
        // escaped for JSON.
        const auto package = Package(R"({"objects":[
            {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":")" +
                                     name + R"("}]},
            {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
        // 300 frames of 0.02 s are 6 s of game time, so a name that was wrongly accepted would not
        // be hidden by a run that ends too early.
        const auto run =
            Testing::RunPlayer({"--package", package, "--home", home, "--step", "0.02", "--frames", "300"});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_NE(run.errors.find("GameSetting.ApplicationName"), std::string::npos) << run.errors;
        // Checked after each name, so that a failure tells which name did the harm.
        for (const auto& canary : canaries)
            EXPECT_EQ(folder.Read(canary), "still here") << name << ": " << canary;
    }
}
