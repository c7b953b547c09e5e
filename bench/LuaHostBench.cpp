// The Lua host's cached call by dotted name, beside a bare `lua_pcall` of the same function.

#include "BootedGame.h"
#include "Figures.h"
#include "corvane/core/Constant.h"
#include "game/lua/GameLuaManager.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "script/State.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace
{

// A Lua host of its own, started, on an object of the bench's application.
struct Host
{
    std::shared_ptr<Runtime::SceneObject> object;
    std::shared_ptr<Game::GameLuaManager> lua;

    // Each run of a benchmark function builds a Host of its own. The chunk defines the empty
    // function at the dotted name that one benchmark calls and the other copies.
    Host()
    {
        auto& world = Bench::Game().application->GetWorld();
        object = world.CreateObject("LUA_HOST_BENCH");
        lua = object->AddComponent<Game::GameLuaManager>();
        lua->Startup();
        lua->DoString("CE = {Director = {OnUpdate = function() end}}");
    }
    ~Host()
    {
        // The object lives in the world of the shared game, which outlasts this host, so it is
        // destroyed by hand; otherwise every run would leave another one there.
        lua->Shutdown();
        object->GetWorld().Destroy(*object);
    }
};

void CachedCallFunction(benchmark::State& run)
{
    Host host;
    // Made once, outside the loop, so that no string is built within the measured time.
    const std::string name = "CE.Director.OnUpdate";
    for (auto _ : run)
        host.lua->CallFunction(name);
}
BENCHMARK(CachedCallFunction);

void BarePcallOfTheSameFunction(benchmark::State& run)
{
    Host host;
    lua_State* L = host.lua->State().Lua();
    // Copies the function value to a global, so both benchmarks run the same empty body and differ
    // only in how they reach it.
    host.lua->DoString("OnUpdate = CE.Director.OnUpdate");
    lua_getglobal(L, "OnUpdate");
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : run)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        if (lua_pcall(L, 0, 0, 0) != 0)
            lua_pop(L, 1);
    }
}
BENCHMARK(BarePcallOfTheSameFunction);

const Bench::Figures figures{
    {"the Lua host's cached CallFunction vs bare lua_pcall", "CachedCallFunction", "BarePcallOfTheSameFunction", 2.5},
};

} // namespace
