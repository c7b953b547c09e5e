/*
 * Runs the Downloader's queue, and in one test a bare HttpDownload, against local servers. Files
 * added with AddDownloadResource wait for StartDownload; a transfer then works on a pool thread
 * and its news reaches the fixture's handler in later frames, where it is sorted into `events`,
 * `progress` and `timeline`. RunQueue alternates a frame with a join of the workers until the
 * queue stops. Tests that interrupt a transfer step the frames themselves and first wait until the
 * server shows that it is under way.
 */
#include "EngineFixture.h"
#include "corvane/network/Downloader.h"
#include "corvane/network/HttpDownload.h"
#include "runtime/io/WebSettings.h"
#include "support/HttpTestServer.h"
#include "support/TcpTestServer.h"

using namespace CorvaneEngine;
using Server = Testing::HttpTestServer;

namespace
{

// Records the same news in three views, because the number of progress events depends on how the
// bytes arrive. `events` can be compared exactly, `progress` is checked by its limits, and
// `timeline` shows the order of both.
struct Downloads : Testing::Engine
{
    Server server;
    std::shared_ptr<Downloader> downloader;
    /// Every event but the progress, as "TYPE id text".
    std::vector<std::string> events;
    // By file id, the bytes written so far as decimal text, in order of arrival.
    std::map<int, std::vector<std::string>> progress;
    /// Every event, progress too, as "TYPE id".
    std::vector<std::string> timeline;

    Downloads()
    {
        Boot();
        Renew();
    }

    // The join comes last: a worker still waiting for a silent server would hold it up, so the
    // transfer is stopped and the server released first.
    ~Downloads() override
    {
        Downloader::Destroy();
        server.Release();
        ThreadManager::JoinWorkers();
    }

    // Starts over with a new Downloader, so that a test can run case after case without files left
    // waiting from the one before. The handler belongs to the destroyed instance and has to be
    // added again.
    void Renew()
    {
        Downloader::Destroy();
        downloader = Downloader::Instance();
        events.clear();
        progress.clear();
        timeline.clear();
        downloader->AddLoadedResourceHandler(
            this, [this](Downloader::LOADED_TYPE type, int id, const std::optional<std::string>& text) {
                timeline.push_back(Describe(type) + " " + std::to_string(id));
                // Progress must carry a text, and value() throws if it does not. Other events may
                // come without one, as COMPLETED does, and are then written with "nil".
                if (type == Downloader::LOADED_TYPE::PROCESS)
                    progress[id].push_back(text.value());
                else
                    events.push_back(Describe(type) + " " + std::to_string(id) + " " + text.value_or("nil"));
            });
    }

    static std::string Describe(Downloader::LOADED_TYPE type)
    {
        switch (type)
        {
        case Downloader::LOADED_TYPE::LOADED:
            return "LOADED";
        case Downloader::LOADED_TYPE::FAILED:
            return "FAILED";
        case Downloader::LOADED_TYPE::COMPLETED:
            return "COMPLETED";
        case Downloader::LOADED_TYPE::PROCESS:
            return "PROCESS";
        default:
            return "OTHER";
        }
    }

    /// Frames, each after the pool's work has ended, until the queue stops running.
    void RunQueue()
    {
        // The join after each frame makes a worker's results ready for the next frame, so the
        // outcome does not hang on thread timing. A failed ASSERT here leaves this helper but not
        // the test that called it.
        ASSERT_TRUE(Testing::StepUntil(
            [&] {
                Frame();
                ThreadManager::JoinWorkers();
            },
            [&] { return !downloader->IsDownloading(); }));
        // What the last transfer queued arrives in the next frame.
        Frame();
    }

    /// One event a piece of at most 1024 bytes, each with the bytes written so far, up to `total`.
    static void ExpectPieces(const std::vector<std::string>& counts, long long total)
    {
        // Rounds up: 3000 bytes need at least (3000 + 1023) / 1024 = 3 events. More are accepted,
        // since a read may return less than a full piece; counts of 700, 1400, 2100, 2800 and 3000
        // pass as well.
        ASSERT_GE(counts.size(), static_cast<std::size_t>((total + 1023) / 1024));
        long long previous = 0;
        for (const auto& count : counts)
        {
            // Strictly greater, so a repeated count or one that starts again from zero fails.
            EXPECT_GT(std::stoll(count), previous);
            EXPECT_LE(std::stoll(count) - previous, 1024);
            previous = std::stoll(count);
        }
        EXPECT_EQ(previous, total);
    }

    // Counts retries too, which is how the tests tell the number of tries.
    std::size_t RequestsOf(const std::string& path) const
    {
        const auto requests = server.Requests();
        return std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.target == path; });
    }
};

} // namespace

