// The costs of crossing between C++ and Lua, each beside the bare interpreter doing the same work.

#include "Figures.h"
#include "script/Class.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The method does next to nothing, so that the times show the crossing. Base::Object provides the
// IsAlive that the hand-written binding checks.
class Counter : public Base::Object
{
public:
    void Add(int amount) { m_total += amount; }

private:
    // One run of `loop` adds 500,500, so 32 bits would overflow within 4,291 runs; a single
    // run(100000) in GarbagePerCall adds 5,000,050,000.
    std::int64_t m_total = 0;
};

// Must equal the 1000 written in the text of `loop`, or the items reported are wrong.
constexpr int callsPerRun = 1000;

// A cached function called from C++.

void CachedFunctionCall(benchmark::State& run)
{
    Script::State lua;
    lua.Run("function OnUpdate() end", "chunk");
    // Declared after the state, so it is released before the state goes.
    const Script::Function function = *lua.GetFunction("OnUpdate");
    for (auto _ : run)
        function.Call();
}
BENCHMARK(CachedFunctionCall);

void BarePcall(benchmark::State& run)
{
    Script::State lua;
    lua.Run("function OnUpdate() end", "chunk");
    lua_State* L = lua.Lua();
    lua_getglobal(L, "OnUpdate");
    // Takes the function off the stack and keeps it under an integer, so the loop does no lookup
    // by name.
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : run)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        if (lua_pcall(L, 0, 0, 0) != 0)
            lua_pop(L, 1);
    }
}
BENCHMARK(BarePcall);

// A method called from Lua.

// The loop runs in Lua; one benchmark iteration is `callsPerRun` calls.
const char* const loop = R"(
    return function(counter)
        for i = 1, 1000 do counter:Add(i) end
    end)";

// Lua's garbage, in bytes, that `calls` calls leave behind.
double GarbagePerCall(Script::State& lua, const std::shared_ptr<Counter>& counter,
                      void (*push)(lua_State*, const std::shared_ptr<Counter>&))
{
    lua_State* L = lua.Lua();
    push(L, counter);
    lua_setglobal(L, "counter");
    // With the collector stopped, everything the second run allocates stays in the count. That
    // count is in KiB: a growth of 3,906.25 over 100,000 calls is 40 bytes a call.
    return lua.Run<double>(R"(
        local function run(n) for i = 1, n do counter:Add(i) end end
        run(100000) -- compiles the loop: its traces are garbage too, but once
        collectgarbage('collect')
        collectgarbage('stop')
        local before = collectgarbage('count')
        run(100000)
        local after = collectgarbage('count')
        collectgarbage('restart')
        return (after - before) * 1024 / 100000)",
                           "chunk");
}

std::map<std::string, double> garbage;

void PushBound(lua_State* L, const std::shared_ptr<Counter>& counter)
{
    Script::Stack<std::shared_ptr<Counter>>::Push(L, counter);
}

void BoundMethodCall(benchmark::State& run)
{
    Script::State lua;
    Script::Namespace(lua, "Runtime").Class<Counter>("Counter").Method<&Counter::Add>("Add");
    const auto counter = std::make_shared<Counter>();
    const auto body = lua.Run<Script::Function>(loop, "loop");
    // The counter is passed once an iteration, its cost shared by 1,000 method calls.
    for (auto _ : run)
        body.Call(counter);
    // The printed time is for a whole iteration, while the item rate is per call: 20,000 ns an
    // iteration means 20 ns a call.
    run.SetItemsProcessed(run.iterations() * callsPerRun);
    garbage["BoundMethodCall"] = GarbagePerCall(lua, counter, PushBound);
}
BENCHMARK(BoundMethodCall);

// What a careful hand-written binding does: a userdata with its own metatable, checked on every call.
struct HandWritten
{
    std::shared_ptr<Counter> counter;
};

int HandWrittenAdd(lua_State* L)
{
    auto* self = static_cast<HandWritten*>(luaL_checkudata(L, 1, "Bench.Counter"));
    // The userdata keeps the C++ object in memory but not alive, so a destroyed counter must be
    // caught here. luaL_error does not return.
    if (!self->counter->IsAlive())
        return luaL_error(L, "the counter has been destroyed");
    self->counter->Add(static_cast<int>(luaL_checkinteger(L, 2)));
    return 0;
}

int HandWrittenCollect(lua_State* L)
{
    // Lua frees the userdata's block but knows nothing of the shared_ptr inside; without this call
    // the counter would never be released.
    static_cast<HandWritten*>(lua_touserdata(L, 1))->~HandWritten();
    return 0;
}

void PushHandWritten(lua_State* L, const std::shared_ptr<Counter>& counter)
{
    // The object is constructed before the metatable is attached, so `__gc` can never meet raw
    // memory.
    new (lua_newuserdata(L, sizeof(HandWritten))) HandWritten{counter};
    // True only for the first push in a state. Either way the metatable is left on top, with the
    // userdata below it for lua_setmetatable.
    if (luaL_newmetatable(L, "Bench.Counter"))
    {
        lua_newtable(L);
        lua_pushcfunction(L, HandWrittenAdd);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, HandWrittenCollect);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
}

void HandWrittenCFunction(benchmark::State& run)
{
    Script::State lua;
    const auto counter = std::make_shared<Counter>();
    lua_State* L = lua.Lua();
    const auto body = lua.Run<Script::Function>(loop, "loop");
    body.Push(L);
    PushHandWritten(L, counter);
    // luaL_ref pops the top value, so the object, pushed last, is taken first and the function
    // second.
    const int object = luaL_ref(L, LUA_REGISTRYINDEX);
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : run)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, function);
        lua_rawgeti(L, LUA_REGISTRYINDEX, object);
        if (lua_pcall(L, 1, 0, 0) != 0)
            lua_pop(L, 1);
    }
    run.SetItemsProcessed(run.iterations() * callsPerRun);
    garbage["HandWrittenCFunction"] = GarbagePerCall(lua, counter, PushHandWritten);
}
BENCHMARK(HandWrittenCFunction);

const Bench::Figures figures{
    {"cached function call vs bare lua_pcall", "CachedFunctionCall", "BarePcall", 2.5},
    {"bound method call (integer argument) vs hand-written", "BoundMethodCall", "HandWrittenCFunction", 2.0},
};

const Bench::Note garbageNote([](const Bench::Medians&) {
    // Both keys are checked first, because operator[] would add a missing one as 0. AtMost
    // compares only the bound side with 0; the hand-written side is there to compare by eye.
    if (garbage.contains("BoundMethodCall") && garbage.contains("HandWrittenCFunction"))
        Bench::Record({"bound method call: Lua garbage a call, vs hand-written", garbage["BoundMethodCall"],
                       garbage["HandWrittenCFunction"], "B", Bench::Held::AtMost, 0});
});

} // namespace
