// The real packer and the real player, through the start-up's roads: the first run extracts and starts the scripts,
// a later run goes straight to them, a newer package starts over, damaged scripts are repaired from their backups,
// and the scripts can restart themselves.

#include "PlayerRun.h"
#include "base/Zip.h"
#include "support/Paths.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace
{

using Testing::Quote;

// The search goes on one character after the start of a match, so two matches may share a
// character: "\nstarted 3\nstarted 3\n" holds "\nstarted 3\n" twice, with the middle newline in
// both. Stepping over the whole match would miss the second line.
int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Waits until the file `output` holds `text`, for at most two minutes; answers whether it came.
bool AwaitOutput(const std::string& output, const std::string& text)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // The file is opened anew and read whole in each round, so a text that the player writes
        // in two pieces is found once both are there. A file that does not exist yet reads as
        // empty and just costs another round.
        std::ifstream file(output, std::ios::binary);
        const std::string held{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (held.find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Gives each test a content folder for the packer and a home for the player. The home stays
// between the runs of one test, so a second Play is a later start on the data that the first one
// left. Version and Main change the content alone; the player sees the change after the next Pack.
struct Startup : testing::Test
{
    Testing::TemporaryFolder folder;
    std::string home = folder / "home";
    std::string data = folder / "home/files/zentha";

    Startup()
    {
        // The packer takes the password from this file, the player from LuaBundlePassword in the
        // scene below. The two must agree, or the player cannot open the script bundles.
        folder.Write("password.txt", "e2e-password\n");
        folder.Write("content/app.json", R"({"name":"zentha"})");
        folder.Write("content/scenes/MAIN.json", R"({"objects":[
            {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"Zentha",
                                                  "LuaBundlePassword":"e2e-password"}]},
            {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
        // The start script prints the third number as APPLICATION_REVISE: this record gives
        // "started 3", and a 1.0.4 gives "started 4".
        Version("1.0.3.20260101.RC");
        // With LuaBundleMode=1 the player opens the packed script bundles; with 0 they stay closed
        // and the scripts are not found.
        folder.Write("content/resources/conf/envconf.txt", "LuaBundleMode=1\nOpenSDK=0\n");
        folder.Write("content/Lua/corvane/corvane.lua", "CE = {Director = {}, TimerHandler = {}}");
        // The script quits as soon as it has started, so a run that reaches it ends long before
        // its frame limit.
        Main(R"(
            function CE.Director.OnStartup()
                print("started " .. CorvaneEngine.Version.APPLICATION_REVISE)
                Runtime.Application.Quit()
            end)");
        // What lies in content/files comes to the data folder under the same path, so this becomes
        // home/files/zentha/conf/damaged.txt.
        folder.Write("content/files/conf/damaged.txt", "0123456789");
    }

    void Version(const std::string& record) const { folder.Write("content/resources/conf/version.txt", record); }
    void Main(const std::string& script) const { folder.Write("content/Lua/game/main.lua", script); }

    // Packs the content as it is now and answers the package's path. The old package is removed
    // first, so nothing of it can stay behind. The path is the same for each zip, so one kept from
    // an earlier call leads to the newest package.
    std::string Pack(bool zip = true)
    {
        std::string package = folder / (zip ? "package.zip" : "package");
        std::filesystem::remove_all(package);
        const std::string command = Quote(Testing::ProgramPath("zentha-pack")) + " " + Quote(folder / "content") + " " +
                                    Quote(package) + (zip ? " --zip" : "") + " --password-file " +
                                    Quote(folder / "password.txt");
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return package;
    }

    // Plays on the fixture's home and expects status 0. The frame limit is there for a run that
    // fails to quit: 5000000 frames of 0.02 s are 100000 s of game time, far more than a start
    // needs. A test that expects another status calls RunPlayer itself.
    Testing::PlayerRun Play(const std::string& package, const std::string& frames = "5000000")
    {
        auto run = Testing::RunPlayer({"--package", package, "--home", home, "--step", "0.02", "--frames", frames});
        EXPECT_EQ(run.status, 0) << run.errors;
        return run;
    }

    /// A run that cannot end by itself, ended by SIGTERM a moment after its output holds `text`.
    Testing::PlayerRun PlayUntil(const std::string& package, const std::string& text)
    {
        const std::string output = folder / "until.txt";
        Testing::PlayerRun run;
        {
            Testing::PlayerProcess player(
                {"--package", package, "--home", home, "--step", "0.02", "--frames", "500000000"}, output, "zentha");
            // A text that does not come is noted without leaving the function, so the player still
            // gets its signal and its output still comes back.
            EXPECT_TRUE(AwaitOutput(output, text)) << folder.Read("until.txt");
            // Lets more frames go by, so that a fault of every frame can repeat and be counted
            // before the end.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_EQ(kill(player.Pid(), SIGTERM), 0);
            const int status = player.Wait();
            // An end by the signal itself gives -1 and fails the check below, so status 0 shows
            // that the player caught SIGTERM and shut down in order.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        EXPECT_EQ(run.status, 0);
        // Both streams went to the one file, so `output` holds the error lines too and `errors`
        // stays empty.
        run.output = folder.Read("until.txt");
        return run;
    }
};

// The player's line for a completed extraction. Counting it tells how many extractions a run
// brought to their end.
constexpr const char* extracted = "资源解包完成";

// Waits, without sleeping, until the data folder `parent`/`name` holds at least `count` files that the extraction has
// written and closed. The extraction wipes a data folder that is there and makes it anew, so each new one is watched
// again.
void AwaitExtractedFiles(const std::string& parent, const std::string& name, int count)
{
    const std::string data = parent + "/" + name;
    const int watcher = inotify_init1(IN_CLOEXEC);
    // A fatal assertion leaves this function but not the test that called it, which then goes on
    // without the wait.
    ASSERT_GE(watcher, 0);
    // The parent is watched before the data folder is looked for. In the other order, a folder
    // made between the two steps would go unseen and the wait would run out.
    const int parentWatch = inotify_add_watch(watcher, parent.c_str(), IN_CREATE);
    ASSERT_GE(parentWatch, 0);
    int dataWatch = -1;
    int moved = 0;
    const auto watchData = [&] {
        // The watch is set before the files there are counted, so a file finished between the two
        // steps is not missed. IN_CLOSE_WRITE reports a file written in place, IN_MOVED_TO one
        // that was renamed into the folder.
        dataWatch = inotify_add_watch(watcher, data.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        moved = 0;
        std::error_code error;
        // With the error code, a folder that is already gone again gives an empty listing instead
        // of an exception; the count is then 0 and the next creation starts it anew.
        for (const auto& entry : std::filesystem::directory_iterator(data, error))
            moved += entry.is_regular_file() ? 1 : 0;
    };
    if (std::filesystem::is_directory(data))
        watchData();
    // The bytes are read as inotify_event below, so the buffer needs that type's alignment.
    alignas(inotify_event) char buffer[64 * 1024];
    while (moved < count)
    {
        pollfd ready = {watcher, POLLIN, 0};
        // poll answers 1 when events are ready and 0 after 120 s without any, so an extraction
        // that stands still fails the test instead of hanging it.
        ASSERT_EQ(poll(&ready, 1, 120 * 1000), 1) << "the extraction never began";
        const ssize_t length = read(watcher, buffer, sizeof buffer);
        ASSERT_GT(length, 0);
        bool renewed = false;
        for (ssize_t at = 0; at < length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // An event of the parent counts only if it bears the data folder's name; others made
            // beside it are passed over.
            if (event->wd == parentWatch && event->len > 0 && name == event->name)
                renewed = true;
            else if (event->wd == dataWatch && (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)))
                ++moved;
            // Events differ in length: a fixed head, then `len` bytes of name with its padding. A
            // step by the head's size alone would land inside the name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        // Done after the whole batch: watchData counts afresh, so events of a wiped folder that
        // were added in this batch drop out of `moved`.
        if (renewed)
            watchData();
    }
    close(watcher);
}

// Counts the plain files at every depth, without the folders. A folder that does not exist throws.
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

    // No package holds this file, so it tells whether the data folder was wiped: it must outlive
    // the second run and be gone after the newer package.
    folder.Write("home/files/zentha/mine.txt", "a file of the last run");
    const auto later = Play(package);
    EXPECT_EQ(Count(later.output, extracted), 0) << later.output;
    EXPECT_EQ(Count(later.output, "\nstarted 3\n"), 1) << later.output;
    EXPECT_TRUE(folder.Has("home/files/zentha/mine.txt"));

    // The version record is all that changes, so it alone must bring about the new extraction.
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
    // The third field is the length. The first line's 10 fits the backup of ten bytes, while the
    // file in place gets twelve below and so has to be repaired. The second line lacks fields and
    // the third leads out of the data folder: each gives one format error, and neither may keep
    // the first from its repair or the scripts from starting.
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
    // Writing a file below conf/stuck.txt makes that path a folder.
    folder.Write("home/files/zentha/conf/stuck.txt/inside.txt", "a folder where the file should be");
    // The second click comes only to a run that goes on long after the box's button was pressed.
    folder.Write("input.jsonl", "{\"frame\":5,\"click\":\"confirm\"}\n{\"frame\":100000,\"click\":\"late\"}\n");

    // Without the box nothing quits, so the frame limit ends the run: one that leaves a loaded machine's worker
    // time to check the files.
    const auto withoutBox = Testing::RunPlayer({"--package", package, "--home", home, "--step", "0.02", "--frames",
                                                "20000", "--input", folder / "input.jsonl"});
    EXPECT_EQ(withoutBox.status, 0) << withoutBox.errors;
    EXPECT_EQ(Count(withoutBox.output, "\nstarted 3\n"), 0) << withoutBox.output;
    EXPECT_EQ(Count(withoutBox.output, "检测到文件损坏，请重登游戏。"), 1)
        << "without its package the box logs its text";

    folder.Write("content/resources/ui/msgboxpanel/msgboxpanel.json", R"({"name":"msgboxpanel","components":{"main":{
        "children":[{"name":"content","type":"text"},{"name":"confirm","type":"button"},
                    {"name":"cancel","type":"button"},{"name":"close","type":"button"}],
        "controllers":[{"name":"bt_controller","pages":2}]}}})");
    // The version record is the same as before, so the new package does not start the data folder
    // over and the stuck file is still there to bring up the box.
    const auto withBox = Testing::RunPlayer({"--package", Pack(), "--home", home, "--step", "0.02", "--frames",
                                             "200000", "--input", folder / "input.jsonl"});
    EXPECT_EQ(withBox.status, 0) << withBox.errors;
    EXPECT_EQ(Count(withBox.output, "\nstarted 3\n"), 0) << withBox.output;
    EXPECT_EQ(Count(withBox.output, "no button named confirm"), 0) << "the click found the box";
    // The late click is due at frame 100000, half of the 200000 allowed. A run that was still
    // going would reach it without a box and log the missing button, so the silence shows that the
    // confirm button had quit the run.
    EXPECT_EQ(Count(withBox.output, "no button named late"), 0) << "and quit, long before the frame limit";
}

TEST_F(Startup, TheScriptsCanRestartThemselves)
{
    // The first start finds no "restarted", sets it and restarts; the second finds "yes" and
    // quits. The value has to outlive the restart, or the scripts would restart without end.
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
    // One search over the joined lines checks their order as well: the restart is logged before
    // the old scripts get their OnShutdown, with nothing in between.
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
        // Each round begins without a home, so that its cut run is a first run again.
        std::filesystem::remove_all(home);
        const auto cut =
            Testing::RunPlayer({"--package", package, "--home", home, "--step", "0.02", "--frames", frames});
        EXPECT_EQ(cut.status, 0) << cut.errors;
        // The machine's speed decides whether the worker was done, so both outcomes are allowed.
        // assets.txt is there only after a completed extraction and tells which it was: the next
        // start must extract once if the file is missing and not at all if it is there.
        const bool finished = folder.Has("home/files/zentha/assets.txt");
        const auto next = Play(package);
        EXPECT_EQ(Count(next.output, extracted), finished ? 0 : 1) << next.output;
        EXPECT_EQ(Count(next.output, "\nstarted 3\n"), 1) << next.output;
    }
}

