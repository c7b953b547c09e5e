// The hot update's version check over a server list of 100,000 entries against the same check over 10,000: the
// check reads the list, the updated list beside it and writes the need list, so it should grow with the list and no
// faster. Both run against a loopback version and resource server, with half of each list already present.

#include "Figures.h"
#include "base/Digest.h"
#include "base/Files.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"
#include "corvane/core/Resource.h"
#include "corvane/update/Updater.h"
#include "devkit/HttpLoopbackServer.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{

// The using-declarations make these members callable from outside the class, so the benchmark can
// bring up and take down a facade with just a thread manager on it.
class BenchFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Cleanup;
    using Facade::Initialize;
    using Facade::RegisterManager;
    using Facade::RemoveManager;
};

void CheckOverAList(benchmark::State& state, int entries)
{
    // The process id keeps concurrent runs apart; both benchmarks of one process share the path,
    // so each starts by clearing it.
    const fs::path root = fs::temp_directory_path() / ("zentha-update-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    Runtime::Log::SetEcho(false);

    std::string serverList;
    std::string present;
    for (int index = 0; index < entries; ++index)
    {
        // Index 7 gives "bundles/7/asset7.assetpack|", the MD5 of "7", then "|1007|2". The index
        // in the name keeps each path unique although the folders repeat after 50.
        const std::string line = "bundles/" + std::to_string(index % 50) + "/asset" + std::to_string(index) +
                                 ".assetpack|" + Base::Md5Hex(std::to_string(index)) + "|" +
                                 std::to_string(1000 + index) + "|" + std::to_string(1 + index % 3) + "\n";
        serverList += line;
        // Even indexes go into both lists with identical lines, so exactly half of the server's
        // entries are matched.
        if (index % 2 == 0)
            present += line;
    }
    Devkit::HttpLoopbackServer server;
    // The handlers capture by reference: the lists are declared before the server and so outlive
    // it.
    server.Route("/version", [&](std::string_view) {
        return Devkit::HttpLoopbackServer::Response{200, "1|1|" + server.Url("/res")};
    });
    server.Route("/res/assets.txt", [&](std::string_view) {
        return Devkit::HttpLoopbackServer::Response{200, serverList};
    });

    Base::WriteFileAtomically((root / "package/app.json").string(), "{}");
    auto application = std::make_unique<Runtime::Application>(
        Runtime::ApplicationSettings{(root / "package").string(), (root / "home").string()});
    application->GetWorld().CreateObject(CorvaneEngine::Constant::FACADE_GONAME);
    const auto facade = std::make_shared<BenchFacade>();
    facade->Initialize();
    facade->RegisterManager<CorvaneEngine::ThreadManager>(CorvaneEngine::Constant::THREAD_MANAGER);
    CorvaneEngine::Environment::RESOURCE_AUTHENTICATION_URL = server.Url("/version");
    Base::WriteFileAtomically(CorvaneEngine::Resource::DATA_PATH() + "/update.txt", present);
    const auto updater = CorvaneEngine::Updater::Instance();
    updater->Init();

    for (auto _ : state)
    {
        // Back to 0, below the 1s the server answers with, so that a version left by an earlier
        // iteration does not carry over.
        updater->local_res_version = 0;
        bool done = false;
        auto check = updater->IECheckResVersionCode([&](CorvaneEngine::Updater::UPDATE_TYPE type, const std::string&) {
            // Set whatever the outcome, since the frame loop below ends only through this flag; a
            // bad outcome then marks the run as failed.
            done = true;
            if (type != CorvaneEngine::Updater::UPDATE_TYPE::CHECK_END)
                state.SkipWithError("the check did not end well");
        });
        facade->ThreadManager()->StartRoutine(std::move(check));
        // Frames run back to back without sleeping; 1/60 is only the time step they are told.
        while (!done)
        {
            application->GetWorld().BeginFrame(1.0 / 60);
            application->GetWorld().Update();
            facade->Update();
            application->GetWorld().LateUpdate();
        }
    }
    state.counters["entries"] = entries;

    // Taken down in the reverse order of the setup: updater, manager, facade, application, and the
    // folder once nothing uses it.
    CorvaneEngine::Updater::Destroy();
    facade->RemoveManager(CorvaneEngine::Constant::THREAD_MANAGER);
    facade->Cleanup();
    application.reset();
    Runtime::Log::SetEcho(true);
    fs::remove_all(root);
}

void VersionCheckOver100000Entries(benchmark::State& state)
{
    CheckOverAList(state, 100000);
}
// Fixed counts replace the library's own choice: 3 checks here, 10 for the short list.
BENCHMARK(VersionCheckOver100000Entries)->Unit(benchmark::kMillisecond)->Iterations(3);

void VersionCheckOver10000Entries(benchmark::State& state)
{
    CheckOverAList(state, 10000);
}
BENCHMARK(VersionCheckOver10000Entries)->Unit(benchmark::kMillisecond)->Iterations(10);

// Ten times the entries at linear cost gives a ratio of 10, so 12 leaves a fifth for noise: 50 ms
// over the short list allows 600 ms over the long one, while quadratic growth would approach 100
// times.
const Bench::Figures figures{
    {"a version check over 100,000 list entries vs over 10,000", "VersionCheckOver100000Entries",
     "VersionCheckOver10000Entries", 12},
};

} // namespace
