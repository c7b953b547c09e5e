// A script's own values taken by the host, as scripts hand them over in awkward shapes.

#include "script/Class.h"
#include "script/State.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Evaluates the expression and converts the result to a host value. The original stays in the
// global `v`, so that a later check can compare it with what comes back.
Base::Value Take(Script::State& lua, const char* expression)
{
    lua.Run(std::string("v = ") + expression, "chunk");
    lua_getglobal(lua.Lua(), "v");
    Base::Value value = Script::Stack<Base::Value>::Check(lua.Lua(), -1);
    lua_pop(lua.Lua(), 1);
    return value;
}

// Sends the value back as the global `back` and returns what the check makes of it.
std::string Back(Script::State& lua, const Base::Value& value, const char* check)
{
    Script::Stack<Base::Value>::Push(lua.Lua(), value);
    lua_setglobal(lua.Lua(), "back");
    return lua.Run<std::string>(check, "chunk");
}

} // namespace

TEST(HeldValue, AwkwardShapesGoBackAsThemselves)
{
    Script::State lua;
    // The table contains itself, so a conversion that simply copied nested tables would never end.
    // The same table must come back, with its cycle intact.
    const auto self = Take(lua, "(function() local t = {} t.t = t return t end)()");
    EXPECT_EQ(Back(lua, self, "return tostring(rawequal(back, v) and back.t == back)"), "true");

    const auto dead =
        Take(lua, "(function() local c = coroutine.create(function() end) coroutine.resume(c) return c end)()");
    EXPECT_EQ(Back(lua, dead, "return coroutine.status(back) .. tostring(rawequal(back, v))"), "deadtrue");

    lua.Run("inner = {1}", "chunk");
    const auto inner = Take(lua, "inner");
    // Here the host builds the list around a script's table. Both places, one of them nested
    // deeper, must give the script its own `inner` and not a copy.
    const Base::Value list = Base::ValueList{inner, Base::ValueList{inner}};
    EXPECT_EQ(Back(lua, list, "return tostring(rawequal(back[1], inner) and rawequal(back[2][1], inner))"), "true");
}

namespace
{

// Keeps a script's value, and closes its state, from inside Lua calls.
class Keeper : public Base::Object
{
public:
    void Keep(Base::Value value) { kept.push_back(std::move(value)); }
    void Drop() { kept.clear(); }
    void Close() { state.reset(); }
    std::vector<Base::Value> kept;
    std::unique_ptr<Script::State> state;
};

} // namespace

TEST(HeldValue, LetGoOfWhileItsStateClosesFromInsideACallAndAfter)
{
    auto keeper = std::make_shared<Keeper>();
    // The keeper owns the interpreter, and the interpreter will hold the keeper through a global.
    // Close breaks this circle.
    keeper->state = std::make_unique<Script::State>();
    Script::State& lua = *keeper->state;
    Script::Namespace(lua, "Game")
        .Class<Keeper>("Keeper")
        .Method<&Keeper::Keep>("Keep")
        .Method<&Keeper::Drop>("Drop")
        .Method<&Keeper::Close>("Close");
    Script::Stack<std::shared_ptr<Keeper>>::Push(lua.Lua(), keeper);
    lua_setglobal(lua.Lua(), "keeper");
    // Another host object, owned by the script alone, that holds a table when the interpreter closes.
    Script::Stack<std::shared_ptr<Keeper>>::Push(lua.Lua(), std::make_shared<Keeper>());
    lua_setglobal(lua.Lua(), "mine");
    lua.Run("mine:Keep({1}) mine:Keep(print)", "chunk");
    // Close runs in the middle of the chunk, and the lines after it still execute. Drop then
    // releases values of the closing state, and two more are taken from it. The reference `lua`
    // must not be used after this call.
    lua.Run(R"(
        keeper:Keep({1, 2}) keeper:Keep(function() end)
        keeper:Close()
        keeper:Drop() collectgarbage()
        keeper:Keep({3}) keeper:Keep(coroutine.create(print))
    )",
            "chunk");
    EXPECT_FALSE(keeper->state);
    // Drop removed the first two values, so only those kept after Close remain. The table must
    // still compare by its content, though its interpreter is gone.
    ASSERT_EQ(keeper->kept.size(), 2u);
    EXPECT_EQ(keeper->kept[0], Base::Value(Base::ValueList{3}));
    keeper->kept.clear();
}
