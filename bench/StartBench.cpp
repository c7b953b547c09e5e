// A later start of the real player: from the process's start to the scripts' first update and the orderly end,
// beside `curl --version`, a small program that starts and ends; and the player's peak memory, once each repetition.

#include "Figures.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// POSIX has a program declare it; glibc declares it too, but only for GNU builds.
extern char** environ; // NOLINT(readability-redundant-declaration)

namespace
{

void Write(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << content;
}

// Runs a program to its end, its standard output into `out` or thrown away, its errors thrown away.
void Run(std::vector<std::string> arguments, int out = -1)
{
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
}

std::filesystem::path ProgramFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The peak resident memory of a run of a program, in KiB, spawned from a small program rather than from this one,
// whose own memory the run's peak would include.
long PeakKiB(std::vector<std::string> arguments)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        std::abort();
    arguments.insert(arguments.begin(), (ProgramFolder() / "zentha_peak_memory").string());
    Run(std::move(arguments), ends[1]);
    ::close(ends[1]);
    char text[32] = {};
    const ssize_t size = ::read(ends[0], text, sizeof text - 1);
    ::close(ends[0]);
    return size > 0 ? std::atol(text) : 0;
}

struct Package
{
    std::filesystem::path folder;
    std::string player;

    Package()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentha-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        player = (ProgramFolder() / "zentha").string();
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
        Run(Start());
    }
    ~Package() { std::filesystem::remove_all(folder); }

    std::vector<std::string> Start() const
    {
        return {player,
                "--package",
                (folder / "package").string(),
                "--home",
                (folder / "home").string(),
                "--step",
                "0.02",
                "--frames",
                "100000"};
    }
};

long peakKiB = 0;

void LaterStart(benchmark::State& run)
{
    static const Package package;
    for (auto _ : run)
        Run(package.Start());
    peakKiB = std::max(peakKiB, PeakKiB(package.Start()));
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