TEST_F(Downloads, FetchesTheQueueOneFileAtATimeWithProgressAndReportsEachInOrder)
{
    Server::Reply big;
    // Sent in pieces of 700, so that what arrives does not line up with the 1024 bytes of a
    // progress step.
    big.generatedSize = 3000;
    big.pieceSize = 700;
    server.Serve("/a", big);
    server.Serve("/b", Server::Reply::Text("hello"));
    server.Serve("/moved", Server::Reply::Redirect(server.Url("/b")));

    downloader->AddDownloadResource(1, server.Url("/a"), folder / "files/a.bin", 3000);
    // A file of expected size 0 is created without asking the server; the count of requests at the
    // end of the test proves it.
    downloader->AddDownloadResource(2, server.Url("/empty"), folder / "files/empty.bin", 0);
    downloader->AddDownloadResource(3, server.Url("/moved"), folder / "files/deep/b.txt", 5);
    Frame();
    EXPECT_TRUE(events.empty()) << "nothing runs before StartDownload";
    EXPECT_EQ(downloader->Info(), "downloading_status=False, needDownload count = 3, downloading count = 0");

    downloader->StartDownload(0);
    RunQueue();
    EXPECT_EQ(events, (std::vector<std::string>{"LOADED 1 " + server.Url("/a"), "LOADED 2 " + server.Url("/empty"),
                                                "LOADED 3 " + server.Url("/moved"), "COMPLETED 0 nil"}));
    ExpectPieces(progress[1], 3000);
    // Each file's progress comes before its result, and before anything of the next file.
    const auto at = [&](const std::string& event) {
        return std::find(timeline.begin(), timeline.end(), event) - timeline.begin();
    };
    // Index of the last match: in a timeline of 3 with the event at 1, the reverse search stops
    // one step in, and 3 - 1 - 1 = 1. A missing event gives -1 here and the timeline's size in
    // `at`, so the checks of `events` and `progress` are needed to prove that the events exist.
    const auto lastAt = [&](const std::string& event) {
        return timeline.rend() - std::find(timeline.rbegin(), timeline.rend(), event) - 1;
    };
    EXPECT_LT(lastAt("PROCESS 1"), at("LOADED 1"));
    EXPECT_LT(at("LOADED 1"), at("PROCESS 3"));
    EXPECT_LT(lastAt("PROCESS 3"), at("LOADED 3"));
    // One event with the 5 bytes of "hello": the redirect on the way adds nothing to the count.
    EXPECT_EQ(progress[3], (std::vector<std::string>{"5"}));
    EXPECT_EQ(folder.Read("files/a.bin"), Server::GeneratedBody(3000));
    EXPECT_EQ(folder.Read("files/empty.bin"), "");
    EXPECT_EQ(folder.Read("files/deep/b.txt"), "hello");
    EXPECT_EQ(downloader->Info(), "downloading_status=False, needDownload count = 0, downloading count = 0");

    const auto first = server.WaitForRequest(0);
    EXPECT_EQ(first.headers.at("range"), "bytes=0-");
    EXPECT_EQ(first.headers.at("connection"), "close");
    EXPECT_EQ(RequestsOf("/empty"), 0u);
}

TEST_F(Downloads, AFileThatFailsIsTriedFourTimesThenTheQueueStopsWithTheRestWaiting)
{
    server.Serve("/good", Server::Reply::Text("hello"));
    // The queue expects 200 bytes in each case, and each reply misses that in its own way. This
    // one has 100 bytes too many, the next 100 too few, and the third breaks off after 150.
    Server::Reply longer = Server::Reply::Text(std::string(300, 'x'));
    Server::Reply shorter = Server::Reply::Text(std::string(100, 'x'));
    Server::Reply cut = Server::Reply::Text(std::string(200, 'x'));
    cut.cutAfter = 150;
    // All 200 expected bytes arrive, but the reply announced 250. The right size on disk is not
    // enough; the shortfall still counts as a failure.
    Server::Reply lying = Server::Reply::Text(std::string(200, 'x'));
    lying.announcedLength = 250;
    lying.cutAfter = 200;
    // The body has the expected size, but the status fails it before anything is stored, hence the
    // 0 below.
    const Server::Reply failing = Server::Reply::Text(std::string(200, 'x'), 500);
    const struct
    {
        const char* path;
        Server::Reply reply;
        // Size of the file left after the last try. Four tries of 100 bytes leave 100 and not 400,
        // so each try begins the file anew.
        std::size_t stored;
    } cases[] = {{"/longer", longer, 200},
                 {"/shorter", shorter, 100},
                 {"/cut", cut, 150},
                 {"/lying", lying, 200},
                 {"/failing", failing, 0}};

    for (const auto& fault : cases)
    {
        Renew();
        server.Serve(fault.path, fault.reply);
        const std::string target = folder / (std::string("files") + fault.path);
        downloader->AddDownloadResource(1, server.Url(fault.path), target, 200);
        downloader->AddDownloadResource(2, server.Url("/good"), folder / "files/good.txt", 5);
        downloader->StartDownload(0);
        RunQueue();
        EXPECT_EQ(events, (std::vector<std::string>{"FAILED 1 download error"})) << fault.path;
        // The first try and three more.
        EXPECT_EQ(RequestsOf(fault.path), 4u) << fault.path;
        EXPECT_EQ(downloader->WaitingCount(), 1u) << fault.path;
        // A longer body is cut off at the expected size; the partial file stays.
        EXPECT_EQ(folder.Read(std::string("files") + fault.path).size(), fault.stored) << fault.path;

        // The next start goes on with the file that waited. The failed one is not taken up again,
        // so the queue now reaches COMPLETED, which it did not report after the failure.
        events.clear();
        downloader->StartDownload(0);
        RunQueue();
        EXPECT_EQ(events, (std::vector<std::string>{"LOADED 2 " + server.Url("/good"), "COMPLETED 0 nil"}))
            << fault.path;
    }
    EXPECT_EQ(RequestsOf("/good"), std::size(cases));
}

