// The packer turns a content folder into a package that the player opens, with the lists, archives and bundles that
// the first-run extraction and the hot update read.

#include "PlayerRun.h"
#include "base/Digest.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Zip.h"
#include "runtime/assets/Package.h"
#include "support/Paths.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using Testing::TemporaryFolder;

namespace
{

// What a test gets back from the packer: its exit code, which is 0 for success, 1 for a refusal
// and 2 for an incomplete command line, and its error output.
struct PackRun
{
    int status;
    std::string errors;
};

using Testing::Quote;

// XORs the bytes with the key, starting the key again when it runs out: with the 17-character key
// used here, byte 17 meets key[0] again. Applying it twice gives the input back, so it undoes the
// packer's scrambling. The key must not be empty, because the index is taken modulo its length.
std::string Scrambled(std::string bytes, const std::string& key)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

// Writes content that packs without complaint. The tests rely on its exact names and bytes, so a
// change here has to be carried into their expected lists and the count of nine.
void WriteContent(const TemporaryFolder& folder)
{
    // The line break is not part of the password: the tests unscramble with the bare text.
    folder.Write("password.txt", "k3y-from-settings\n");
    folder.Write("content/app.json", R"({"name":"zentha"})");
    folder.Write("content/scenes/MAIN.json", R"({"objects":[]})");
    folder.Write("content/resources/conf/version.txt", "1.0.3.20260101.RC");
    folder.Write("content/Lua/corvane/corvane.lua", "return {}");
    folder.Write("content/Lua/game/main.lua", "print('main')");
    folder.Write("content/Lua/game/ui/login.lua", "return 'login'");
    folder.Write("content/Lua/base/util.lua", "return 1");
    folder.Write("content/bundles/Common/font.txt", "font");
    folder.Write("content/bundles/Login/sub/login.png", "png bytes");
    folder.Write("content/bundles/Login.deps", "Common\n");
    folder.Write("content/bundles/Battle/map.bytes", std::string(5000, 'b'));
    // The line starting with # is skipped as a comment. Battle names just Login, and Login names
    // Common, so the manifest has to find Common for Battle through Login.
    folder.Write("content/bundles/Battle.deps", "# the map's font comes with the login bundle\nLogin\n");
    folder.Write("content/files/conf/extra.txt", "extra");
    folder.Write("content/levels.txt", "battle.assetpack|2\n");
    // Pairs an archive with a name prefix: lua_ draws in lua_base, lua_data and lua_game, and
    // corvane draws in corvane.assetpack. Level 0 files that match neither go to resources.zip.
    folder.Write("content/archives.txt", "scripts.zip|lua_\nscripts.zip|corvane\n");
}

struct Packing : testing::Test
{
    TemporaryFolder folder;

    Packing() { WriteContent(folder); }

    PackRun Pack(const std::vector<std::string>& arguments) { return Pack(folder, arguments); }

    // Runs the packer through the shell, with standard error sent to a file beside the content
    // folder. It is static and takes the folder, so that a test can pack one other than the
    // fixture's.
    static PackRun Pack(const TemporaryFolder& folder, const std::vector<std::string>& arguments)
    {
        std::string command = Quote(Testing::ProgramPath("zentha-pack"));
        for (const auto& argument : arguments)
            command += " " + Quote(argument);
        command += " 2>" + Quote(folder / "errors");
        const int raw = std::system(command.c_str());
        // A command ended by a signal has no exit code to compare, so it throws. A program that
        // the shell cannot start does give one, 127, and shows up as a wrong status.
        if (raw == -1 || !WIFEXITED(raw))
            throw std::runtime_error("The packer did not end by itself: " + command);
        return {WEXITSTATUS(raw), std::filesystem::exists(folder / "errors") ? folder.Read("errors") : ""};
    }

    PackRun Pack(const std::string& output, std::vector<std::string> more = {}) { return Pack(folder, output, more); }