TEST_F(Startup, ASecondPlayerOnAHomeInUseGivesOneLineAndTheFirstRunsToItsEnd)
{
    const auto package = Pack();
    // The first player holds the home before it reads its input, and waits there for the input's writer.
    const std::string input = folder / "input.fifo";
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
    Testing::PlayerProcess first(
        {"--package", package, "--home", home, "--step", "0.02", "--frames", "200000", "--input", input},
        folder / "first.log", "zentha");
    // Opening a FIFO for writing blocks until a reader opens it. When this returns, the first
    // player has come to its input and therefore holds the home, without any sleep or guess at the
    // time.
    const int writer = ::open(input.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);

    // The first player is still waiting for input here, so the home is surely in use. The refusal
    // must come before anything goes to standard output.
    const auto second = Testing::RunPlayer({"--package", package, "--home", home, "--step", "0.02"});
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.errors, "zentha: Another player runs on the home " + home + "\n");
    EXPECT_EQ(second.output, "");

    ::close(writer);
    // With its one writer closed the FIFO reads as ended, so the first player goes on, extracts
    // and quits through its script. Waiting for it before that would block both.
    const int status = first.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto output = folder.Read("first.log");
    EXPECT_EQ(Count(output, extracted), 1) << output;
    EXPECT_EQ(Count(output, "\nstarted 3\n"), 1) << output;
    EXPECT_TRUE(folder.Has("home/files/zentha/assets.txt"));

    // The hold ends with the player.
    EXPECT_EQ(Count(Play(package).output, "\nstarted 3\n"), 1);
}

