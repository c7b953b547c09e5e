// The sample's hot update through the real packer and player, against the development server's version, resource and
// game servers on loopback: the check, two levels downloaded, the restart into the updated script, which talks to the
// game server; a player killed at any request of the update; and a file whose digest is wrong.

#include "base/Digest.h"
#include "base/Files.h"
#include "base/Text.h"
#include "devkit/HttpLoopbackServer.h"
#include "devkit/ResourceServer.h"
#include "devkit/VersionServer.h"
#include "devkit/WebSocketGameServer.h"
#include "end_to_end/PlayerRun.h"
#include "support/Paths.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace
{

// Packs one copy of the sample's content twice, as the server's files and as the player's package,
// and serves the first over loopback while real player processes run on the second. The fixture
// records each version and resource request and can call a hook before answering it, which lets a
// test kill the player at a chosen point. The tests then judge the player's output, the request
// list and the files left in its data folder. Runs within a test share one home, so a later run
// starts from what the earlier one left, unless the test removes it.
constexpr const char* updatedLine = "sample: the updated script runs, brought by the hot update";

using Testing::Quote;

/// The sample's player on a package and a home, in frames of 1/60 s.
struct Player : Testing::PlayerProcess
{
    Player(const std::string& package, const std::string& home, const std::string& output)
        : PlayerProcess({"--package", package, "--home", home, "--step", "0.0166667", "--frames", "5000000"}, output)
    {}
};

// The order of the members matters: the paths are built from the folder, and the version server is
// given the URL of the HTTP server, so both have to be declared before their users.
struct HotUpdate : testing::Test
{
    Testing::TemporaryFolder folder;
    std::string home = folder / "home";
    std::string data = folder / "home/files/zentha";
    Devkit::HttpLoopbackServer server;
    // The resource version 1 and this URL come back in the player's res_version.txt as "1|" and
    // the URL, which the first test checks.
    Devkit::VersionServer versions{{1, 1, server.Url("/res"), std::nullopt}};
    Devkit::ResourceServer resources{folder / "server"};
    Devkit::WebSocketGameServer game{{.replies = {{"hello from the sample", {"welcome"}}}}};
    std::string package = folder / "package.zip";

    // Every request in order, and a hook that runs before it is answered.
    std::mutex lock;
    std::vector<std::string> requests;
    // The index is the request's place in the list, from 0, and an empty function means no hook.
    std::function<void(std::size_t index)> onRequest;

    // The server addresses have to be in the copied configuration before either pack is made,
    // because both packs read that copy.
    HotUpdate()
    {
        server.Route("/version", [this](std::string_view rest) {
            Note("/version" + std::string(rest));
            return versions.Respond(rest);
        });
        server.Route("/res/", [this](std::string_view rest) {
            Note("/res/" + std::string(rest));
            return resources.Respond(rest);
        });

        fs::copy(Testing::SourcePath("sample/content"), folder / "content", fs::copy_options::recursive);
        const std::string envconf = folder / "content/resources/conf/envconf.txt";
        Base::WriteFileAtomically(envconf, Base::ReadFile(envconf) + "\nResourceAuthenticationUrl=" +
                                               server.Url("/version") + "\nGameServerUrl=" + game.Url() + "\n");
        Pack("--server", folder / "server");
        Pack("--zip", package);
    }

    // Appends the request and takes its index in one locked step, so the first request gets 0 and
    // no two share an index. The hook is copied and called after the lock is released, because it
    // may block until a process id is known, and Requests() must not wait on that.
    void Note(std::string request)
    {
        std::function<void(std::size_t)> hook;
        std::size_t index = 0;
        {
            const std::lock_guard guard(lock);
            index = requests.size();
            requests.push_back(std::move(request));
            hook = onRequest;
        }
        if (hook)
            hook(index);
    }

    std::vector<std::string> Requests()
    {
        const std::lock_guard guard(lock);
        return requests;
    }

    // Quotes each path for the shell. A failed assertion returns from this method only, so the
    // constructor goes on, and GoogleTest then skips the test body.
    void Pack(const std::string& kind, const std::string& out) const
    {
        const std::string command = Quote(Testing::ProgramPath("zentha-pack")) + " " + Quote(folder / "content") + " " +
                                    Quote(out) + " " + kind + " --password-file " +
                                    Quote(Testing::SourcePath("sample/bundle-password.txt"));
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Runs the player to its end on the shared home. It uses EXPECT because a fatal assertion
    // cannot return from a method that has a result, so the output comes back even after a bad
    // exit.
    std::string Play(const std::string& name)
    {
        const std::string output = folder / name;
        Player player(package, home, output);
        const int status = player.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Base::ReadFile(output);
        return Base::ReadFile(output);
    }

    /// Every file that "update.txt" lists is whole in the data folder.
    void ExpectListedFilesWhole(const std::string& when)
    {
        // A run killed early may have left no list, and then there is nothing to check.
        const std::string list = data + "/update.txt";
        if (!fs::exists(list))
            return;
        const std::string text = Base::ReadFile(list);
        for (const auto line : Base::Split(text, '\n'))
        {
            if (line.empty())
                continue;
            // A line has four fields parted by bars; the first is the path below the data folder
            // and the second the MD5 of the file in hex.
            const auto fields = Base::Split(line, '|');
            ASSERT_EQ(fields.size(), 4u) << when << ": " << line;
            const std::string path = data + "/" + std::string(fields[0]);
            ASSERT_TRUE(fs::exists(path)) << when << ": " << line;
            EXPECT_EQ(Base::Md5HexOfFile(path), fields[1]) << when << ": " << line;
        }
    }
};

} // namespace

TEST_F(HotUpdate, TheSampleDownloadsTwoLevelsAndRestartsIntoTheUpdatedScript)
{
    const std::string output = Play("first.txt");

    const std::vector<std::string> expected = {
        "sample: checking the version server for resource version 0",
        "sample: the version check answers CHECK_END: 检查版本结束",
        "sample: levels up to 2 need 2 files",
        "sample: downloaded",
        "sample: levels up to 2 are in; restarting into them",
        std::string("sample: hot update: the version server publishes resource version 1; 2 files, 303 bytes, ") +
            "came from the resource server",
        updatedLine,
        std::string("sample: restart: the scripts started again without leaving the process, and now run the ") +
            "downloaded update/greeting.lua",
        "sample: connected to the game server",
        "sample: the game server answers: welcome",
        "sample: the game server answers: a second message",
        "sample: game server: sent 2 messages over the WebSocket " + game.Url() +
            "; it answered \"welcome\" and \"a second message\"",
        "sample: disconnected from the game server",
        "sample: done; asking the application to quit",
    };
    // Each search starts where the previous line was found, so the lines have to come in this
    // order while other output may stand between them.
    std::size_t at = 0;
    for (const auto& line : expected)
    {
        at = output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << output;
    }
    // The whole list is compared, so a repeated or an extra request fails too. The kill test's
    // indexes 0 to 3 follow this order.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"/version?version=0&&channel=0&&plat=android", "/res/assets.txt",
                                                    "/res/update/level1.txt", "/res/update/greeting.lua"}));
    EXPECT_EQ(Base::ReadFile(data + "/version.txt"), "1.2.1.20261229.Alpha");
    EXPECT_EQ(Base::ReadFile(data + "/res_version.txt"), "1|" + server.Url("/res"));
    EXPECT_EQ(Base::ReadFile(data + "/need_update.txt"), "");
    ExpectListedFilesWhole("after the update");

    // Up to date: the later start runs the updated script at once.
    const std::string later = Play("later.txt");
    EXPECT_NE(later.find(updatedLine), std::string::npos) << later;
    EXPECT_EQ(later.find("restarting"), std::string::npos) << later;
    EXPECT_NE(later.find("sample: hot update: nothing to fetch: levels up to 2 came with an earlier run"),
              std::string::npos)
        << later;
    EXPECT_NE(later.find("sample: restart: none needed"), std::string::npos) << later;
    // Still the four requests of the first run: the later start asked neither the version server
    // nor the resource server.
    EXPECT_EQ(Requests().size(), 4u);
}

