// A later start of the real player: from the process's start to the scripts' first update and the orderly end,
// beside `curl --version`, a small program that starts and ends; and the player's peak memory.

#include "Figures.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{

void Write(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << content;
}

// Runs a program to its end, its output thrown away; answers its peak resident memory in KiB.
long Run(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return usage.ru_maxrss;
}

struct Package
{
    std::filesystem::path folder;
    std::string player;

    Package()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentha-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        player = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zentha").string();
        const auto package = folder / "package";
        Write(package / "scenes/MAIN.json", R"({"objects":[
            {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"zentha"}]},
            {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
        Write(package / "resources/conf/version.txt", "1.0.0.20260101.RC");
        Write(package / "resources/conf/envconf.txt", "LuaBundleMode=0\nOpenSDK=0\n");
        Write(package / "assets/assets.txt", "");
        Write(package / "assets/zipassets.txt", "");
        Write(package / "Lua/corvane/corvane.lua", "CE = {Director = {}}");
        Write(package / "Lua/game/main.lua", "function CE.Director.OnUpdate() Runtime.Application.Quit() end");
        // The first run extracts; the ones measured go straight to the scripts.
        Start();
    }
    ~Package() { std::filesystem::remove_all(folder); }

    long Start() const
    {
        return Run({player, "--package", (folder / "package").string(), "--home", (folder / "home").string(), "--step",
                    "0.02", "--frames", "100000"});
    }
};

long peakKiB = 0;

void LaterStart(benchmark::State& run)
{
    static const Package package;
    for (auto _ : run)
        peakKiB = std::max(peakKiB, package.Start());
}
BENCHMARK(LaterStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void CurlVersion(benchmark::State& run)
{
    for (auto _ : run)
        Run({"curl", "--version"});
}
BENCHMARK(CurlVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

const Bench::Figures figures{
    {"a later start to the first update and exit vs curl --version", "LaterStart", "CurlVersion", 2.5},
};

const Bench::Note memory([](const Bench::Medians&) {
    if (peakKiB > 0)
        Bench::Record({"a later start: peak memory", static_cast<double>(peakKiB) / 1024, std::nullopt, "MiB",
                       Bench::Held::Under, 32});
});

} // namespace
