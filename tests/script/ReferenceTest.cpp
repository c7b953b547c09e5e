/*
 * Checks the handles that C++ holds on Lua functions and tables, the closing of an interpreter
 * while handles or calls are still open, and the way require finds modules. A handle is fetched by
 * name, called or read, and must go on behaving predictably once its state is gone. Errors raised
 * in Lua reach C++ as LuaError, and exceptions thrown by a loader reach Lua as errors.
 */
#include "script/Class.h"
#include "script/LuaError.h"
#include "script/Modules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::HasSubstr;

namespace
{

TEST(Function, IsCalledWithArgumentsAndAnswersItsResults)
{
    Script::State lua;
    lua.Run("Join = function(a, b, c) return a .. b .. tostring(c) end", "chunk");
    const auto join = lua.GetFunction("Join");
    ASSERT_TRUE(join);
    EXPECT_EQ(join->Call<std::string>("x", 2, true), "x2true");
    EXPECT_FALSE(lua.GetFunction("Missing"));
    // Two separate lookups of one function give handles with the same identity; a newly made
    // function differs.
    EXPECT_EQ(join->Identity(), lua.GetFunction("Join")->Identity());
    EXPECT_NE(join->Identity(), lua.Run<Script::Function>("return function() end", "chunk").Identity());
    // A global of the wrong type throws, whereas a missing one answers an empty handle.
    EXPECT_THROW(lua.GetTable("Join"), Base::CastError);

    lua.Run("function Fail() error('no luck') end", "chunk");
    try
    {
        lua.GetFunction("Fail")->Call();
        FAIL();
    }
    catch (const Script::LuaError& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("no luck"));
    }
    // Failed calls must leave nothing behind on the Lua stack.
    EXPECT_EQ(lua_gettop(lua.Lua()), 0);
}

TEST(Table, ReadsFieldsThroughMetamethodsAndNilAsNone)
{
    Script::State lua;
    // CE itself has no fields, so a raw read would find nothing; Director exists only through
    // __index.
    lua.Run("CE = setmetatable({}, {__index = function(t, k) if k == 'Director' then return {OnUpdate = function() "
            "return 5 end} end end})",
            "chunk");
    const auto director = lua.GetTable("CE")->GetTable("Director");
    ASSERT_TRUE(director);
    EXPECT_EQ(director->GetFunction("OnUpdate")->Call<int>(), 5);
    EXPECT_FALSE(director->GetFunction("OnLateUpdate"));
    EXPECT_FALSE(lua.GetTable("CE")->GetTable("Other"));
}

TEST(Function, DoesNothingOnceItsStateIsGone)
{
    auto lua = std::make_unique<Script::State>();
    lua->Run("function Answer() return 1 end", "chunk");
    auto answer = *lua->GetFunction("Answer");
    const auto table = lua->Globals();
    // The comma expression runs the chunk, pushes the function and then yields the state, so that
    // index -1 is the function when Check reads it.
    std::function<int()> callback = Script::Stack<std::function<int()>>::Check(
        (lua->Run("Callback = function() return 9 end", "chunk"), lua_getglobal(lua->Lua(), "Callback"), lua->Lua()),
        -1);
    // The callback keeps its own hold on the function and works after the stack slot is gone.
    lua_pop(lua->Lua(), 1);
    EXPECT_EQ(callback(), 9);

    lua.reset();

    EXPECT_FALSE(answer);
    EXPECT_EQ(answer.Call<int>(), std::nullopt);
    EXPECT_FALSE(table.GetFunction("Answer"));
    // A plain int has no way to say "no result", so the callback answers 0 where Call answers
    // nullopt.
    EXPECT_EQ(callback(), 0);
    answer.Release();
}

// Holds the state that it closes from inside a Lua call.
class Closer : public Base::Object
{
public:
    // Lua calls this, so the state is let go while its own chunk is still running.
    void Close() { state.reset(); }
    std::unique_ptr<Script::State> state;
};

TEST(State, DisposedFromInsideACallClosesWhenTheOutermostCallReturns)
{
    auto closer = std::make_shared<Closer>();
    closer->state = std::make_unique<Script::State>();
    // This reference names the object that Close destroys, so after the chunk the test looks only
    // at closer and later.
    Script::State& lua = *closer->state;
    Script::Namespace(lua, "Game").Class<Closer>("Closer").Method<&Closer::Close>("Close");
    lua_State* L = lua.Lua();
    Script::Stack<std::shared_ptr<Closer>>::Push(L, closer);
    lua_setglobal(L, "closer");
    lua.Run("function Later() return 'still here' end", "chunk");
    auto later = *lua.GetFunction("Later");

    // The chunk goes on after the close, and its results are still read.
    EXPECT_EQ(
        lua.Run<std::string>("closer:Close() collectgarbage() return Later() .. ' ' .. tostring(#{1, 2})", "chunk"),
        "still here 2");
    EXPECT_FALSE(closer->state);
    EXPECT_EQ(later.Call<std::string>(), std::nullopt);
}

TEST(State, FindsBuiltinsBeforeLoadersAndLoadersMayRewriteTheName)
{
    Script::State lua;
    lua.AddBuiltin("lpeg", Script::OpenLpeg);
    lua.AddBuiltin("ffi", Script::OpenFfi);
    std::vector<std::string> asked;
    // The name comes by reference: what the loader leaves in it becomes the chunk's source name,
    // here game/ui/login. The list keeps the dotted form because it is filled before the rewrite.
    lua.AddLoader([&](std::string& name) -> std::optional<std::string> {
        asked.push_back(name);
        std::replace(name.begin(), name.end(), '.', '/');
        if (name == "game/ui/login")
            return "return {name = debug.getinfo(1, 'S').source}";
        if (name == "game/broken")
            return "return {";
        if (name == "game/unreadable")
            throw Base::FileError("the disk is gone");
        return std::nullopt;
    });
    EXPECT_EQ(lua.Run<std::string>("return require('game.ui.login').name", "chunk"), "@game/ui/login");
    // A match answers the position after the matched text, so two characters give 3.
    EXPECT_EQ(lua.Run<int>("return require('lpeg').match(require('lpeg').P('ab'), 'abc')", "chunk"), 3);
    EXPECT_EQ(lua.Run<std::string>("return tostring(require('ffi').new('int64_t', 5))", "chunk"), "5LL");
    // The built-ins never reached the loader. This stands before the failing requires, which would
    // add names.
    EXPECT_EQ(asked, std::vector<std::string>{"game.ui.login"});
    EXPECT_THROW(lua.Run("require('game.broken')", "chunk"), Script::LuaError);
    EXPECT_EQ(lua.Run<std::string>("return select(2, pcall(require, 'game.unreadable'))", "chunk"),
              "error loading module 'game/unreadable': the disk is gone");
    try
    {
        lua.Run("require('nowhere')", "chunk");
        FAIL();
    }
    catch (const Script::LuaError& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("module 'nowhere' not found"));
    }
}

} // namespace
