// The sample against the cloud back end on loopback: its save reaches the back end and comes back on a second,
// empty home of the same phone, where the server mail and the support gift arrive, once.
#include "base/Files.h"
#include "devkit/HttpLoopbackServer.h"
#include "devkit/PlayFabBackEnd.h"
#include "devkit/ResourceServer.h"
#include "devkit/SntpServer.h"
#include "devkit/VersionServer.h"
#include "devkit/WebSocketGameServer.h"
#include "end_to_end/PlayerRun.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace
{

// Written to app.json as the device identifier and used to look the account up in the back end, so
// both places have to agree.
constexpr const char* PHONE = "sample-phone";
constexpr const char* LETTER = "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9";

using Testing::Quote;

// Runs the packed sample against local servers. The order of the members matters: the version
// server needs the URL of the HTTP server, and the resource server and the package path need the
// folder, so those have to be declared first.
struct CloudSample : testing::Test
{
    Testing::TemporaryFolder folder;
    Devkit::PlayFabBackEnd backEnd;
    Devkit::HttpLoopbackServer server;
    Devkit::VersionServer versions{{0, 1, server.Url("/res"), std::nullopt}};
    Devkit::ResourceServer resources{folder / "server"};
    Devkit::WebSocketGameServer game{{.replies = {{"hello from the sample", {"welcome"}}}}};
    Devkit::SntpServer sntp;
    std::string package = folder / "package.zip";

    // Works on a copy of the sample's content, so that the addresses and ports of this run do not
    // end up in the source tree. The edits have to be finished before packing, because the player
    // sees just the packed result.
    CloudSample()
    {
        server.Route("/version", [this](std::string_view rest) { return versions.Respond(rest); });
        server.Route("/res/", [this](std::string_view rest) { return resources.Respond(rest); });
        backEnd.Serve(server);
        const fs::path content = folder / "content";
        fs::copy(Testing::SourcePath("sample/content"), content, fs::copy_options::recursive);
        const auto append = [](const fs::path& path, const std::string& text) {
            Base::WriteFileAtomically(path.string(), Base::ReadFile(path.string()) + text);
        };
        append(content / "resources/conf/envconf.txt",
               "\nResourceAuthenticationUrl=" + server.Url("/version") + "\nGameServerUrl=" + game.Url() + "\n");
        Base::WriteFileAtomically((content / "resources/conf/playfab.txt").string(),
                                  "TitleId=" + backEnd.TitleId() + "\nBaseUrl=" + server.Url("") + "\n");
        const auto scene = (content / "scenes/MAIN.json").string();
        // The pattern has to match the text of the scene file to the letter, including the space.
        // If it did not, the file would be written back unchanged and without an error, still
        // naming port 123.
        Base::WriteFileAtomically(scene, std::regex_replace(Base::ReadFile(scene), std::regex("\"ntpPort\": 123"),
                                                            "\"ntpPort\": " + std::to_string(sntp.Port())));
        // Replaces the app description as a whole. The fixed device identifier makes runs with
        // different homes look like the same phone to the back end.
        Base::WriteFileAtomically((content / "app.json").string(),
                                  R"({"name": "Zentha Sample", "identifier": "com.zentha.sample", "version": "1.0.0",)"
                                  R"( "scene": "MAIN", "device": {"uniqueIdentifier": ")" +
                                      std::string(PHONE) + "\"}}");
        // The same content is packed twice: as the folder that the resource server hands out, and
        // as the package that the player starts from.
        Pack("--server", folder / "server");
        Pack("--zip", package);
    }

    // The packer's normal output is discarded. A failed assertion leaves just this function, but
    // it counts as fatal, and GoogleTest does not run the test body after a fatal failure in the
    // fixture's constructor.
    void Pack(const std::string& kind, const std::string& out) const
    {
        const std::string command = Quote(Testing::ProgramPath("zentha-pack")) + " " + Quote(folder / "content") + " " +
                                    Quote(out) + " " + kind + " --password-file " +
                                    Quote(Testing::SourcePath("sample/bundle-password.txt")) + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // The home name decides what the player remembers: the same name is a restart, a new name is
    // an empty device. The status is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::string Play(const std::string& home)
    {
        const auto run =
            Testing::RunPlayer({"--package", package, "--home", folder / home, "--step", "0.0166667", "--frames",
                                "5000000", "--input", Testing::SourcePath("sample/input.jsonl")},
                               "zentha-sample");
        EXPECT_EQ(run.status, 0) << run.output << run.errors;
        return run.output;
    }
};

bool Has(const std::string& output, const std::string& line)
{
    return output.find(line) != std::string::npos;
}

TEST_F(CloudSample, TheSaveComesBackOnAnEmptyHomeWithTheServerMailAndTheSupportGiftOnce)
{
    const auto first = Play("home-1");
    EXPECT_TRUE(
        Has(first, "files of the package's resources.zip into " + (folder / "home-1/files/zentha") + " (first start)"))
        << first;
    EXPECT_TRUE(Has(first, "sample: consent: the pop-up asked \"Your privacy\", the player pressed \"accept\""))
        << first;
    // The game starts from save number 0 and stores number 1 on quitting, so the number shown at a
    // start tells which save was read.
    EXPECT_TRUE(Has(first, "save number 0")) << first;
    EXPECT_TRUE(Has(first, "cloud: no support profile; gems 5")) << first;
    const auto account = backEnd.AccountOfCustomId(PHONE);
    ASSERT_TRUE(account);
    ASSERT_TRUE(backEnd.FindAccount(*account)->readOnlyData.contains("save_data")) << "uploaded at teardown";
    EXPECT_TRUE(Has(first, "sample: cloud login: logged in to the cloud back end as " + *account +
                               " with \"Device ID\", a new account made for this device"))
        << first;
    EXPECT_TRUE(Has(first, "sample: save: on quitting, the game saved save number 1, launch 1, ")) << first;

    // The mail and the support profile can be placed only now, since the first run created the
    // account they belong to.
    backEnd.SetReadOnlyData(
        *account, "mail",
        R"([{"guid":"00000000-0000-0000-0000-0000000000a1","awardables":[{"kind":"gem","quantity":10}]}])");
    backEnd.SetPlayerData(
        *account, "support_profile",
        std::string(R"(<PlayerSupportProfile format="1.0.0"><Properties/><Actions>)") +
            R"(<GiveAwardables reason="compensation"><Awardable kind="gem" quantity="100"/></GiveAwardables>)" +
            R"(<MailLetter guid=")" + LETTER + R"("/></Actions></PlayerSupportProfile>)");

    // The new home has no save of its own, so save number 1 must come from the cloud. The gems
    // then add up in two steps: 5 and the gift of 100 make 105, and 10 from the letter make 115.
    const auto second = Play("home-2");
    EXPECT_TRUE(Has(second, "save number 1")) << "the cloud copy, on a home without a save\n" << second;
    EXPECT_TRUE(Has(second, "the account of an earlier run")) << second;
    EXPECT_TRUE(Has(second, "sample: save: on quitting, the game saved save number 2, launch 2, ")) << second;
    EXPECT_TRUE(Has(second, "welcome letter claimed")) << second;
    EXPECT_TRUE(Has(second, "cloud: support profile read; gems 105")) << second;
    EXPECT_TRUE(Has(second, "cloud: claimed the server letter 00000000-0000-0000-0000-0000000000a1; gems 115"))
        << second;

    // Same home and unchanged back end: the profile and the mail are still there, but a second
    // gift would show 215 gems instead of 115.
    const auto third = Play("home-2");
    EXPECT_TRUE(Has(third, "sample: extraction: nothing to unpack")) << third;
    EXPECT_TRUE(Has(third, "sample: consent: given on an earlier start, so no pop-up")) << third;
    EXPECT_TRUE(Has(third, "cloud: support profile read; gems 115")) << "the gift came once\n" << third;
    EXPECT_FALSE(Has(third, "the server letter")) << third;
}

TEST_F(CloudSample, ASaveThatNeitherTheDiskNorTheCloudTookIsToldAsStoredNowhere)
{
    // Leaves a good save number 1 behind, which the later runs have to find untouched.
    const auto first = Play("home");
    ASSERT_TRUE(Has(first, "sample: save: on quitting, the game saved save number 1, launch 1, ")) << first;

    // No file can be made beside the save, as on a full disk, and the back end's script refuses every upload.
    const auto files = Quote(folder / "home/files");
    // Makes the directory immutable, so that no file can be created in it, even by a user whom
    // ordinary permissions would not stop.
    ASSERT_EQ(std::system(("chattr +i " + files).c_str()), 0) << "the test needs a file system with chattr";
    // Queues twenty refusals, so that repeated upload attempts within the run fail as well.
    for (int refusals = 0; refusals < 20; ++refusals)
        backEnd.FailScript("SaveCloudData", "JavascriptException", "the disk is full");
    const auto refused = Play("home");
    // Lifted right after the run and before the checks, because the later run has to write here
    // and the temporary folder could not be removed otherwise.
    std::system(("chattr -i " + files).c_str());
    EXPECT_TRUE(Has(refused, "save number 1, ")) << refused;
    EXPECT_TRUE(Has(refused, "sample: save: on quitting, save number 2 was stored nowhere")) << refused;
    EXPECT_FALSE(Has(refused, "saved save number 2")) << refused;

    const auto next = Play("home");
    // The leading line break ties the match to the start of a line, so that the words "saved save
    // number 1, " in the message on quitting cannot satisfy it.
    EXPECT_TRUE(Has(next, "\nsave number 1, ")) << "the save before it\n" << next;
}

} // namespace