TEST_F(HotUpdate, AKilledUpdateListsOnlyWholeFilesAndTheNextRunCompletesIt)
{
    // Killed as each request of the update arrives, before it is answered: the version query, the list, each file.
    for (std::size_t kill = 0; kill < 4; ++kill)
    {
        // Each pass begins as a first run, and the emptied request list makes the indexes start at
        // 0 again.
        fs::remove_all(home);
        {
            const std::lock_guard guard(lock);
            requests.clear();
        }
        std::mutex pidLock;
        std::condition_variable pidSet;
        // 0 stands for a process not known yet.
        pid_t pid = 0;
        onRequest = [&](std::size_t index) {
            if (index != kill)
                return;
            std::unique_lock guard(pidLock);
            // The request can arrive before the test has stored the process id. Without this wait,
            // kill would get 0, which signals the caller's whole process group, the test included.
            pidSet.wait(guard, [&] { return pid != 0; });
            ::kill(pid, SIGKILL);
        };
        {
            Player player(package, home, folder / "killed.txt");
            {
                const std::lock_guard guard(pidLock);
                pid = player.Pid();
            }
            pidSet.notify_all();
            const int status = player.Wait();
            // Proves that the kill landed; a player that ended by itself would make the rest of
            // the pass meaningless.
            ASSERT_TRUE(WIFSIGNALED(status)) << kill << "\n" << Base::ReadFile(folder / "killed.txt");
        }
        // The hook refers to locals of this pass, so it is dropped before they go, and the next
        // run is left alone.
        onRequest = nullptr;
        ExpectListedFilesWhole("killed at request " + std::to_string(kill));

        // The home is kept this time, so this run has to finish from whatever the killed one left.
        const std::string output = Play("after-kill.txt");
        EXPECT_NE(output.find(updatedLine), std::string::npos) << kill << "\n" << output;
        ExpectListedFilesWhole("the run after the kill at request " + std::to_string(kill));
        EXPECT_EQ(Base::ReadFile(data + "/need_update.txt"), "") << kill;
    }
}

TEST_F(HotUpdate, AFileWhoseDigestDiffersIsNotStored)
{
    // Of the update's two files this is the one requested last, so level1.txt has already been
    // fetched when the digest fails.
    resources.Corrupt("update/greeting.lua");

    const std::string output = Play("corrupt.txt");

    // Play also expects exit status 0, so a failed download must still let the sample run to its
    // normal end.
    EXPECT_NE(output.find("sample: the download failed; playing what the package holds"), std::string::npos) << output;
    EXPECT_EQ(output.find(updatedLine), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(data + "/update/greeting.lua"));
    // The refused bytes must not stay in the cache folder either.
    EXPECT_FALSE(fs::exists(data + "/cache/update/greeting.lua"));
    // The failure costs only the file concerned; the one fetched before it is kept.
    EXPECT_TRUE(fs::exists(data + "/update/level1.txt"));
    ExpectListedFilesWhole("after the refused file");
}
