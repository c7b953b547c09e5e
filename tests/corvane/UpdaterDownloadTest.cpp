#include "UpdaterFixture.h"

#include <map>
#include <set>

using namespace CorvaneEngine;
using Server = Testing::HttpTestServer;
using Testing::Updating;

namespace
{

struct Downloading : Updating
{
    std::map<std::string, std::string> files = {{"a1.txt", "level one, first"},
                                                {"b1.txt", "level one, second"},
                                                {"dir/c2.txt", "level two"},
                                                {"d3.txt", std::string(5000, 'd')}};
    std::map<std::string, int> levels = {{"a1.txt", 1}, {"b1.txt", 1}, {"dir/c2.txt", 2}, {"d3.txt", 3}};
    std::string needList;

    void SetUp() override
    {
        updater->Init();
        for (const auto& [name, body] : files)
            needList += ServeFile(name, body, levels[name]) + "\n";
        WriteNeed(needList);
        WriteData("res_version.txt", "1|" + server.Url("/res"));
        updater->Init();
    }

    void WriteNeed(const std::string& list) { WriteData("need_update.txt", list); }

    std::string Line(const std::string& name) const
    {
        return name + "|" + Base::Md5Hex(files.at(name)) + "|" + std::to_string(files.at(name).size()) + "|" +
               std::to_string(levels.at(name));
    }

    std::vector<std::string> FetchedFiles() const
    {
        std::vector<std::string> fetched;
        for (const auto& request : server.Requests())
            fetched.push_back(request.target.substr(5));
        return fetched;
    }
};

} // namespace

