// The booted game: an idle frame of the sixteen managers with both Lua calls, beside a bare `lua_pcall`; and the
// heap allocations of such a frame.

#include "Allocations.h"
#include "BootedGame.h"
#include "Figures.h"
#include "bindings/Modules.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

// Stays at -1 until IdleFrame has run, which lets the note below tell a frame without allocations
// (0) from a run whose filter left the benchmark out.
double allocationsPerFrame = -1;

void IdleFrame(benchmark::State& run)
{
    auto& game = Bench::Game();
    for (auto _ : run)
        game.Frame();
    {
        // Counted after the timed loop, so the counting is no part of the measured time. The
        // result is an average: 500 allocations over the 1,000 frames read as 0.5.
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
    // With a target of 0 under AtMost, a single allocation in the 1,000 counted frames (0.001)
    // already misses.
    if (allocationsPerFrame >= 0)
        Bench::Record(
            {"an idle frame: heap allocations", allocationsPerFrame, std::nullopt, "", Bench::Held::AtMost, 0});
});

} // namespace
