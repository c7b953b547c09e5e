/*
 * Runs chunks and checks what comes back to C++: one result as the asked type, several as a tuple,
 * and failures as a LuaError. Compile errors name the chunk and line, runtime errors add a stack
 * traceback.
 */
#include "script/State.h"

#include "script/LuaError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

TEST(State, RunsAChunkAndAnswersItsResults)
{
    Script::State lua;
    EXPECT_EQ(lua.Run<int>("return 6 * 7", "chunk"), 42);
    const auto [text, number] = lua.Run<std::tuple<std::string, double>>("return 'a\\0b', 1.5", "chunk");
    // The explicit length is needed, since a plain literal would end at the zero byte.
    EXPECT_EQ(text, std::string("a\0b", 3));
    EXPECT_EQ(number, 1.5);
}

TEST(State, CompileAndRunErrorsCarryTheLuaMessage)
{
    Script::State lua;
    try
    {
        lua.Run("local x = ", "chunk");
        FAIL();
    }
    catch (const Script::LuaError& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("[string \"chunk\"]:1:"));
    }
    try
    {
        lua.Run("local function inner() error('deep trouble') end\ninner()", "chunk");
        FAIL();
    }
    catch (const Script::LuaError& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("deep trouble"));
        EXPECT_THAT(error.what(), HasSubstr("stack traceback:"));
        EXPECT_THAT(error.what(), HasSubstr("in function 'inner'"));
    }
    // Neither failure may leave values on the stack.
    EXPECT_EQ(lua_gettop(lua.Lua()), 0);
}