TEST_F(Downloading, FetchesTheLevelsInOrderAndRecordsEachCompletedLevel)
{
    const std::int64_t total = 16 + 17 + 9 + 5000;
    EXPECT_EQ(updater->GetNeedDownloadInfo(3), "4|" + std::to_string(total));
    EXPECT_EQ(updater->GetNeedDownloadInfo(1), "2|33");
    EXPECT_EQ(updater->GetNeedDownloadInfo(0), "0|0");

    // The level-2 file is held until the test has seen the record, and the level-3 file is first refused.
    auto held = Server::Reply::Text(files["dir/c2.txt"]);
    held.holdAfter = 1;
    server.Serve("/res/dir/c2.txt", held);
    server.Serve("/res/d3.txt", Server::Reply::Text("later", 503));
    updater->Start(3);
    ASSERT_TRUE(Frames([&] { return server.Requests().size() == 3; }));
    // Level 1 is recorded when the first level-2 file begins.
    EXPECT_EQ(ReadData("version.txt"), "1.1.0.20180101.Alpha");
    server.Release();
    ASSERT_TRUE(Frames([&] { return RunEnded(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"START 0/5042", "PROGRESS 16/5042", "PROGRESS 33/5042",
                                                "PROGRESS 42/5042", "ERROR 42/5042"}));
    // Level 2 was complete when level 3 began; level 3 is not.
    EXPECT_EQ(ReadData("version.txt"), "1.2.0.20180101.Alpha");

    server.Serve("/res/d3.txt", Server::Reply::Text(files["d3.txt"]));
    Download(3);
    EXPECT_EQ(events, (std::vector<std::string>{"START 0/5000", "PROGRESS 5000/5000", "END 5000/5000"}));
    EXPECT_EQ(ReadData("version.txt"), "1.3.0.20180101.Alpha");
    EXPECT_EQ(ReadData("res_version.txt"), "0|" + server.Url("/res"));
    const auto fetched = FetchedFiles();
    ASSERT_EQ(fetched.size(), 5u);
    EXPECT_EQ(std::set<std::string>(fetched.begin(), fetched.begin() + 2), (std::set<std::string>{"a1.txt", "b1.txt"}));
    EXPECT_EQ(fetched[2], "dir/c2.txt");

    for (const auto& [name, body] : files)
        EXPECT_EQ(ReadData(name), body) << name;
    EXPECT_TRUE(std::filesystem::is_empty(InData("cache/dir")));
    // Stored entries leave the need list; the updated list holds each once.
    EXPECT_EQ(ReadData("need_update.txt"), "");
    EXPECT_EQ(ReadData("update.txt"),
              Line(fetched[0]) + "\n" + Line(fetched[1]) + "\n" + Line("dir/c2.txt") + "\n" + Line("d3.txt") + "\n");
    EXPECT_EQ(updater->DownloadToString(), "0|0|1|5000|5000");
    EXPECT_EQ(updater->run_status, 0);
}

TEST_F(Downloading, StartsAndEndsAtOnceWhenNothingIsNeeded)
{
    Download(0);
    EXPECT_EQ(events, (std::vector<std::string>{"START 0/0", "END 0/0"}));
    EXPECT_EQ(updater->DownloadToString(), "0|0|0|0|0");
    EXPECT_TRUE(server.Requests().empty());

    Base::DeleteFile(InData("need_update.txt"));
    EXPECT_EQ(updater->GetNeedDownloadInfo(9), "0|0");
    Download(9);
    EXPECT_EQ(events, (std::vector<std::string>{"START 0/0", "END 0/0"}));
}

TEST_F(Downloading, StopsAtAFileWhoseDigestDiffersAndKeepsWhatWasStored)
{
    server.Serve("/res/dir/c2.txt", Server::Reply::Text("tampered"));

    Download(3);

    EXPECT_EQ(events,
              (std::vector<std::string>{"START 0/5042", "PROGRESS 16/5042", "PROGRESS 33/5042", "ERROR 33/5042"}));
    EXPECT_EQ(updater->run_status, 1);
    EXPECT_FALSE(HasInData("dir/c2.txt"));
    EXPECT_FALSE(HasInData("cache/dir/c2.txt"));
    const std::string listed = ReadData("update.txt");
    EXPECT_EQ(listed.find("dir/c2.txt"), std::string::npos);
    EXPECT_NE(listed.find("a1.txt"), std::string::npos);
    // Level 1 was complete when level 2 began; level 2 is not.
    EXPECT_EQ(Version::APPLICATION_MINOR, 1);

    // The next run fetches only what is missing.
    server.Serve("/res/dir/c2.txt", Server::Reply::Text(files["dir/c2.txt"]));
    const auto before = server.Requests().size();
    Download(3);
    EXPECT_EQ(events.back(), "END 5009/5009");
    EXPECT_EQ(server.Requests().size(), before + 2);
    EXPECT_EQ(ReadData("need_update.txt"), "");
}

TEST_F(Downloading, ReportsAFailedRequest)
{
    server.Serve("/res/b1.txt", Server::Reply::Text("gone", 404));
    WriteNeed(Line("b1.txt") + "\n");
    Download(3);
    EXPECT_EQ(events, (std::vector<std::string>{"START 0/17", "ERROR 0/17"}));
    EXPECT_EQ(log.Of(Runtime::LogType::Error).back(), "网络错误 HTTP/1.1 404 Not Found");
    EXPECT_EQ(ReadData("update.txt"), "<none>");
}

TEST_F(Downloading, PausesBetweenFilesAndGoesOnWhenContinued)
{
    WriteNeed(Line("a1.txt") + "\n" + Line("dir/c2.txt") + "\n");
    auto held = Server::Reply::Text(files["a1.txt"]);
    held.holdAfter = 4;
    server.Serve("/res/a1.txt", held);

    updater->Start(3);
    ASSERT_TRUE(Frames([&] { return server.Requests().size() == 1; }));
    updater->Pause();
    EXPECT_EQ(updater->run_status, 2);
    server.Release();
    ASSERT_TRUE(Frames([&] { return events.size() == 2; }));
    EXPECT_EQ(events[1], "PROGRESS 16/25");
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_EQ(server.Requests().size(), 1u);

    updater->Continue();
    ASSERT_TRUE(Frames([&] { return RunEnded(); }));
    EXPECT_EQ(events.back(), "END 25/25");
}

TEST_F(Downloading, DropsTheFileInFlightWhenStopped)
{
    WriteNeed(Line("a1.txt") + "\n");
    auto held = Server::Reply::Text(files["a1.txt"]);
    held.holdAfter = 4;
    server.Serve("/res/a1.txt", held);

    updater->Start(3);
    ASSERT_TRUE(Frames([&] { return server.Requests().size() == 1; }));
    updater->Stop();
    server.Release();
    for (int frame = 0; frame < 10; ++frame)
        Frame();

    EXPECT_EQ(events, std::vector<std::string>{"START 0/16"});
    EXPECT_EQ(updater->run_status, 0);
    EXPECT_EQ(ReadData("update.txt"), "<none>");
    EXPECT_FALSE(HasInData("a1.txt"));
    EXPECT_EQ(log.Of(Runtime::LogType::Info).back(), "stop download process");
}

TEST_F(Downloading, LeavesEveryListedFileWholeWhateverFileOperationFails)
{
    // One file a level keeps the rounds few; the levels are what makes the record move.
    files.erase("b1.txt");
    const std::string list = Line("a1.txt") + "\n" + Line("dir/c2.txt") + "\n" + Line("d3.txt") + "\n";
    for (long steps = 0;; ++steps)
    {
        ASSERT_LT(steps, 500);
        std::filesystem::remove_all(Data());
        WriteNeed(list);
        WriteData("res_version.txt", "1|" + server.Url("/res"));
        Version::APPLICATION_MINOR = 0;
        updater->Init();

        events.clear();
        Base::FileFaults::FailAfter(steps);
        bool started = true;
        try
        {
            updater->Start(3);
        }
        catch (const Base::FileError&)
        {
            // Reading the lists failed before the run began.
            started = false;
        }
        if (started)
        {
            ASSERT_TRUE(Frames([&] { return RunEnded(); })) << steps;
        }
        Base::FileFaults::Clear();
        if (started && events.back().starts_with("END"))
            break;
        if (started)
        {
            EXPECT_TRUE(events.back().starts_with("ERROR")) << steps;
        }

        // Whatever is listed is whole; the next run completes the rest.
        updater->LoadUpdatedAssetsList();
        for (const auto& [name, entry] : updater->UpdatedTable())
            EXPECT_EQ(Base::Md5HexOfFile(InData(name)), entry.md5) << steps << " " << name;
        Download(3);
        EXPECT_TRUE(events.back().starts_with("END")) << steps;
        for (const auto& [name, body] : files)
            EXPECT_EQ(ReadData(name), body) << steps << " " << name;
        EXPECT_EQ(ReadData("need_update.txt"), "") << steps;
        EXPECT_EQ(Version::APPLICATION_MINOR, 3) << steps;
    }
}

TEST_F(Downloading, SkipsTornLinesOfLocalListsAndAppendsOnAFreshLine)
{
    WriteNeed(Line("a1.txt") + "\ntorn|li\n\n" + Line("b1.txt") + "\n../up.txt|aa|1|1\n" +
              std::string("nul\0.txt|aa|1|1\n", 16) + "|aa|1|1\nbig|aa|9999999999|1\n");
    WriteData("update.txt", "x.txt|aa|1|0\nhalf|writ");
    EXPECT_EQ(updater->GetNeedDownloadInfo(3), "2|33");
    EXPECT_EQ(log.Of(Runtime::LogType::Warning).size(), 6u);

    Download(1);
    EXPECT_EQ(events.back(), "END 33/33");
    updater->LoadUpdatedAssetsList();
    EXPECT_EQ(updater->UpdatedTable().size(), 3u);
    EXPECT_EQ(ReadData("need_update.txt"), "");
}

TEST_F(Downloading, AddsLargeSizesWithoutWrapping)
{
    WriteNeed("a.bin|aa|2000000000|1\nb.bin|bb|2000000000|1\n");
    EXPECT_EQ(updater->GetNeedDownloadInfo(1), "2|4000000000");
}

TEST_F(Downloading, RestoresTheUpdatedListFromItsBackup)
{
    WriteData("update_bak.txt", Line("a1.txt") + "\n");
    WriteNeed(Line("a1.txt") + "\n" + Line("b1.txt") + "\n");
    EXPECT_EQ(updater->GetNeedDownloadInfo(3), "1|17");
    EXPECT_EQ(ReadData("update.txt"), Line("a1.txt") + "\n");

    Download(3);
    EXPECT_EQ(ReadData("update_bak.txt"), Line("a1.txt") + "\n" + Line("b1.txt") + "\n");
    EXPECT_EQ(ReadData("update.txt"), Line("a1.txt") + "\n" + Line("b1.txt") + "\n");
}