    static PackRun Pack(const TemporaryFolder& folder, const std::string& output, std::vector<std::string> more = {})
    {
        std::vector<std::string> arguments = {folder / "content", output, "--password-file", folder / "password.txt"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Pack(folder, arguments);
    }
};

} // namespace

TEST_F(Packing, BuildsAPackageThatThePlayerOpens)
{
    ASSERT_EQ(Pack(folder / "out").status, 0);
    const auto package = Runtime::Package::Open(folder / "out");
    EXPECT_EQ(package->Read("app.json"), R"({"name":"zentha"})");
    EXPECT_EQ(package->Read("resources/conf/version.txt"), "1.0.3.20260101.RC");
    EXPECT_EQ(package->Read("assets/zipassets.txt"), "scripts.zip\nresources.zip\n");

    // Every data-folder file is listed with its digest and size; the battle bundle waits for level 2.
    const std::string list = package->Read("assets/assets.txt");
    std::vector<std::string> names;
    std::map<std::string, std::string> extracted;
    for (const auto& archive : {"assets/scripts.zip", "assets/resources.zip"})
    {
        const auto zip = Base::ZipArchive::FromBytes(package->Read(archive));
        for (const auto& name : zip.EntryNames())
            extracted[name] = zip.ReadByName(name);
    }
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);)
    {
        // A line reads name|digest|size|level, so the one for conf/extra.txt, which holds five
        // bytes, ends in |5|0.
        const auto name = line.substr(0, line.find('|'));
        names.push_back(name);
        // Its level keeps this bundle out of both archives, so there are no extracted bytes to
        // compare with and the level alone is checked.
        if (name == "battle.assetpack")
        {
            EXPECT_TRUE(line.ends_with("|2")) << line;
            EXPECT_FALSE(extracted.contains(name));
            continue;
        }
        ASSERT_TRUE(extracted.contains(name)) << name;
        const auto& bytes = extracted.at(name);
        EXPECT_EQ(line, name + "|" + Base::Md5Hex(bytes) + "|" + std::to_string(bytes.size()) + "|0");
    }
    // Names come in byte order, which puts the capital S of StreamingAssets first.
    // lua_data.assetpack is listed although the content has no Lua/data folder, so that bundle is
    // made even without scripts.
    EXPECT_EQ(names, (std::vector<std::string>{"StreamingAssets", "battle.assetpack", "common.assetpack",
                                               "conf/extra.txt", "corvane.assetpack", "login.assetpack",
                                               "lua_base.assetpack", "lua_data.assetpack", "lua_game.assetpack"}));
    EXPECT_EQ(Base::ZipArchive::FromBytes(package->Read("assets/scripts.zip")).EntryNames(),
              (std::vector<std::string>{"corvane.assetpack", "lua_base.assetpack", "lua_data.assetpack",
                                        "lua_game.assetpack"}));

    // The manifest, naming the bundles that each one needs directly and through others, and a bundle's assets by
    // file name.
    const auto manifest = Base::ZipArchive::FromBytes(extracted.at("StreamingAssets"));
    // Compared as parsed JSON, so spacing plays no part. For battle the direct need, login, stands
    // before common, which comes through it.
    EXPECT_EQ(Base::ParseJson(manifest.ReadByName("AssetBundleManifest.json")),
              Base::ParseJson(R"({"battle.assetpack":["login.assetpack","common.assetpack"],"common.assetpack":[],)"
                              R"("login.assetpack":["common.assetpack"]})"));
    EXPECT_EQ(Base::ZipArchive::FromBytes(extracted.at("login.assetpack")).ReadByName("login.png"), "png bytes");

    // A script bundle unscrambles with the password into scripts named by file name alone.
    const auto scripts =
        Base::ZipArchive::FromBytes(Scrambled(extracted.at("lua_game.assetpack"), "k3y-from-settings"));
    // The order follows the full paths, where game/main.lua precedes game/ui/login.lua; sorted by
    // bare file name, login.lua would be first.
    EXPECT_EQ(scripts.EntryNames(), (std::vector<std::string>{"main.lua", "login.lua"}));
    EXPECT_EQ(scripts.ReadByName("login.lua"), "return 'login'");

    const auto player =
        Testing::RunPlayer({"--package", folder / "out", "--home", folder / "home", "--frames", "2", "--step", "0.02"});
    EXPECT_EQ(player.status, 0) << player.errors;
}

