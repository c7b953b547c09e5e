// The real packer and the real player, through the start-up's roads: the first run extracts and starts the scripts,
// a later run goes straight to them, a newer package starts over, damaged scripts are repaired from their backups,
// and the scripts can restart themselves.

#include "PlayerRun.h"
#include "support/Paths.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace
{

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct Startup : testing::Test
{
    Testing::TemporaryFolder folder;
    std::string home = folder / "home";
    std::string data = folder / "home/files/zentha";

    Startup()
    {
        folder.Write("password.txt", "e2e-password\n");
        folder.Write("content/app.json", R"({"name":"zentha"})");
        folder.Write("content/scenes/MAIN.json", R"({"objects":[
            {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"Zentha",
                                                  "LuaBundlePassword":"e2e-password"}]},
            {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
        Version("1.0.3.20260101.RC");
        folder.Write("content/resources/conf/envconf.txt", "LuaBundleMode=1\nOpenSDK=0\n");
        folder.Write("content/Lua/corvane/corvane.lua", "CE = {Director = {}, TimerHandler = {}}");
        Main(R"(
            function CE.Director.OnStartup()
                print("started " .. CorvaneEngine.Version.APPLICATION_REVISE)
                Runtime.Application.Quit()
            end)");
        folder.Write("content/files/conf/damaged.txt", "0123456789");
    }

    void Version(const std::string& record) const { folder.Write("content/resources/conf/version.txt", record); }
    void Main(const std::string& script) const { folder.Write("content/Lua/game/main.lua", script); }

    std::string Pack()
    {
        std::string package = folder / "package.zip";
        std::filesystem::remove(package);
        const std::string command = Quote(Testing::ProgramPath("zentha-pack")) + " " + Quote(folder / "content") + " " +
                                    Quote(package) + " --zip --password-file " + Quote(folder / "password.txt");
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return package;
    }

    Testing::PlayerRun Play(const std::string& package, const std::string& frames = "200000")
    {
        auto run = Testing::RunPlayer({"--package", package, "--home", home, "--step", "0.02", "--frames", frames});
        EXPECT_EQ(run.status, 0) << run.errors;
        return run;
    }
};

constexpr const char* extracted = "资源解包完成";

// Waits, without sleeping, until the data folder `parent`/`name` holds at least `count` files that the extraction has
// written and closed. The extraction wipes a data folder that is there and makes it anew, so each new one is watched
// again.
void AwaitExtractedFiles(const std::string& parent, const std::string& name, int count)
{
    const std::string data = parent + "/" + name;
    const int watcher = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    const int parentWatch = inotify_add_watch(watcher, parent.c_str(), IN_CREATE);
    ASSERT_GE(parentWatch, 0);
    int dataWatch = -1;
    int moved = 0;
    const auto watchData = [&] {
        dataWatch = inotify_add_watch(watcher, data.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        moved = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(data, error))
            moved += entry.is_regular_file() ? 1 : 0;
    };
    if (std::filesystem::is_directory(data))
        watchData();
    alignas(inotify_event) char buffer[64 * 1024];
    while (moved < count)
    {
        pollfd ready = {watcher, POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 120 * 1000), 1) << "the extraction never began";
        const ssize_t length = read(watcher, buffer, sizeof buffer);
        ASSERT_GT(length, 0);
        bool renewed = false;
        for (ssize_t at = 0; at < length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->wd == parentWatch && event->len > 0 && name == event->name)
                renewed = true;
            else if (event->wd == dataWatch && (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)))
                ++moved;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        if (renewed)
            watchData();
    }
    close(watcher);
}

std::size_t FilesIn(const std::string& folder)
{
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    return files;
}

} // namespace