TEST_F(Startup, ADamagedScriptBundleIsExtractedAgainAndTheScriptsRun)
{
    const auto package = Pack();
    Play(package);
    const std::string bundle = "home/files/zentha/lua_game.assetpack";
    const auto whole = folder.Read(bundle);
    const struct
    {
        const char* damage;
        std::string bytes;
    } damages[] = {
        {"a flipped byte", whole.substr(0, 60) + char(whole[60] ^ 1) + whole.substr(61)},
        {"a cut", whole.substr(0, whole.size() - 10)},
    };
    for (const auto& [damage, bytes] : damages)
    {
        folder.Write(bundle, bytes);
        // As a hot update leaves it: after the fresh extraction the packaged record counts again, so that the next
        // update fetches what the package lacks.
        folder.Write("home/files/zentha/version.txt", "1.0.9.20260101.RC");
        const auto run = Play(package);
        EXPECT_EQ(Count(run.output, "The script bundle lua_game.assetpack of the data folder cannot be read; the data "
                                    "folder is extracted again"),
                  1)
            << damage << run.output;
        EXPECT_EQ(Count(run.output, extracted), 1) << damage;
        // The record written above says 1.0.9, so "started 3" also shows that the package's own
        // 1.0.3 has replaced it.
        EXPECT_EQ(Count(run.output, "\nstarted 3\n"), 1) << damage << run.output;
        // The bundle is whole again byte for byte, so the next round starts from an undamaged data
        // folder.
        EXPECT_EQ(folder.Read(bundle), whole) << damage;
    }

    // A bundle as listed that the password does not open is no damage: extracting it again would not help.
    folder.Write("content/scenes/MAIN.json", R"({"objects":[
        {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"Zentha",
                                              "LuaBundlePassword":"another-password"}]},
        {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
    // The packer still uses password.txt, so the bundles in the data folder match their list and
    // only the scene's password is wrong. The scripts cannot start and quit, so the run gets a
    // small frame limit to end it.
    const auto wrongPassword =
        Testing::RunPlayer({"--package", Pack(), "--home", home, "--step", "0.02", "--frames", "20000"});
    EXPECT_EQ(Count(wrongPassword.output, "cannot be read"), 0) << wrongPassword.output;
    EXPECT_EQ(Count(wrongPassword.output, extracted), 0) << wrongPassword.output;
    EXPECT_EQ(folder.Read(bundle), whole);
}

