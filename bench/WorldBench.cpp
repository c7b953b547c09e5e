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
#include <fmt/format.h>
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

// Measured once the timing is done, over many accesses with the collector stopped, the loop compiled first.
Leftovers Measure(Scripted& scripted, const char* name)
{
    constexpr int accesses = 100000;
    const Script::Function loop = scripted.Loop(name);
    loop.Call(accesses);
    scripted.lua.Run("collectgarbage('collect') collectgarbage('stop')", "stop");
    const double before = scripted.lua.Run<double>("return collectgarbage('count')", "count");
    std::int64_t heap = 0;
    {
        const Bench::CountAllocations count;
        loop.Call(accesses);
        heap = count.Count();
    }
    const double after = scripted.lua.Run<double>("return collectgarbage('count')", "count");
    scripted.lua.Run("collectgarbage('restart')", "restart");
    // The two calls of the count itself are in the difference; a number result leaves nothing behind.
    return {static_cast<double>(heap) / accesses, (after - before) * 1024 / accesses};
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

const Bench::Note left([](const Bench::Medians&) {
    for (const auto& [name, label] :
         std::map<std::string, const char*>{{"reads", "transform.position read"},
                                            {"writes", "transform.position write"},
                                            {"bareReads", "bare C function read (one new table)"},
                                            {"bareWrites", "bare C function write"}})
        if (const auto found = leftovers.find(name); found != leftovers.end())
            fmt::print("{:<56} {:>8.2f} heap allocations {:>8.1f} bytes of Lua garbage an access\n", label,
                       found->second.heap, found->second.garbage);
    fmt::print("{:<56} a read at most one allocation (the bare read's table), a write none\n",
               "transform.position target");
});

} // namespace
