// A large file through the download queue, with its progress events delivered, beside `curl -o` fetching the same
// file from the same loopback server in the same run.

#include "Figures.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "corvane/network/Downloader.h"
#include "corvane/timing/TaskManager.h"
#include "corvane/timing/ThreadManager.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "support/HttpTestServer.h"
#include "support/Paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace CorvaneEngine;

constexpr std::uint64_t fileSize = 256ull * 1024 * 1024;
constexpr double memoryTarget = 16; // MiB

// Makes these members of `Facade` public, so that the benchmark can set up and take down a facade
// by hand.
class BenchFacade : public Facade
{
public:
    using Facade::Cleanup;
    using Facade::Initialize;
    using Facade::RegisterManager;
    using Facade::RemoveManager;
};

// From /proc/self/status, in bytes: "VmHWM" is the peak since the last reset, "VmRSS" the present size.
std::uint64_t StatusBytes(const std::string& key)
{
    // A line such as "VmRSS:   2048 kB" gives 2048 * 1024 = 2,097,152: `stoull` skips the blanks
    // and stops before the unit. An absent key or an unreadable file gives 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key + ":"))
            return std::stoull(line.substr(key.size() + 1)) * 1024;
    return 0;
}

void ResetPeakMemory()
{
    // Linux lowers "VmHWM" to the present resident size when 5 is written here; without it, the
    // peak of an earlier benchmark would count towards this one.
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// The server that both fetch from.
struct Source
{
    Testing::HttpTestServer server;
    std::string url;

    Source()
    {
        Testing::HttpTestServer::Reply big;
        big.generatedSize = fileSize;
        server.Serve("/big", big);
        url = server.Url("/big");
    }
};

// The most that one queued download ever added to the process, over every repetition.
double& PeakGrowthMiB()
{
    // Outlives the single runs, so the note at the end of the file can read it after they have
    // finished.
    static double growth = 0;
    return growth;
}

void CurlToFile256MiB(benchmark::State& run)
{
    Testing::TemporaryFolder folder;
    Source source;
    const std::string target = folder / "curl.bin";
    const std::string command = "curl -s -o '" + target + "' '" + source.url + "'";
    for (auto _ : run)
    {
        // The exit status is tested first because `file_size` throws if curl left no file.
        if (std::system(command.c_str()) != 0 || std::filesystem::file_size(target) != fileSize)
            run.SkipWithError("curl -o failed");
        std::filesystem::remove(target);
    }
}
// The work happens in another process, so real time is measured; the CPU time of this one would
// miss it.
BENCHMARK(CurlToFile256MiB)->Iterations(1)->UseRealTime();

void QueuedDownload256MiB(benchmark::State& run)
{
    // The engine's own lines would break up the table.
    Runtime::Log::SetEcho(false);
    Testing::TemporaryFolder folder;
    Source source;
    folder.Write("package/app.json", "{}");
    Runtime::Application application({folder / "package", folder / "home"});
    auto& world = application.GetWorld();
    world.CreateObject(Constant::FACADE_GONAME);
    auto facade = std::make_shared<BenchFacade>();
    facade->Initialize();
    facade->RegisterManager<ThreadManager>(Constant::THREAD_MANAGER);
    facade->RegisterManager<TaskManager>(Constant::TASK_MANAGER);

    std::uint64_t events = 0;
    bool loaded = false;
    const auto downloader = Downloader::Instance();
    // The handler holds references to `events` and `loaded`, so both must outlive its use; the
    // downloader is destroyed before this function returns. The address of `events` serves as the
    // handler's key.
    downloader->AddLoadedResourceHandler(&events, [&](Downloader::LOADED_TYPE type, int, const auto&) {
        if (type == Downloader::LOADED_TYPE::PROCESS)
            ++events;
        else if (type == Downloader::LOADED_TYPE::LOADED)
            loaded = true;
    });
    const std::string target = folder / "queued.bin";
    // The present size is read before the peak is reset, after the application and the managers
    // exist, so that their memory does not count as the download's.
    const std::uint64_t before = StatusBytes("VmRSS");
    ResetPeakMemory();
    for (auto _ : run)
    {
        downloader->AddDownloadResource(1, source.url, target, static_cast<std::int64_t>(fileSize));
        downloader->StartDownload(0);
        // Frames back to back, as a fast device would run them, each draining what the worker queued.
        while (downloader->IsDownloading())
        {
            world.BeginFrame(1.0 / 60);
            world.Update();
            facade->Update();
            facade->LateUpdate();
            world.LateUpdate();
        }
        // The event and the size on the disk are both checked, so a download that stopped early or
        // was cut short is reported as an error and not as a fast time.
        if (!loaded || std::filesystem::file_size(target) != fileSize)
            run.SkipWithError("the queued download did not complete");
    }
    const std::uint64_t peak = StatusBytes("VmHWM");
    // The sizes are unsigned, so a peak below the start would wrap to a huge number; it counts as
    // 0 instead. A start of 100 MiB and a peak of 110 MiB give 10.
    const double growth = static_cast<double>(peak > before ? peak - before : 0) / (1024 * 1024);
    PeakGrowthMiB() = std::max(PeakGrowthMiB(), growth);
    run.counters["progress_events"] = static_cast<double>(events);
    run.counters["peak_rss_growth_MiB"] = growth;

    // Takes down in the reverse order of use: the downloader first, then the worker threads are
    // joined, and only then do the managers and the facade go.
    Downloader::Destroy();
    ThreadManager::JoinWorkers();
    facade->RemoveManager(Constant::TASK_MANAGER);
    facade->RemoveManager(Constant::THREAD_MANAGER);
    facade->Cleanup();
    Facade::SimpleFacadeController::Destroy();
    Runtime::Log::SetEcho(true);
}
BENCHMARK(QueuedDownload256MiB)->Iterations(1)->UseRealTime();

const Bench::Figures figures{
    {"queued 256 MiB download, progress delivered, vs curl -o", "QueuedDownload256MiB", "CurlToFile256MiB", 2.0},
};

// The row is recorded only if the benchmark ran, since a filtered run would otherwise report a
// growth of 0 as a success. It has no floor: the growth itself is held against `memoryTarget`.
const Bench::Note memory([](const Bench::Medians& medians) {
    if (medians.contains("QueuedDownload256MiB"))
        Bench::Record({"queued 256 MiB download: peak memory added", PeakGrowthMiB(), std::nullopt, "MiB",
                       Bench::Held::AtMost, memoryTarget});
});

} // namespace
