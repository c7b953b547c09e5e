/*
 * Checks how values cross between C++ and Lua in both directions: numbers, text, enums, lists,
 * vectors, callbacks, and the Base::Value that can hold a script's own table or function. The
 * fixture pushes a C++ value into the global v and lets a chunk describe it, or evaluates a Lua
 * expression into v and reads it back as a given type. Values that do not fit are refused with a
 * message naming the expected type or range. Tables and functions kept by the host go back to
 * their own interpreter as themselves.
 */
#include "script/Reference.h"
#include "script/State.h"

#include <boost/json.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using testing::HasSubstr;

namespace
{

class Conversion : public testing::Test
{
protected:
    // How a script sees `value`: its type and its text, or the listed fields of a table.
    template <class T>
    std::string Seen(const T& value)
    {
        Script::Stack<T>::Push(L, value);
        lua_setglobal(L, "v");
        // Only the keys 1 to 3, n, x, y and z are shown, in this fixed order, so results do not
        // depend on Lua's table order.
        return lua.Run<std::string>(R"(
            if type(v) ~= 'table' then return type(v) .. ' ' .. tostring(v) end
            local parts = {}
            for _, key in ipairs({1, 2, 3, 'n', 'x', 'y', 'z'}) do
                if v[key] ~= nil then parts[#parts + 1] = tostring(key) .. '=' .. tostring(v[key]) end
            end
            return table.concat(parts, ' '))",
                                    "chunk");
    }

    // What C++ reads from the value of a Lua expression.
    template <class T>
    T Read(const std::string& expression)
    {
        lua.Run("v = " + expression, "chunk");
        lua_getglobal(L, "v");
        // Check may throw, and the guard still removes the value, so a refused read leaves the
        // stack level.
        const Base::ScopeExit pop([this] { lua_pop(L, 1); });
        return Script::Stack<T>::Check(L, -1);
    }

    template <class T>
    std::string Refused(const std::string& expression)
    {
        try
        {
            Read<T>(expression);
        }
        catch (const Script::ArgumentMismatch& mismatch)
        {
            return mismatch.what();
        }
        // Returned instead of a message when nothing was refused, so the comparison fails with a
        // readable text.
        return "accepted";
    }

