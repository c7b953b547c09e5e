// A script's own value that the host carries may be let go of on another thread; the interpreter's own thread
// releases it.

#include "script/State.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ScriptValue, LetGoOfOnAnotherThreadItIsReleasedByTheInterpretersOwn)
{
    Script::State lua;
    lua_State* L = lua.Lua();
    lua.Run("gone = setmetatable({{k = 1}}, {__mode = 'v'})", "chunk");
    lua_getglobal(L, "gone");
    lua_rawgeti(L, -1, 1);
    Base::Value held = Script::Stack<Base::Value>::Check(L, -1);
    lua_pop(L, 2);

    std::thread([value = std::move(held)]() mutable { value = Base::Value(); }).join();
    lua.Collect();
    EXPECT_EQ(lua.Run<std::string>("return type(gone[1])", "chunk"), "table") << "held until the next take";

    lua.Run("v = {}", "chunk");
    lua_getglobal(L, "v");
    (void)Script::Stack<Base::Value>::Check(L, -1);
    lua_pop(L, 1);
    lua.Collect();
    EXPECT_EQ(lua.Run<std::string>("return type(gone[1])", "chunk"), "nil");
}
