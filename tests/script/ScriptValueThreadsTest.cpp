// A script's own value that the host carries may be let go of on another thread; the interpreter's own thread
// releases it.

#include "script/State.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

// Takes a fresh table, which is when the interpreter's thread releases what others let go of.
Base::Value Take(Script::State& lua)
{
    lua_newtable(lua.Lua());
    Base::Value value = Script::Stack<Base::Value>::Check(lua.Lua(), -1);
    // The value has its own hold on the table, so the stack slot can go.
    lua_pop(lua.Lua(), 1);
    return value;
}

} // namespace

TEST(ScriptValue, LetGoOfOnAnotherThreadItIsReleasedByTheInterpretersOwn)
{
    Script::State lua;
    lua_State* L = lua.Lua();
    // The weak table does not keep its entry alive, so after a collection the entry shows whether
    // a host value still holds the inner table.
    lua.Run("gone = setmetatable({{k = 1}}, {__mode = 'v'})", "chunk");
    lua_getglobal(L, "gone");
    lua_rawgeti(L, -1, 1);
    Base::Value held = Script::Stack<Base::Value>::Check(L, -1);
    lua_pop(L, 2);

    // The move leaves this thread without a hold, so the last one is dropped on the other thread.
    std::thread([value = std::move(held)]() mutable { value = Base::Value(); }).join();
    lua.Collect();
    EXPECT_EQ(lua.Run<std::string>("return type(gone[1])", "chunk"), "table") << "held until the next take";

    // Taking a new table is what releases the old one; the second collection can then clear the
    // weak entry.
    lua.Run("v = {}", "chunk");
    lua_getglobal(L, "v");
    (void)Script::Stack<Base::Value>::Check(L, -1);
    lua_pop(L, 1);
    lua.Collect();
    EXPECT_EQ(lua.Run<std::string>("return type(gone[1])", "chunk"), "nil");
}

TEST(ScriptValue, CopiesLetGoOfOnManyThreadsWhileTheInterpreterTakesMore)
{
    Script::State lua;
    lua.Run("gone = setmetatable({}, {__mode = 'v'}) for i = 1, 64 do gone[i] = {i} end", "chunk");
    std::vector<Base::Value> held;
    for (int at = 1; at <= 64; ++at)
    {
        lua_getglobal(lua.Lua(), "gone");
        lua_rawgeti(lua.Lua(), -1, at);
        held.push_back(Script::Stack<Base::Value>::Check(lua.Lua(), -1));
        lua_pop(lua.Lua(), 2);
    }
    std::atomic<bool> done = false;
    std::vector<std::thread> threads;
    // Each thread owns copies of all 64 values and makes and drops them 200 times, which is 8 *
    // 200 * 64 = 102400 extra holds.
    for (int thread = 0; thread < 8; ++thread)
        threads.emplace_back([copies = held]() mutable {
            for (int round = 0; round < 200; ++round)
            {
                auto again = copies;
                again.clear();
            }
        });
    // From here on only the threads hold the tables.
    held.clear();
    // Joining on a helper thread leaves the interpreter's thread free to keep taking values
    // meanwhile.
    std::thread stopper([&] {
        for (auto& thread : threads)
            thread.join();
        done = true;
    });
    while (!done)
        (void)Take(lua);
    // One more take follows, since holds dropped after the loop's last take may still be waiting.
    stopper.join();
    (void)Take(lua);
    lua.Collect();
    EXPECT_EQ(lua.Run<int>("local n = 0 for _ in pairs(gone) do n = n + 1 end return n", "chunk"), 0);
}
