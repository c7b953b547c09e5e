// The booted game: an idle frame of the sixteen managers with both Lua calls, beside a bare `lua_pcall`; and the
// heap allocations of such a frame.

#include "Allocations.h"
#include "Figures.h"
#include "bindings/Modules.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <lua.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

void Write(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << content;
}

// A game that has booted into its scripts, whose frame hooks do nothing.
struct BootedGame
{
    std::filesystem::path folder;
    std::unique_ptr<Runtime::Application> application;

    BootedGame()
    {
        Runtime::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "zentha-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        const auto package = folder / "package";
        Write(package / "scenes/MAIN.json", R"({"objects":[
            {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"zentha"}]},
            {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
        Write(package / "resources/conf/version.txt", "1.0.0.20260101.RC");
        Write(package / "resources/conf/envconf.txt", "LuaBundleMode=0\nOpenSDK=0\n");
        Write(package / "assets/assets.txt", "");
        Write(package / "assets/zipassets.txt", "");
        Write(package / "Lua/corvane/corvane.lua", "CE = {Director = {}}");
        Write(package / "Lua/game/main.lua",
              "function CE.Director.OnUpdate() end\nfunction CE.Director.OnLateUpdate() end");
        static const bool registered = (Bindings::RegisterModules(), true);
        (void)registered;
        application = std::make_unique<Runtime::Application>(
            Runtime::ApplicationSettings{package.string(), (folder / "home").string()});
        application->LoadScene("MAIN");
        // The first run waits for its logo and extracts nothing; then the scripts run.
        for (int frame = 0; frame < 100000 && !Started(); ++frame)
            Frame();
        if (!Started())
            std::abort();
    }
    ~BootedGame()
    {
        application.reset();
        std::filesystem::remove_all(folder);
    }

    static bool Started()
    {
        return CorvaneEngine::Facade::SharedInstance() &&
               CorvaneEngine::Facade::SharedInstance()->IsCommandExists(CorvaneEngine::Constant::LUA_FUNCTION_UPDATE);
    }
    void Frame() { application->RunFrame(1.0 / 60); }
};

BootedGame& Game()
{
    static BootedGame game;
    return game;
}

double allocationsPerFrame = -1;

void IdleFrame(benchmark::State& run)
{
    auto& game = Game();
    for (auto _ : run)
        game.Frame();
    {
        const Bench::CountAllocations count;
        for (int i = 0; i < 1000; ++i)
            game.Frame();
        allocationsPerFrame = static_cast<double>(count.Count()) / 1000;
    }
}
BENCHMARK(IdleFrame);

void BareLuaPcall(benchmark::State& run)
{
    lua_State* L = luaL_newstate();
    luaL_dostring(L, "function OnUpdate() end");
    lua_getglobal(L, "OnUpdate");
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : run)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        if (lua_pcall(L, 0, 0, 0) != 0)
            lua_pop(L, 1);
    }
    lua_close(L);
}
BENCHMARK(BareLuaPcall);

const Bench::Figures figures{
    {"an idle frame (sixteen managers, both Lua calls) vs bare lua_pcall", "IdleFrame", "BareLuaPcall", 100.0},
};

const Bench::Note allocations([](const Bench::Medians&) {
    if (allocationsPerFrame >= 0)
        fmt::print("{:<56} {:>12.2f} heap allocations an idle frame (target 0)\n", "idle frame allocations",
                   allocationsPerFrame);
});

} // namespace
