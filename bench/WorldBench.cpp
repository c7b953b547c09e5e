// A script reads and writes a transform's position: the cost of each beside plain Lua doing the same with a table of
// its own, and what each leaves behind, on the C++ heap and as Lua garbage.

#include "Allocations.h"
#include "BootedGame.h"
#include "Figures.h"
#include "bindings/Bindings.h"
#include "runtime/scene/TransformHandle.h"
#include "runtime/scene/World.h"
#include "script/Class.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <map>
#include <memory>
#include <string>

namespace
{

constexpr int accessesPerRun = 1000;

// The floors: what a bare C function does for the same access, called as a plain global. It answers a new table of
// three numbers, or reads the three numbers of the table it is given, as the bound property does.
glm::vec3 plainPosition{1.0f, 2.0f, 3.0f};

int BareRead(lua_State* L)
{
    lua_createtable(L, 0, 3);
    lua_pushnumber(L, plainPosition.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, plainPosition.y);
    lua_setfield(L, -2, "y");
    lua_pushnumber(L, plainPosition.z);
    lua_setfield(L, -2, "z");
    return 1;
}

int BareWrite(lua_State* L)
{
    const char* names[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis)
    {
        lua_getfield(L, 1, names[axis]);
        plainPosition[axis] = static_cast<float>(luaL_checknumber(L, -1));
        lua_pop(L, 1);
    }
    return 0;
}

// The four loops, over the transform `t`; one benchmark iteration is `accessesPerRun` accesses.
const char* const loops = R"(
    local t = ...
    local v = {x = 1, y = 2, z = 3}
    local bareRead, bareWrite = bare_read, bare_write
    local function reads(n) local p for i = 1, n do p = t.position end return p end
    local function writes(n) for i = 1, n do t.position = v end end
    local function bareReads(n) local p for i = 1, n do p = bareRead() end return p end
    local function bareWrites(n) for i = 1, n do bareWrite(v) end end
    return {reads = reads, writes = writes, bareReads = bareReads, bareWrites = bareWrites}
)";

struct Scripted
{
    Script::State lua;
    std::shared_ptr<Runtime::SceneObject> object;
    Script::Table loopsTable;

    Scripted()
        : object(Bench::Game().application->GetWorld().CreateObject("TRANSFORM_BENCH")), loopsTable(Load(lua, object))
    {}
    ~Scripted() { object->GetWorld().Destroy(*object); }

    static Script::Table Load(Script::State& lua, const std::shared_ptr<Runtime::SceneObject>& object)
    {
        Bindings::BindAll(lua);
        lua_register(lua.Lua(), "bare_read", BareRead);
        lua_register(lua.Lua(), "bare_write", BareWrite);
        const auto make = lua.Run<Script::Function>(std::string("return function(...) ") + loops + " end", "loops");
        return *make.Call<Script::Table>(object->TransformObject());
    }

    Script::Function Loop(const char* name) const { return *loopsTable.GetFunction(name); }
};

struct Leftovers
{
    double heap = -1;    // C++ allocations an access
    double garbage = -1; // bytes of Lua garbage an access
};
std::map<std::string, Leftovers> leftovers;

// The bytes that the Lua state holds, read through the C API so that the reading itself leaves nothing behind.
double LuaBytes(Script::State& lua)
{
    return lua_gc(lua.Lua(), LUA_GCCOUNT, 0) * 1024.0 + lua_gc(lua.Lua(), LUA_GCCOUNTB, 0);
}

// Measured once the timing is done, over many accesses with the collector stopped, the loop compiled first.
Leftovers Measure(Scripted& scripted, const char* name)
{
    constexpr int accesses = 100000;
    const Script::Function loop = scripted.Loop(name);
    loop.Call(accesses);
    lua_gc(scripted.lua.Lua(), LUA_GCCOLLECT, 0);
    lua_gc(scripted.lua.Lua(), LUA_GCSTOP, 0);
    const double before = LuaBytes(scripted.lua);
    std::int64_t heap = 0;
    {
        const Bench::CountAllocations count;
        loop.Call(accesses);
        heap = count.Count();
    }
    const double after = LuaBytes(scripted.lua);
    lua_gc(scripted.lua.Lua(), LUA_GCRESTART, 0);
    return {static_cast<double>(heap) / accesses, (after - before) / accesses};
}

void Run(benchmark::State& run, const char* name)
{
    Scripted scripted;
    const Script::Function loop = scripted.Loop(name);
    for (auto _ : run)
        loop.Call(accessesPerRun);
    run.SetItemsProcessed(run.iterations() * accessesPerRun);
    leftovers[name] = Measure(scripted, name);
}

void TransformPositionRead(benchmark::State& run)
{
    Run(run, "reads");
}
BENCHMARK(TransformPositionRead);

void TransformPositionWrite(benchmark::State& run)
{
    Run(run, "writes");
}
BENCHMARK(TransformPositionWrite);

void BareCFunctionRead(benchmark::State& run)
{
    Run(run, "bareReads");
}
BENCHMARK(BareCFunctionRead);

void BareCFunctionWrite(benchmark::State& run)
{
    Run(run, "bareWrites");
}
BENCHMARK(BareCFunctionWrite);

const Bench::Figures figures{
    {"transform.position read vs a bare C function", "TransformPositionRead", "BareCFunctionRead", 4.0},
    {"transform.position write vs a bare C function", "TransformPositionWrite", "BareCFunctionWrite", 4.0},
};

// A read answers a new table, as the bare read does: that table is its one allocation, so it allocates nothing on the
// C++ heap and leaves no more Lua garbage than the bare read. A write allocates nothing at all.
const Bench::Note left([](const Bench::Medians&) {
    const auto reads = leftovers.find("reads");
    const auto bareReads = leftovers.find("bareReads");
    if (reads != leftovers.end() && bareReads != leftovers.end())
    {
        Bench::Record({"transform.position read: C++ heap allocations an access", reads->second.heap,
                       bareReads->second.heap, "", Bench::Held::AtMost, 0});
        Bench::Record({"transform.position read: Lua garbage an access, vs the bare read", reads->second.garbage,
                       bareReads->second.garbage, "B", Bench::Held::RatioAtMost, 1});
    }
    const auto writes = leftovers.find("writes");
    const auto bareWrites = leftovers.find("bareWrites");
    if (writes != leftovers.end() && bareWrites != leftovers.end())
    {
        Bench::Record({"transform.position write: C++ heap allocations an access", writes->second.heap,
                       bareWrites->second.heap, "", Bench::Held::AtMost, 0});
        Bench::Record({"transform.position write: Lua garbage an access", writes->second.garbage,
                       bareWrites->second.garbage, "B", Bench::Held::AtMost, 0});
    }
});

} // namespace