TEST_F(Startup, TheFirstRunExtractsALaterRunGoesStraightToTheScriptsAndANewerPackageStartsOver)
{
    const auto package = Pack();
    const auto first = Play(package);
    EXPECT_EQ(Count(first.output, extracted), 1) << first.output;
    EXPECT_EQ(Count(first.output, "\nstarted 3\n"), 1) << first.output;
    EXPECT_TRUE(folder.Has("home/files/zentha/assets.txt"));
    EXPECT_EQ(folder.Read("home/files/zentha/version.txt"), "1.0.3.20260101.RC");

    folder.Write("home/files/zentha/mine.txt", "a file of the last run");
    const auto later = Play(package);
    EXPECT_EQ(Count(later.output, extracted), 0) << later.output;
    EXPECT_EQ(Count(later.output, "\nstarted 3\n"), 1) << later.output;
    EXPECT_TRUE(folder.Has("home/files/zentha/mine.txt"));

    Version("1.0.4.20260201.RC");
    const auto newer = Play(Pack());
    EXPECT_EQ(Count(newer.output, extracted), 1) << newer.output;
    EXPECT_EQ(Count(newer.output, "\nstarted 4\n"), 1) << newer.output;
    EXPECT_FALSE(folder.Has("home/files/zentha/mine.txt")) << "the data folder was wiped";
}

TEST_F(Startup, DamagedScriptFilesAreRepairedFromTheirBackups)
{
    const auto package = Pack();
    Play(package);
    folder.Write("home/files/zentha/codebak/conf/damaged.txt", "0123456789");
    folder.Write("home/files/zentha/codebak/codebak.txt",
                 "conf/damaged.txt|md5|10|0\nconf/short.txt|md5\n../outside.txt|md5|1|0\n");
    folder.Write("home/files/zentha/codebak/codebakcomplete.txt", "");
    folder.Write("home/files/zentha/conf/damaged.txt", "0123456789ab");

    const auto run = Play(package);
    EXPECT_EQ(folder.Read("home/files/zentha/conf/damaged.txt"), "0123456789") << run.output;
    EXPECT_EQ(Count(run.output, "文件格式错误！！！"), 2) << "the short line and the path that leaves the folder";
    EXPECT_EQ(Count(run.output, "\nstarted 3\n"), 1) << run.output;
}

TEST_F(Startup, AFileThatStaysDamagedStopsTheStartBehindTheMessageBoxWhoseButtonsQuit)
{
    const auto package = Pack();
    Play(package);
    // The backup is as long as the list says, but the copy cannot replace a folder in the target's place.
    folder.Write("home/files/zentha/codebak/conf/stuck.txt", "0123");
    folder.Write("home/files/zentha/codebak/codebak.txt", "conf/stuck.txt|md5|4|0\n");
    folder.Write("home/files/zentha/codebak/codebakcomplete.txt", "");
    folder.Write("home/files/zentha/conf/stuck.txt/inside.txt", "a folder where the file should be");
    // The second click comes only to a run that goes on long after the box's button was pressed.
    folder.Write("input.jsonl", "{\"frame\":5,\"click\":\"confirm\"}\n{\"frame\":100000,\"click\":\"late\"}\n");

    // Without the box nothing quits, so the frame limit ends the run: one that leaves a loaded machine's worker
    // time to check the files.
    const auto withoutBox = Testing::RunPlayer({"--package", package, "--home", home, "--step", "0.02", "--frames",
                                                "20000", "--input", folder / "input.jsonl"});
    EXPECT_EQ(withoutBox.status, 0) << withoutBox.errors;
    EXPECT_EQ(Count(withoutBox.output, "started"), 0) << withoutBox.output;
    EXPECT_EQ(Count(withoutBox.output, "检测到文件损坏，请重登游戏。"), 1)
        << "without its package the box logs its text";

    folder.Write("content/resources/ui/msgboxpanel/msgboxpanel.json", R"({"name":"msgboxpanel","components":{"main":{
        "children":[{"name":"content","type":"text"},{"name":"confirm","type":"button"},
                    {"name":"cancel","type":"button"},{"name":"close","type":"button"}],
        "controllers":[{"name":"bt_controller","pages":2}]}}})");
    const auto withBox = Testing::RunPlayer({"--package", Pack(), "--home", home, "--step", "0.02", "--frames",
                                             "200000", "--input", folder / "input.jsonl"});
    EXPECT_EQ(withBox.status, 0) << withBox.errors;
    EXPECT_EQ(Count(withBox.output, "started"), 0) << withBox.output;
    EXPECT_EQ(Count(withBox.output, "no button named confirm"), 0) << "the click found the box";
    EXPECT_EQ(Count(withBox.output, "no button named late"), 0) << "and quit, long before the frame limit";
}