TEST_F(Packing, GivesTheSameBytesForTheSameContent)
{
    // Two separate runs are compared byte for byte, so anything that varies between them, such as
    // a time stamp, would show up here.
    ASSERT_EQ(Pack(folder / "one.zip", {"--zip"}).status, 0);
    ASSERT_EQ(Pack(folder / "two.zip", {"--zip"}).status, 0);
    EXPECT_EQ(folder.Read("one.zip"), folder.Read("two.zip"));
    ASSERT_EQ(Pack(folder / "folder").status, 0);
    const auto zipped = Runtime::Package::Open(folder / "one.zip");
    const auto unpacked = Runtime::Package::Open(folder / "folder");
    EXPECT_EQ(zipped->List(""), unpacked->List(""));
    for (const auto& name : unpacked->List(""))
        EXPECT_EQ(zipped->Read(name), unpacked->Read(name)) << name;

    const auto player = Testing::RunPlayer(
        {"--package", folder / "one.zip", "--home", folder / "home", "--frames", "1", "--step", "0.02"});
    EXPECT_EQ(player.status, 0) << player.errors;
}

// With --server the listed files lie loose beside their list, the level 2 bundle included, and the
// package's own files such as app.json stay out.
TEST_F(Packing, BuildsAResourceServersFolderWithEveryLevel)
{
    ASSERT_EQ(Pack(folder / "server", {"--server"}).status, 0);
    const std::string list = folder.Read("server/assets.txt");
    std::istringstream lines(list);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
    {
        const auto name = line.substr(0, line.find('|'));
        const std::string bytes = folder.Read("server/" + name);
        EXPECT_TRUE(line.starts_with(name + "|" + Base::Md5Hex(bytes) + "|" + std::to_string(bytes.size()) + "|"));
    }
    // Three content bundles, four script bundles, the manifest and conf/extra.txt.
    EXPECT_EQ(count, 9);
    EXPECT_EQ(folder.Read("server/conf/extra.txt"), "extra");
    EXPECT_FALSE(folder.Has("server/app.json"));
}

TEST_F(Packing, RefusesContentThatCannotWork)
{
    // One way to spoil good content: spoil changes the folder, and says is text that the packer's
    // error output must contain.
    struct Case
    {
        const char* what;
        std::function<void(const TemporaryFolder&)> spoil;
        const char* says;
    };
    // Each entry makes a single change to content that otherwise packs. The cycle runs from Common
    // to Battle to Login and back to Common, its last two links being there already. The last
    // entry leaves a password that is empty once its line break is dropped.
    const Case cases[] = {
        {"a cycle", [](const TemporaryFolder& folder) { folder.Write("content/bundles/Common.deps", "Battle\n"); },
         "cycle"},
        {"an unknown dependency",
         [](const TemporaryFolder& folder) { folder.Write("content/bundles/Common.deps", "Nowhere\n"); }, "Nowhere"},
        {"two scripts of one name",
         [](const TemporaryFolder& folder) { folder.Write("content/Lua/game/other/main.lua", "x"); }, "main.lua"},
        {"two assets of one name",
         [](const TemporaryFolder& folder) { folder.Write("content/bundles/Common/x/font.txt", "x"); }, "font.txt"},
        {"a fifth script folder", [](const TemporaryFolder& folder) { folder.Write("content/Lua/extra/a.lua", "x"); },
         "Lua/extra/a.lua"},
        {"an unknown entry", [](const TemporaryFolder& folder) { folder.Write("content/bundle/a.txt", "x"); },
         "bundle"},
        {"a reserved name", [](const TemporaryFolder& folder) { folder.Write("content/files/assets.txt", "x"); },
         "assets.txt"},
        {"an archive outside",
         [](const TemporaryFolder& folder) { folder.Write("content/archives.txt", "../up.zip|\n"); }, "../up.zip"},
        {"a level of nothing",
         [](const TemporaryFolder& folder) { folder.Write("content/levels.txt", "none.assetpack|1\n"); },
         "none.assetpack"},
        {"an empty password", [](const TemporaryFolder& folder) { folder.Write("password.txt", "\n"); }, "password"},
    };
    for (const auto& [what, spoil, says] : cases)
    {
        SCOPED_TRACE(what);
        TemporaryFolder fresh;
        WriteContent(fresh);
        spoil(fresh);
        const auto run = Pack(fresh, fresh / "out");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(says), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(fresh / "out"));
    }
    // These two calls leave out the output path and then the password file. The vector type is
    // spelled out to reach the overload that passes the arguments as they stand.
    EXPECT_EQ(Pack(std::vector<std::string>{folder / "content"}).status, 2);
    EXPECT_EQ(Pack(std::vector<std::string>{folder / "content", folder / "x"}).status, 2);
    // The content is good here; the refusal comes from the output folder, which already holds a
    // file.
    folder.Write("busy/file.txt", "x");
    EXPECT_EQ(Pack(folder / "busy").status, 1);
}