TEST_F(Startup, AScriptBundleThatStaysDamagedStopsTheStartBehindTheMessageBoxNamingIt)
{
    // The package's own archive holds a damaged bundle, though its list names the whole one.
    const auto package = Pack(false);
    // The folder form of the package is used because its archive then lies on the disk as a file
    // of its own, which can be replaced.
    const std::string archive = package + "/assets/resources.zip";
    const auto original = Base::ZipArchive::Open(archive);
    Base::ZipWriter damaged;
    for (const auto& name : original.EntryNames())
    {
        auto bytes = original.ReadByName(name);
        // One bit of one entry changes and the rest is copied as it is. The writer builds a new
        // archive around the changed bytes, so the zip itself can be read and the damage shows
        // only against the package's list.
        if (name == "lua_game.assetpack")
            bytes[60] = char(bytes[60] ^ 1);
        damaged.Add(name, bytes);
    }
    // All entries are read before this, as the new archive goes to the path of the one they come
    // from.
    damaged.Save(archive);

    // Without the box's package nothing quits: once the box is up, the run is ended from outside.
    const std::string output = folder / "damaged.txt";
    {
        Testing::PlayerProcess player({"--package", package, "--home", home, "--step", "0.02", "--frames", "50000000"},
                                      output, "zentha");
        EXPECT_TRUE(AwaitOutput(output, "检测到文件损坏")) << folder.Read("damaged.txt");
        // Should this assertion leave the test early, the destructor of `player` still kills and
        // reaps the process.
        ASSERT_EQ(kill(player.Pid(), SIGTERM), 0);
        const int status = player.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    Testing::PlayerRun run;
    run.output = folder.Read("damaged.txt");
    // One extraction is that of the first start, the second the attempt to restore the bundle. It
    // brings the same damaged bytes, and the player must then stop instead of extracting for a
    // third time.
    EXPECT_EQ(Count(run.output, extracted), 2) << run.output;
    EXPECT_EQ(Count(run.output, "\nstarted "), 0) << run.output;
    EXPECT_EQ(Count(run.output, "The script bundle lua_game.assetpack of the data folder cannot be read and cannot be "
                                "restored"),
              1)
        << run.output;
    EXPECT_EQ(Count(run.output, "检测到文件损坏，请重登游戏。\nlua_game.assetpack"), 1)
        << "without its package the box logs its text";
}

TEST_F(Startup, OnlyThePackagesScriptsRunWhateverTheWorkingDirectoryAndTheEnvironmentHold)
{
    for (const char* name : {"w", "v", "n", "m"})
        folder.Write(std::string("content/Lua/game/") + name + ".lua", "return 'the package'");
    // Each of the four modules returns the place it came from, so one printed line shows where all
    // of them were found. The other four are libraries the player brings along, for which it is
    // enough that require answers a table.
    Main(R"(
        function CE.Director.OnStartup()
            local from = {}
            for _, name in ipairs({"w", "v", "n", "m"}) do
                table.insert(from, name .. " from " .. require("game." .. name))
            end
            for _, name in ipairs({"ffi", "lpeg", "rapidjson", "pb"}) do
                table.insert(from, name .. " " .. type(require(name)))
            end
            print(table.concat(from, ", "))
            Runtime.Application.Quit()
        end)");
    // The working directory shadows a script and a native library; the variables name the others, ahead of the
    // interpreter's own folders (";;").
    folder.Write("cwd/game/w.lua", "return 'the working directory'");
    // Plain text under a library's name: if the player took it for game.n, loading would fail and
    // the expected line would not come.
    folder.Write("cwd/game/n.so", "not a library");
    folder.Write("cwd/elsewhere/game/v.lua", "return 'LUA_PATH'");
    folder.Write("cwd/elsewhere/game/m.so", "not a library");
    // Lua puts the module's name for the question mark and turns its dots into slashes, so game.v
    // leads to cwd/elsewhere/game/v.lua and game.m to cwd/elsewhere/game/m.so. Both variables must
    // be without effect for the package's v and m to be found.
    const auto run = Testing::RunPlayerIn(
        folder / "cwd",
        {{"LUA_PATH", folder / "cwd/elsewhere/?.lua;;"}, {"LUA_CPATH", folder / "cwd/elsewhere/?.so;;"}},
        {"--package", Pack(), "--home", home, "--step", "0.02", "--frames", "200000"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Count(run.output, "\nw from the package, v from the package, n from the package, m from the package, "
                                "ffi table, lpeg table, rapidjson table, pb table\n"),
              1)
        << run.output;
}

TEST_F(Startup, TheScriptsStartWithTheWorldSceneActive)
{
    // The active scene is printed before and after the view object is made, since making it
    // changes which scene is active.
    Main(R"(
        function CE.Director.OnStartup()
            local F = CorvaneEngine.Facade.SharedInstance()
            local early = Runtime.SceneObject.Create("early")
            print("active " .. F.SceneManager:GetActiveScene() .. ", created in " .. early.scene)
            local view = F.ObjectManager:CreateViewSceneObject("view")
            print("view object in " .. view.scene .. ", then active " .. F.SceneManager:GetActiveScene())
            Runtime.Application.Quit()
        end)");
    const auto run = Play(Pack());
    EXPECT_EQ(Count(run.output, "\nactive WORLD, created in WORLD\n"), 1) << run.output;
    // There is no view scene: the object stays where objects are made, and the activated scenes' first, or the main
    // scene, is active again afterwards.
    EXPECT_EQ(Count(run.output, "\nview object in WORLD, then active MAIN\n"), 1) << run.output;
    // The log says once that there is no scene named VIEW; the object is made all the same.
    EXPECT_EQ(Count(run.output, "不存在名称为‘VIEW’的场景实例"), 1) << run.output;
}

TEST_F(Startup, AStartThatFailsSaysWhichStepAndAFaultOfEveryFrameIsWrittenOnceThenCounted)
{
    // Without "CE" every frame's call fails the same way: one line, and its count at the end.
    const std::string update = "GameController.Update: The Lua table of CE.Director.OnUpdate does not exist";
    // `updates` is the expected count both of the fault's own line and of the closing line that
    // sums up its repeats. In the first case CE never comes to exist, so each frame's call fails;
    // in the second CE.Director exists, and only the failed start is reported.
    const struct
    {
        const char* corvane;
        const char* main;
        std::string error;
        int updates;
    } cases[] = {
        {"error('the corvane script fails')", "", "E The scripts could not start: corvane.corvane failed: ", 1},
        {"CE = {Director = {}}", "error('the main script fails')",
         "E The scripts could not start: game.main failed: ", 0},
    };
    for (const auto& each : cases)
    {
        // The version record is the same in both cases, so on the old home the player would go on
        // with the scripts already extracted there and not see the new ones.
        std::filesystem::remove_all(home);
        folder.Write("content/Lua/corvane/corvane.lua", each.corvane);
        Main(each.main);
        // Nothing quits a start that failed: once its line is out and frames have gone by, the run is ended from
        // outside, through the orderly shutdown that writes the counts.
        const auto run = PlayUntil(Pack(), each.updates ? "\nE " + update : each.error);
        EXPECT_EQ(Count(run.output, each.error), 1) << run.output;
        EXPECT_EQ(Count(run.output, "An extraction handler failed"), 0) << run.output;
        // The closing line holds the same text behind its count. The leading "\nE " keeps it out
        // of this number, which is thus the fault's own line alone.
        EXPECT_EQ(Count(run.output, "\nE " + update), each.updates) << run.output;
        EXPECT_EQ(Count(run.output, " more times, not written again) " + update), each.updates) << run.output;
    }
}

TEST_F(Startup, ARunThatEndsEarlySaysWhyAndCountsTheErrorsThatTheLogKeptQuiet)
{
    const auto package = Pack();
    // A single frame of 0.02 s ends the run long before the logo's 1.5 s are over, so the scripts
    // have had no chance to start.
    const auto cut = Testing::RunPlayer({"--package", package, "--home", home, "--step", "0.02", "--frames", "1"});
    EXPECT_EQ(Count(cut.output, "W The run ended after its 1 frames (--frames) before the scripts started"), 1)
        << cut.output;

    // Quit does not leave the function, so the third frame still raises its error after asking for
    // the end. That makes three errors, the number that the closing line must give.
    Main(R"(
        local frames = 0
        function CE.Director.OnStartup() print("started") end
        function CE.Director.OnUpdate()
            frames = frames + 1
            if frames == 3 then Runtime.Application.Quit() end
            error("a fault of frame " .. frames)
        end)");
    // The short run before this extracted nothing, so the new main.lua reaches the data folder
    // although the version record is unchanged.
    const auto quiet = Play(Pack());
    EXPECT_EQ(Count(quiet.output, "a fault of frame"), 0) << quiet.output;
    EXPECT_EQ(Count(quiet.output, "before the scripts started"), 0) << quiet.output;
    EXPECT_EQ(Count(quiet.output, "W 3 errors of the scripts were caught and not written to this log: add "
                                  "\"OpenGM\": true to GameSetting"),
              1)
        << quiet.output;
}

// A signal during the first extraction of many files ends the run between two of them, through the orderly
// shutdown, and leaves no half-written file; the next start extracts them all.
TEST_F(Startup, ASignalDuringALargeFirstExtractionStopsItAndTheNextStartExtractsEveryFile)
{
    // Enough files that the extraction is still far from its end when the signal comes after the
    // first hundred.
    constexpr int fileCount = 4000;
    for (int index = 0; index < fileCount; ++index)
        folder.Write(fmt::format("content/files/f{:04}.txt", index), fmt::format("file {}\n", index));
    const auto package = Pack();
    for (const int signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(home);
        // AwaitExtractedFiles puts a watch on home/files, which must exist for that; the player
        // may not have made it by then.
        std::filesystem::create_directories(folder / "home/files");
        const std::string output = folder / "signalled.txt";
        {
            Testing::PlayerProcess player(
                {"--package", package, "--home", home, "--step", "0.02", "--frames", "5000000"}, output, "zentha");
            AwaitExtractedFiles(folder / "home/files", "zentha", 100);
            ASSERT_EQ(kill(player.Pid(), signal), 0);
            const int status = player.Wait();
            // A normal exit with 0 shows that the player handled the signal; if the signal itself
            // had ended it, WIFEXITED would be false.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder.Read("signalled.txt");
        }
        const std::string signalled = folder.Read("signalled.txt");
        EXPECT_NE(signalled.find("entries, as the application quits; the next start extracts again"), std::string::npos)
            << signalled;
        EXPECT_EQ(Count(signalled, extracted), 0);
        // Without this file the next start takes the data folder for unfinished and extracts
        // again.
        EXPECT_FALSE(folder.Has("home/files/zentha/assets.txt"));
        // A completed data folder holds the 4000 files and the bundles and records besides, so any
        // number below 4000 means that the extraction was cut short.
        EXPECT_LT(FilesIn(data), static_cast<std::size_t>(fileCount)) << "the extraction went on to its end";
        // The check for half-written files: no name with a leading dot may be left at any depth.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
            EXPECT_FALSE(entry.path().filename().string().starts_with('.')) << entry.path();
    }

    // On the home that the last signal left. In a stepped run nothing sleeps, so the frames of a long extraction
    // are many.
    const auto next = Play(package, "5000000");
    EXPECT_EQ(Count(next.output, extracted), 1) << next.output;
    EXPECT_EQ(Count(next.output, "\nstarted 3\n"), 1) << next.output;
    // Each file holds its own index, f0007.txt for example "file 7", so a swapped file is noticed
    // as well as a missing one. The assertion is fatal so that the first bad file ends the test,
    // not thousands of failures.
    for (int index = 0; index < fileCount; ++index)
        ASSERT_EQ(folder.Read(fmt::format("home/files/zentha/f{:04}.txt", index)), fmt::format("file {}\n", index));
}

TEST_F(Startup, AScriptNamesACommandClassForAMessageOfItsOwnAsTheDocsShow)
{
    // The command class calls OnApplicationDidFinishLaunching, so the script's own message comes
    // back as "launched". The second registration asks for a message name that the script did not
    // register and must be refused: pcall then gives false, and the plain search in its message
    // finds the name of the failing call, which prints "again false true".
    Main(R"(
        local facade = CorvaneEngine.Facade.SharedInstance()
        function CE.Director.OnApplicationDidFinishLaunching() print("launched") end
        function CE.Director.OnStartup()
            facade:RegisterCommand("MyGame.Launched", "CorvaneEngine.FinishLaunchingCommand")
            facade:SendMessageCommand("MyGame.Launched", nil)
            local ok, message = pcall(facade.RegisterCommand, facade, "CE.Director.OnApplicationDidFinishLaunching",
                                      "CorvaneEngine.FinishLaunchingCommand")
            print("again " .. tostring(ok) .. " " .. tostring(message:find("RegisterCommand", 1, true) ~= nil))
            Runtime.Application.Quit()
        end)");
    const auto run = Play(Pack());
    EXPECT_EQ(Count(run.output, "\nlaunched\n"), 1) << run.output;
    EXPECT_EQ(Count(run.output, "\nagain false true\n"), 1) << run.output;
}

TEST_F(Startup, APackedGameWhoseEnvconfLeavesTheBundlesClosedIsToldWhyItsScriptsAreNotFound)
{
    folder.Write("content/resources/conf/envconf.txt", "LuaBundleMode=0\nOpenSDK=0\n");
    // Nothing quits after a failed start, so the run is ended by signal once the line is there.
    const auto run = PlayUntil(Pack(), "E The scripts could not start");
    // The reason stands between "failed" and the colon, where a failure of the script itself has
    // nothing, so this text cannot match an ordinary script error.
    EXPECT_EQ(Count(run.output, "E The scripts could not start: corvane.corvane failed (the script bundles stay closed "
                                "while envconf's LuaBundleMode is off): "),
              1)
        << run.output;
}
