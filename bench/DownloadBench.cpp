// A large file through the download queue, beside `curl -o` fetching the same file from the same loopback server in
// the same run.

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
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

constexpr std::uint64_t fileSize = 256ull * 1024 * 1024;

using namespace CorvaneEngine;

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
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key + ":"))
            return std::stoull(line.substr(key.size() + 1)) * 1024;
    return 0;
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void QueuedDownload256MiB(benchmark::State& run)
{
    Testing::TemporaryFolder folder;
    Testing::HttpTestServer server;
    Testing::HttpTestServer::Reply big;
    big.generatedSize = fileSize;
    server.Serve("/big", big);
    const std::string url = server.Url("/big");

    // The engine's own lines would break up the table.
    Runtime::Log::SetEcho(false);
    folder.Write("package/app.json", "{}");
    Runtime::Application application({folder / "package", folder / "home"});
    application.GetWorld().CreateObject(Constant::FACADE_GONAME);
    auto facade = std::make_shared<BenchFacade>();
    facade->Initialize();
    facade->RegisterManager<ThreadManager>(Constant::THREAD_MANAGER);
    facade->RegisterManager<TaskManager>(Constant::TASK_MANAGER);

    // Growth over every iteration, from before the first: memory that one run keeps for the next counts too.
    const std::uint64_t before = StatusBytes("VmRSS");
    ResetPeakMemory();
    double floorSeconds = 0;
    double seconds = 0;
    for (auto _ : run)
    {
        // The floor: the command-line client, writing the same bytes to a file.
        const std::string floorFile = folder / "curl.bin";
        const std::string command = "curl -s -o '" + floorFile + "' '" + url + "'";
        const auto floorStart = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            run.SkipWithError("curl -o failed");
        floorSeconds += Seconds(floorStart);
        std::filesystem::remove(floorFile);

        std::uint64_t events = 0;
        bool loaded = false;
        const auto downloader = Downloader::Instance();
        downloader->AddLoadedResourceHandler(&events, [&](Downloader::LOADED_TYPE type, int, const auto&) {
            if (type == Downloader::LOADED_TYPE::PROCESS)
                ++events;
            else if (type == Downloader::LOADED_TYPE::LOADED)
                loaded = true;
        });

        const auto start = std::chrono::steady_clock::now();
        downloader->AddDownloadResource(1, url, folder / "queued.bin", static_cast<std::int64_t>(fileSize));
        downloader->StartDownload(0);
        // Frames back to back, as a fast device would run them, each draining what the worker queued.
        auto& world = application.GetWorld();
        while (downloader->IsDownloading())
        {
            world.BeginFrame(1.0 / 60);
            world.Update();
            facade->Update();
            facade->LateUpdate();
            world.LateUpdate();
        }
        const double iteration = Seconds(start);
        seconds += iteration;
        run.SetIterationTime(iteration);

        if (!loaded || std::filesystem::file_size(folder / "queued.bin") != fileSize)
            run.SkipWithError("the queued download did not complete");
        run.counters["progress_events"] = static_cast<double>(events);
        downloader->RemoveLoadedResourceHandler(&events);
        std::filesystem::remove(folder / "queued.bin");
    }

    const std::uint64_t peak = StatusBytes("VmHWM");
    const double ratio = seconds / floorSeconds;
    const double growth = static_cast<double>(peak > before ? peak - before : 0) / (1024 * 1024);
    const double iterations = static_cast<double>(run.iterations());
    run.counters["floor_curl_o_ms"] = 1000 * floorSeconds / iterations;
    run.counters["ratio_to_curl_o"] = ratio;
    run.counters["peak_rss_growth_MiB"] = growth;
    fmt::print("queued 256 MiB download: {:.0f} ms beside curl -o {:.0f} ms, {:.2f}x (target 2.0x) {}; "
               "peak memory +{:.1f} MiB (target 16) {}\n",
               1000 * seconds / iterations, 1000 * floorSeconds / iterations, ratio, ratio <= 2 ? "ok" : "OVER", growth,
               growth <= 16 ? "ok" : "OVER");

    Downloader::Destroy();
    ThreadManager::JoinWorkers();
    facade->RemoveManager(Constant::TASK_MANAGER);
    facade->RemoveManager(Constant::THREAD_MANAGER);
    facade->Cleanup();
    Facade::SimpleFacadeController::Destroy();
    Runtime::Log::SetEcho(true);
}
BENCHMARK(QueuedDownload256MiB)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