TEST_F(Downloads, AFileWhoseServerGoesQuietFailsByTheTimeOutsAfterItsTries)
{
    // Short limits keep the test quick: the four tries of a stalled case wait 4 x 300 ms = 1.2 s.
    Runtime::WebSettings::SetConnectTimeout(std::chrono::milliseconds(200));
    Runtime::WebSettings::SetStallTimeout(std::chrono::milliseconds(300));
    // The server goes quiet at three points: before any answer, after the head, and after 50 of
    // the 200 bytes.
    server.Serve("/silent", Server::Reply::Silent());
    server.Serve("/head", Server::Reply::Stalled(std::string(200, 'x')));
    server.Serve("/part", Server::Reply::Stalled(std::string(200, 'x'), 50));
    Testing::TcpTestServer full;
    // With the backlog full, a new connection is not completed, so this case runs into the connect
    // limit, not the stall limit. No request gets through, which is why its path is empty and its
    // tries are not counted.
    full.FillBacklog();
    const struct
    {
        std::string url;
        std::string path;
    } cases[] = {{server.Url("/silent"), "/silent"},
                 {server.Url("/head"), "/head"},
                 {server.Url("/part"), "/part"},
                 {"http://127.0.0.1:" + std::to_string(full.Port()) + "/never", ""}};
    for (const auto& quiet : cases)
    {
        SCOPED_TRACE(quiet.url);
        Renew();
        downloader->AddDownloadResource(1, quiet.url, folder / "files/quiet.bin", 200);
        downloader->StartDownload(0);
        RunQueue();
        EXPECT_EQ(events, (std::vector<std::string>{"FAILED 1 download error"}));
        if (!quiet.path.empty())
        {
            EXPECT_EQ(RequestsOf(quiet.path), 4u);
        }
        // The event says "download error" for other failures too, so the log has to show that it
        // was a time-out of this address.
        EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                                [&](const auto& line) { return line.second.starts_with(quiet.url + ": Timeout"); }));
    }
}

TEST_F(Downloads, AFileFollowsARedirectButOurHeadersStayWithTheirOrigin)
{
    Server other;
    server.Serve("/same", Server::Reply::Redirect("/file"));
    server.Serve("/file", Server::Reply::Text("hello"));
    // The other server listens on its own port under the name localhost, which makes it a
    // different origin.
    server.Serve("/elsewhere", Server::Reply::Redirect("http://localhost:" + std::to_string(other.Port()) + "/file"));
    other.Serve("/file", Server::Reply::Text("hello"));
    downloader->AddDownloadResource(1, server.Url("/same"), folder / "files/same.txt", 5);
    downloader->AddDownloadResource(2, server.Url("/elsewhere"), folder / "files/elsewhere.txt", 5);
    downloader->StartDownload(0);
    RunQueue();
    EXPECT_EQ(events, (std::vector<std::string>{"LOADED 1 " + server.Url("/same"),
                                                "LOADED 2 " + server.Url("/elsewhere"), "COMPLETED 0 nil"}));
    EXPECT_EQ(folder.Read("files/elsewhere.txt"), "hello");
    // Files go one at a time, so request 0 is /same and request 1 is the redirect it led to.
    // Within one origin the range header goes along.
    EXPECT_EQ(server.Requests().at(1).target, "/file");
    EXPECT_EQ(server.Requests().at(1).headers.at("range"), "bytes=0-");
    ASSERT_EQ(other.Requests().size(), 1u);
    EXPECT_FALSE(other.Requests()[0].headers.contains("range"));
}

