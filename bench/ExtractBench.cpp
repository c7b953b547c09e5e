// The first-run extraction through the engine against its floor: the system's `unzip` on the same archive, into the
// same file system, in the same run. Two archives: 2,000 files of 100 KiB in 20 folders, 200 MiB, and 16,000 small
// files in one folder, where any work for each file that grows with the folder shows.

#include "Figures.h"
#include "base/Files.h"
#include "base/Zip.h"
#include "corvane/assets/Archiver.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"
#include "corvane/core/Resource.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// What an archive holds: `count` files of `size` bytes, spread over `folders` folders.
struct Layout
{
    int count;
    std::size_t size;
    int folders;
};

constexpr Layout large = {2000, 200 * 1024 * 1024 / 2000, 20};
constexpr Layout many = {16000, 1024, 1};

class BenchFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Cleanup;
    using Facade::Initialize;
    using Facade::RegisterManager;
    using Facade::RemoveManager;
};

// Bundles compress about as well as half text and half noise.
std::string FileContent(std::mt19937& random, int index, std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t at = 0; at < size / 2; ++at)
        bytes[at] = static_cast<char>(random());
    const std::string line = "asset " + std::to_string(index) + " of the packaged content\n";
    for (std::size_t at = size / 2; at < size; ++at)
        bytes[at] = line[at % line.size()];
    return bytes;
}

std::string WritePackage(const fs::path& root, const Layout& layout)
{
    std::mt19937 random(7);
    Base::ZipWriter archive;
    std::string list;
    for (int index = 0; index < layout.count; ++index)
    {
        const std::string name =
            "bundles/" + std::to_string(index % layout.folders) + "/asset" + std::to_string(index) + ".assetpack";
        list += name + "|0|" + std::to_string(layout.size) + "|0\n";
        archive.Add(name, FileContent(random, index, layout.size));
    }
    const fs::path assets = root / "package/assets";
    Base::WriteFileAtomically((root / "package/app.json").string(), "{}");
    Base::WriteFileAtomically((assets / "assets.txt").string(), list);
    Base::WriteFileAtomically((assets / "zipassets.txt").string(), "data.zip\n");
    archive.Save((assets / "data.zip").string());
    return (assets / "data.zip").string();
}

// Each repetition's time an extraction, in milliseconds, of the engine and of unzip: the figure takes the median of
// each, as the other figures do.
struct Times
{
    std::vector<double> engine;
    std::vector<double> unzip;
};
Times largeTimes;
Times manyTimes;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Extract(benchmark::State& state, const Layout& layout, Times& times)
{
    const fs::path root = fs::temp_directory_path() / ("zentha-extract-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string archive = WritePackage(root, layout);
    Runtime::Log::SetEcho(false);

    auto application = std::make_unique<Runtime::Application>(
        Runtime::ApplicationSettings{(root / "package").string(), (root / "home").string()});
    application->GetWorld().CreateObject(CorvaneEngine::Constant::FACADE_GONAME);
    const auto facade = std::make_shared<BenchFacade>();
    facade->Initialize();
    facade->RegisterManager<CorvaneEngine::ThreadManager>(CorvaneEngine::Constant::THREAD_MANAGER);
    const std::string data = CorvaneEngine::Resource::DATA_PATH();
    const auto archiver = CorvaneEngine::Archiver::Instance();
    bool completed = false;
    archiver->AddExtractResourceHandler(&completed, [&](auto type, auto, auto, auto) {
        completed = completed || type == CorvaneEngine::Archiver::EXTRACT_TYPE::COMPLETED;
    });

    double engineSeconds = 0;
    double unzipSeconds = 0;
    double syncSeconds = 0;
    for (auto _ : state)
    {
        fs::remove_all(root / "unzipped");
        const auto unzipStart = std::chrono::steady_clock::now();
        if (std::system(("unzip -q -o '" + archive + "' -d '" + (root / "unzipped").string() + "'").c_str()) != 0)
            state.SkipWithError("unzip failed");
        unzipSeconds += Seconds(unzipStart);
        // The extraction puts its files on the disk before it writes its marker; unzip leaves them to the system.
        const auto syncStart = std::chrono::steady_clock::now();
        if (std::system(("sync -f '" + (root / "unzipped").string() + "'").c_str()) != 0)
            state.SkipWithError("sync failed");
        syncSeconds += Seconds(syncStart);

        fs::remove_all(data);
        // The removal of the last repetition's files is the bench's own work: put it on the disk before the clock
        // starts, as the sync after unzip does for unzip's, rather than in the extraction's one sync.
        fs::create_directories(root / "home");
        Base::SyncFileSystem((root / "home").string());
        completed = false;
        const auto start = std::chrono::steady_clock::now();
        archiver->CheckExtractResource();
        for (int frame = 0; frame < 100 && !completed; ++frame)
        {
            application->GetWorld().BeginFrame(1.0 / 60);
            application->GetWorld().Update();
            facade->Update();
            application->GetWorld().LateUpdate();
            CorvaneEngine::ThreadManager::JoinWorkers();
        }
        const double seconds = Seconds(start);
        if (!completed)
            state.SkipWithError("the extraction did not complete");
        engineSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    const double ratio = engineSeconds / unzipSeconds;
    state.counters["unzip_ms"] = unzipSeconds * 1000 / iterations;
    state.counters["ratio_to_unzip"] = ratio;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * layout.count * layout.size));

    archiver->RemoveExtractResourceHandler(&completed);
    CorvaneEngine::Archiver::Destroy();
    facade->RemoveManager(CorvaneEngine::Constant::THREAD_MANAGER);
    facade->Cleanup();
    application.reset();
    Runtime::Log::SetEcho(true);
    fs::remove_all(root);
    if (!state.error_occurred())
    {
        times.engine.push_back(engineSeconds * 1000 / iterations);
        times.unzip.push_back(unzipSeconds * 1000 / iterations);
    }
    fmt::print("extraction of {} files, {:.0f} MiB: {:.0f} ms; unzip {:.0f} ms, ratio {:.2f}x, target 1.2x {}; "
               "unzip and a sync of its files {:.0f} ms, ratio {:.2f}x\n",
               layout.count, layout.count * layout.size / 1048576.0, engineSeconds * 1000 / iterations,
               unzipSeconds * 1000 / iterations, ratio, ratio <= 1.2 ? "ok" : "OVER",
               (unzipSeconds + syncSeconds) * 1000 / iterations, engineSeconds / (unzipSeconds + syncSeconds));
}

void ExtractTwoThousandFiles(benchmark::State& state)
{
    Extract(state, large, largeTimes);
}

void ExtractSixteenThousandFilesInOneFolder(benchmark::State& state)
{
    Extract(state, many, manyTimes);
}

} // namespace

BENCHMARK(ExtractTwoThousandFiles)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtractSixteenThousandFilesInOneFolder)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

namespace
{
const Bench::Note figure([](const Bench::Medians&) {
    if (!largeTimes.engine.empty())
        Bench::Record({"extraction of 2,000 files, 200 MiB, vs unzip", Median(largeTimes.engine),
                       Median(largeTimes.unzip), "ms", Bench::Held::RatioAtMost, 1.2});
    if (!manyTimes.engine.empty())
        Bench::Record({"extraction of 16,000 files in one folder vs unzip", Median(manyTimes.engine),
                       Median(manyTimes.unzip), "ms", Bench::Held::RatioAtMost, 1.2});
});
} // namespace