    // L is initialised from lua, so lua must be declared first.
    Script::State lua;
    lua_State* L = lua.Lua();
};

class Thing : public Base::Object
{};

// The value 200 needs the unsigned byte: read as a signed one it would turn into -56.
enum class Kind : std::uint8_t
{
    first = 1,
    second = 200,
};

TEST_F(Conversion, ValuesArriveAsScriptsExpectThem)
{
    // From 2^53 upwards doubles can no longer tell every integer from the next. 2^53 itself still
    // crosses as a number, 2^53 + 1 as a 64-bit cdata.
    constexpr std::int64_t exact = std::int64_t{1} << 53;
    EXPECT_EQ(Seen(true), "boolean true");
    EXPECT_EQ(Seen(std::int8_t{-8}), "number -8");
    EXPECT_EQ(Seen(std::uint32_t{4000000000}), "number 4000000000");
    // Lua prints 14 significant digits, so the text is rounded although the value is exact.
    EXPECT_EQ(Seen(exact), "number 9.007199254741e+15");
    EXPECT_EQ(Seen(exact + 1), "cdata 9007199254740993LL");
    EXPECT_EQ(Seen(std::numeric_limits<std::int64_t>::min()), "cdata -9223372036854775808LL");
    EXPECT_EQ(Seen(std::numeric_limits<std::uint64_t>::max()), "cdata 18446744073709551615ULL");
    EXPECT_EQ(Seen(0.25f), "number 0.25");
    EXPECT_EQ(Seen(std::string("a\0b", 3)), "string " + std::string("a\0b", 3));
    EXPECT_EQ(Seen(std::optional<int>()), "nil nil");
    EXPECT_EQ(Seen(Kind::second), "number 200");
    EXPECT_EQ(Seen(std::vector<int>{4, 5}), "1=4 2=5");
    // A list whose elements may be nil carries its length in n, because # is unreliable with
    // holes. The plain int list above has no n, and the empty list below still says n=0.
    EXPECT_EQ(Seen(std::vector<std::optional<int>>{4, std::nullopt}), "1=4 n=2");
    EXPECT_EQ(Seen(std::vector<std::shared_ptr<Base::Object>>{}), "n=0");
    EXPECT_EQ(Seen(glm::vec3(1, 2, 3.5)), "x=1 y=2 z=3.5");
}

TEST_F(Conversion, ScriptValuesAreReadBackExactly)
{
    EXPECT_EQ(Read<std::int64_t>("9007199254740993LL"), 9007199254740993);
    EXPECT_EQ(Read<std::uint64_t>("18446744073709551615ULL"), std::numeric_limits<std::uint64_t>::max());
    // -2^63 is a double that is exactly the lowest int64. 2^63, refused further down, is one past
    // the highest.
    EXPECT_EQ(Read<std::int64_t>("-2^63"), std::numeric_limits<std::int64_t>::min());
    // Fractions are cut towards zero; rounding down would give -8.
    EXPECT_EQ(Read<std::int32_t>("-7.9"), -7);
    EXPECT_EQ(Read<std::uint16_t>("65535"), 65535);
    EXPECT_EQ(Read<Kind>("1"), Kind::first);
    // A Lua number is accepted where text is wanted, but the text '7' is refused where a number is
    // wanted.
    EXPECT_EQ(Read<std::string>("12"), "12");
    EXPECT_EQ(Read<std::vector<std::string>>("{'a', 'b'}"), (std::vector<std::string>{"a", "b"}));
    // n sets the length, so places 1 and 3 are read as empty.
    EXPECT_EQ(Read<std::vector<std::optional<int>>>("{n = 3, [2] = 7}"),
              (std::vector<std::optional<int>>{std::nullopt, 7, std::nullopt}));
    // Fields the vector does not have, such as w, are ignored; a missing one is refused.
    EXPECT_EQ(Read<glm::vec3>("{x = 1, y = -2, z = 0.5, w = 9}"), glm::vec3(1, -2, 0.5));
    EXPECT_EQ(Read<std::optional<double>>("nil"), std::nullopt);

    EXPECT_EQ(Refused<bool>("1"), "boolean expected, got number");
    EXPECT_EQ(Refused<std::int32_t>("'7'"), "number expected, got string");
    EXPECT_EQ(Refused<std::int8_t>("128"), "value out of range for int8");
    EXPECT_EQ(Refused<std::uint32_t>("-1"), "value out of range for uint32");
    EXPECT_EQ(Refused<std::int64_t>("2^63"), "value out of range for int64");
    EXPECT_EQ(Refused<std::int64_t>("18446744073709551615ULL"), "value out of range for int64");
    EXPECT_EQ(Refused<std::int32_t>("2^40 * 1LL"), "value out of range for int32");
    // NaN lies in no integer range and gets the range message.
    EXPECT_EQ(Refused<std::int32_t>("0/0"), "value out of range for int32");
    EXPECT_EQ(Refused<std::int32_t>("require('ffi').new('int[1]')"), "number expected, got cdata");
    EXPECT_EQ(Refused<std::string>("{}"), "string expected, got table");
    EXPECT_EQ(Refused<glm::vec3>("{x = 1, y = 2}"), "vector expected, got a table without a number z");
    EXPECT_EQ(Refused<std::vector<int>>("{1, 'two'}"), "number expected, got string");
    EXPECT_EQ(Refused<std::shared_ptr<Base::Object>>("io.stdout"), "Object expected, got userdata");
}

TEST_F(Conversion, ValuesCrossAsWhatTheyHold)
{
    EXPECT_EQ(Seen(Base::Value()), "nil nil");
    EXPECT_EQ(Seen(Base::Value(std::int64_t{1} << 60)), "cdata 1152921504606846976LL");
    EXPECT_EQ(Seen(Base::Value(Base::EnumValue{"Facing", 2, "south"})), "number 2");
    // The middle value is nil and leaves a hole, which is why n=3 is present.
    EXPECT_EQ(Seen(Base::Value(Base::ValueList{1, Base::Value(), "c"})), "1=1 3=c n=3");
    EXPECT_EQ(Seen(Base::Value(boost::json::parse(R"({"x": 1, "y": 2.5, "z": null})"))), "x=1 y=2.5");
    // The rest of the text would be the inner table's address, which changes from run to run.
    EXPECT_EQ(Seen(Base::Value(boost::json::parse("[[], null, 3]"))).substr(0, 3), "1=t");
    EXPECT_THAT(Seen(Base::Value(std::make_shared<Thing>())), HasSubstr("userdata (anonymous namespace).Thing"));

    const auto number = Read<Base::Value>("3");
    EXPECT_EQ(number.Kind(), Base::ValueKind::Double);
    EXPECT_EQ(number.As<int>(), 3);
    EXPECT_EQ(Read<Base::Value>("2^60 * 1LL").Kind(), Base::ValueKind::Int64);
    // {n = 2} holds nothing but its length and becomes a list of two empty values.
    EXPECT_EQ(Read<Base::Value>("{'a', {n = 2}, n = 3}"),
              Base::Value(Base::ValueList{"a", Base::ValueList{Base::Value(), Base::Value()}, Base::Value()}));
    // A table that mixes text keys with a number key is read as an object, and the key 3 becomes
    // the text "3".
    EXPECT_EQ(boost::json::serialize(Read<Base::Value>("{z = 1, a = {2, 'x'}, [3] = false}").Get<boost::json::value>()),
              R"({"3":false,"a":[2,"x"],"z":1})");
    // What has no plain form is held as the script's own value, and the host reads it as nothing else.
    for (const char* own : {"print", "{f = print}", "(function() local t = {} t.t = t return t end)()"})
    {
        const auto held = Read<Base::Value>(own);
        EXPECT_EQ(held.Kind(), Base::ValueKind::Script) << own;
        EXPECT_THROW(held.As<Base::ValueList>(), Base::CastError) << own;
    }
}

TEST_F(Conversion, AScriptsOwnValueGoesBackAsItself)
{
    // The entries without keys take 1 and 2, so given[1] is 2 and given[2] is 3.
    lua.Run("given = {k = 1, 2, 3}", "chunk");
    const auto held = Read<Base::Value>("given");
    EXPECT_EQ(boost::json::serialize(held.Get<boost::json::value>()), R"({"1":2,"2":3,"k":1})")
        << "the host reads its plain form";
    EXPECT_EQ(held, Read<Base::Value>("given")) << "two holds of one table";
    // The contents are alike, yet this is another table: equality goes by identity here.
    EXPECT_NE(held, Read<Base::Value>("{k = 1, 2, 3}"));
    Script::Stack<Base::Value>::Push(L, held);
    lua_setglobal(L, "back");
    EXPECT_EQ(lua.Run<std::string>("return tostring(rawequal(back, given)) .. ' ' .. back[1] .. ' ' .. back.k .. "
                                   "' ' .. tostring(back.n)",
                                   "chunk"),
              "true 2 1 nil");
}

TEST(ScriptValue, OutlivesItsInterpreterAndReachesAnotherAsItsPlainForm)
{
    // Declared outside the block so that it outlives both interpreters.
    Base::Value held;
    {
        Script::State first;
        first.Run("v = {1, 2}", "chunk");
        lua_getglobal(first.Lua(), "v");
        held = Script::Stack<Base::Value>::Check(first.Lua(), -1);
        lua_pop(first.Lua(), 1);

        Script::State second;
        // A table cannot be shared between interpreters, so the second one receives a new table
        // with the same contents.
        Script::Stack<Base::Value>::Push(second.Lua(), held);
        lua_setglobal(second.Lua(), "v");
        EXPECT_EQ(second.Run<std::string>("return type(v) .. ' ' .. #v .. ' ' .. v[2]", "chunk"), "table 2 2");
    }
    // With the interpreter closed, the value compares as the plain list 1, 2.
    EXPECT_EQ(held, Base::Value(Base::ValueList{1, 2}));
    held = Base::Value(); // lets go of nothing: the interpreter has closed
}

TEST_F(Conversion, AFunctionTakesAListOfArgumentsAndAnswersAllItsResults)
{
    lua.Run("function Swap(a, b, c) return c, b, a end", "chunk");
    // The list is spread over the parameters, and the empty value keeps its place: a is "a", b is
    // nil and c is 3.
    const auto results = lua.GetFunction("Swap")->Call(Base::ValueList{"a", Base::Value(), 3});
    ASSERT_TRUE(results);
    EXPECT_EQ(*results, (Base::ValueList{3, Base::Value(), "a"}));
    EXPECT_EQ(lua.Run<Base::ValueList>("return 1, 'two'", "chunk"), (Base::ValueList{1, "two"}));
}

TEST_F(Conversion, ALuaFunctionServesAsACallback)
{
    const auto join =
        Read<std::function<std::string(int, const std::string&)>>("function(n, text) return string.rep(text, n) end");
    EXPECT_EQ(join(3, "ab"), "ababab");
    // nil gives an empty callback and not a refusal, while the number 5 is refused.
    EXPECT_FALSE(Read<std::function<void()>>("nil"));
    EXPECT_EQ(Refused<std::function<void()>>("5"), "function expected, got number");

    // Reading the function cannot tell what it will return, so the wrong result type shows only
    // when it is called.
    const auto wrong = Read<std::function<int()>>("function() return 'x' end");
    EXPECT_THROW(wrong(), Base::CastError);
}

} // namespace