TEST_F(Downloads, AStopDuringATransferReportsNothingForItAndIsNotRetried)
{
    Server::Reply held;
    held.generatedSize = 10000;
    // The server stops after 2048 of 10000 bytes, which leaves the transfer in the middle of the
    // body.
    held.holdAfter = 2048;
    server.Serve("/held", held);
    server.Serve("/good", Server::Reply::Text("hello"));
    downloader->AddDownloadResource(1, server.Url("/held"), folder / "files/held.bin", 10000);
    downloader->AddDownloadResource(2, server.Url("/good"), folder / "files/good.txt", 5);
    downloader->StartDownload(0);
    Frame();
    // Without this wait the stop could come before the transfer began, which is a different case
    // with its own test.
    server.WaitForHeld(1);

    downloader->StopAll();
    // The transfer waits for its server, and the stop wakes it.
    ThreadManager::JoinWorkers();
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_TRUE(events.empty());
    // StopAll empties the waiting list, but the interrupted file still counts as downloading until
    // the next start.
    EXPECT_EQ(downloader->Info(), "downloading_status=False, needDownload count = 0, downloading count = 1");

    // Nothing is left to fetch, so the new start goes straight to COMPLETED and sends no request
    // for either file.
    downloader->StartDownload(0);
    RunQueue();
    EXPECT_EQ(events, (std::vector<std::string>{"COMPLETED 0 nil"}));
    EXPECT_EQ(RequestsOf("/held"), 1u);
    EXPECT_EQ(RequestsOf("/good"), 0u);
}

TEST_F(Downloads, AStopAskedBeforeTheTransferBeganIsKept)
{
    server.Serve("/good", Server::Reply::Text("hello"));
    HttpDownload download;
    // Download must not reset a stop that came before it, or a stop asked between queueing and the
    // worker's start would be lost.
    download.Close();
    // Counts both callbacks together, since neither may run.
    int called = 0;
    download.Download(
        1, server.Url("/good"), folder / "good.txt", 5, [&] { ++called; }, [&] { ++called; }, nullptr, 0);
    EXPECT_EQ(called, 0);
    // Finished means that the transfer is over and done that it succeeded, so a stopped one is the
    // first without the second.
    EXPECT_TRUE(download.IsFinished());
    EXPECT_TRUE(download.IsStop());
    EXPECT_FALSE(download.IsDone());
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Downloads, DestroyWhileATransferWaitsForAServerThatNeverAnswersIsSafeAndSilent)
{
    Server::Reply silent;
    silent.neverAnswer = true;
    server.Serve("/silent", silent);
    downloader->AddDownloadResource(1, server.Url("/silent"), folder / "files/silent.bin", 10);
    downloader->StartDownload(0);
    Frame();
    server.WaitForRequest(0);

    // The fixture's pointer keeps the old Downloader alive past this call, so the silence checked
    // below comes from Destroy and not from the object being gone.
    Downloader::Destroy();
    ThreadManager::JoinWorkers();
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(progress.empty());
    // Instance makes a new Downloader here, which must not take over the old one's counts.
    EXPECT_EQ(Downloader::Instance()->Info(),
              "downloading_status=False, needDownload count = 0, downloading count = 0");
}

TEST_F(Downloads, QuittingStopsTheTransferSoThatTheWorkersCanBeJoined)
{
    Server::Reply silent;
    silent.neverAnswer = true;
    server.Serve("/silent", silent);
    downloader->AddDownloadResource(1, server.Url("/silent"), folder / "files/silent.bin", 10);
    downloader->StartDownload(0);
    Frame();
    server.WaitForRequest(0);

    // Shutdown has to wake the waiting transfer; otherwise the join would sit with the worker
    // until a time-out.
    World().Shutdown();
    ThreadManager::JoinWorkers();
    EXPECT_FALSE(downloader->IsDownloading());
    EXPECT_TRUE(events.empty());
}

TEST_F(Downloads, APauseAfterEachPieceStillStoresTheWholeFileAndReportsEveryPiece)
{
    Server::Reply big;
    big.generatedSize = 2500;
    server.Serve("/a", big);
    downloader->AddDownloadResource(7, server.Url("/a"), folder / "files/a.bin", 2500);
    // The argument 1 switches on the pause that the other tests leave at 0. The 2500 bytes still
    // need at least three progress events, at best 1024, 2048 and 2500.
    downloader->StartDownload(1);
    RunQueue();
    EXPECT_EQ(events, (std::vector<std::string>{"LOADED 7 " + server.Url("/a"), "COMPLETED 0 nil"}));
    ExpectPieces(progress[7], 2500);
    EXPECT_EQ(folder.Read("files/a.bin"), Server::GeneratedBody(2500));
}