TEST_F(Startup, TheScriptsCanRestartThemselves)
{
    Main(R"(
        function CE.Director.OnStartup()
            local restarted = CorvaneEngine.Environment.GetGlobalEnv("restarted")
            print("started " .. tostring(restarted))
            if restarted then
                Runtime.Application.Quit()
            else
                CorvaneEngine.Environment.SetGlobalEnv("restarted", "yes")
                CorvaneEngine.Facade.SharedInstance():Restartup()
            end
        end
        function CE.Director.OnShutdown() print("shut down") end)");
    const auto run = Play(Pack());
    EXPECT_NE(run.output.find("\nstarted nil\nI start____\nshut down\n"), std::string::npos) << run.output;
    EXPECT_EQ(Count(run.output, "\nstarted yes\n"), 1) << run.output;
    EXPECT_EQ(Count(run.output, "shut down"), 2) << "the restart and the end";
}

TEST_F(Startup, ARunEndedDuringTheExtractionEndsCleanlyAndTheNextStartCompletesIt)
{
    const auto package = Pack();
    // The logo waits 1.5 s of game time, 75 frames here; a few frames later the worker is extracting when the run
    // ends, or has just finished.
    for (const char* frames : {"76", "78", "80"})
    {
        std::filesystem::remove_all(home);
        const auto cut =
            Testing::RunPlayer({"--package", package, "--home", home, "--step", "0.02", "--frames", frames});
        EXPECT_EQ(cut.status, 0) << cut.errors;
        const bool finished = folder.Has("home/files/zentha/assets.txt");
        const auto next = Play(package);
        EXPECT_EQ(Count(next.output, extracted), finished ? 0 : 1) << next.output;
        EXPECT_EQ(Count(next.output, "\nstarted 3\n"), 1) << next.output;
    }
}

// A signal during the first extraction of many files ends the run between two of them, through the orderly
// shutdown, and leaves no half-written file; the next start extracts them all.
TEST_F(Startup, ASignalDuringALargeFirstExtractionStopsItAndTheNextStartExtractsEveryFile)
{
    constexpr int fileCount = 4000;
    for (int index = 0; index < fileCount; ++index)
        folder.Write(fmt::format("content/files/f{:04}.txt", index), fmt::format("file {}\n", index));
    const auto package = Pack();
    for (const int signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(folder / "home/files");
        const std::string output = folder / "signalled.txt";
        {
            Testing::PlayerProcess player(
                {"--package", package, "--home", home, "--step", "0.02", "--frames", "5000000"}, output, "zentha");
            AwaitExtractedFiles(folder / "home/files", "zentha", 100);
            ASSERT_EQ(kill(player.Pid(), signal), 0);
            const int status = player.Wait();
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder.Read("signalled.txt");
        }
        const std::string signalled = folder.Read("signalled.txt");
        EXPECT_NE(signalled.find("entries, as the application quits; the next start extracts again"), std::string::npos)
            << signalled;
        EXPECT_EQ(Count(signalled, extracted), 0);
        EXPECT_FALSE(folder.Has("home/files/zentha/assets.txt"));
        EXPECT_LT(FilesIn(data), static_cast<std::size_t>(fileCount)) << "the extraction went on to its end";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
            EXPECT_FALSE(entry.path().filename().string().starts_with('.')) << entry.path();
    }

    // On the home that the last signal left. In a stepped run nothing sleeps, so the frames of a long extraction
    // are many.
    const auto next = Play(package, "5000000");
    EXPECT_EQ(Count(next.output, extracted), 1) << next.output;
    EXPECT_EQ(Count(next.output, "\nstarted 3\n"), 1) << next.output;
    for (int index = 0; index < fileCount; ++index)
        ASSERT_EQ(folder.Read(fmt::format("home/files/zentha/f{:04}.txt", index)), fmt::format("file {}\n", index));
}
