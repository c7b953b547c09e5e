/*
 * Checks the Lua module that turns JSON text into Lua values and back, by running small chunks in
 * an interpreter made afresh for each test. The fixture registers the module and stores it in the
 * global json, so the chunks can use it straight away. Texts that would be awkward to quote inside
 * a chunk go through the raw Lua stack into a global. Encoding faults surface as Lua errors, while
 * decoding and loading faults come back as nil and a message.
 */
#include "script/Modules.h"
#include "script/State.h"
#include "support/Paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace
{

class RapidJson : public testing::Test
{
protected:
    RapidJson()
    {
        // Registration has to come before the chunk, because require finds the module by this
        // name.
        lua.AddBuiltin("rapidjson", Script::OpenRapidJson);
        lua.Run("json = require('rapidjson')", "chunk");
    }

    std::string Text(const std::string& chunk) { return lua.Run<std::string>(chunk, "chunk"); }

    Script::State lua;
};

TEST_F(RapidJson, DecodedTextEncodesBackTheSameWithSortedKeys)
{
    // The keys already stand in sorted order, so the encoded text can equal this one byte for
    // byte. 9007199254740993 is 2^53 + 1, which a double cannot hold, and the empty list and empty
    // object must stay distinct.
    const std::string text = R"({"a":[1,2,{"b":null}],"big":9007199254740993,"c":"x\u0000y\n","d":1.5,)"
                             R"("e":true,"empty":[],"eo":{},"max":18446744073709551615,)"
                             R"("min":-9223372036854775808,"tiny":5e-324})";
    lua_State* L = lua.Lua();
    lua_pushlstring(L, text.data(), text.size());
    lua_setglobal(L, "text");
    EXPECT_EQ(Text("return json.encode(json.decode(text), {sort_keys = true})"), text);
    // The length of 4 counts x, the zero byte, y and the newline.
    EXPECT_EQ(Text("local v = json.decode(text) return type(v.big) .. ' ' .. tostring(v.big) .. ' ' .. "
                   "tostring(v.a[3].b == json.null) .. ' ' .. #v.c"),
              "cdata 9007199254740993LL true 4");
}

TEST_F(RapidJson, EncodesNumbersTablesAndMarks)
{
    // Keys that run from 1 without a gap make an array, whatever order they were written in; a gap
    // makes an object with text keys.
    const std::pair<const char*, const char*> cases[] = {
        {"2^53", "9007199254740992"},
        {"-0.1", "-0.1"},
        {"1e300", "1e300"},
        {"{}", "{}"},
        {"json.array()", "[]"},
        {"json.object({7})", R"({"1":7})"},
        {"{[2] = 'b', [1] = 'a'}", R"(["a","b"])"},
        {"{[1] = 'a', [3] = 'c'}", R"({"1":"a","3":"c"})"},
        {"json.array({1, nil, 3})", "[1,null,3]"},
        {"{n = json.null}", R"({"n":null})"},
        {"18446744073709551615ULL", "18446744073709551615"},
        {"-2LL^62", "-4611686018427387904"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Text("return json.encode(" + std::string(value) + ", {sort_keys = true})"), expected) << value;

    EXPECT_EQ(Text("return json.encode({b = {1, 2}, a = 'x'}, {pretty = true, sort_keys = true})"),
              "{\n    \"a\": \"x\",\n    \"b\": [\n        1,\n        2\n    ]\n}");
}

TEST_F(RapidJson, RefusesWhatJsonCannotHoldWithAnError)
{
    // The table that contains itself has no end, so the depth limit is what stops it.
    const std::pair<const char*, const char*> cases[] = {
        {"print", "rapidjson.encode: a function cannot be encoded"},
        {"0/0", "rapidjson.encode: NaN and infinity cannot be encoded"},
        {"{[true] = 1}", "rapidjson.encode: a boolean cannot be a key"},
        {"(function() local t = {} t[1] = t return t end)()", "nesting deeper than 1000 levels"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_THAT(Text("local ok, message = pcall(json.encode, " + std::string(value) + ") return message"),
                    HasSubstr(expected))
            << value;
}

TEST_F(RapidJson, BadTextAnswersNilAndAMessage)
{
    // Offsets count bytes from 0: in [1,] the closing bracket is byte 3. A number too small for a
    // double is accepted, one too large is not.
    const std::pair<std::string, const char*> cases[] = {
        {"", "The document is empty. at offset 0"},
        {"{\"a\":", "at offset 5"},
        {"[1,]", "Invalid value. at offset 3"},
        {"1 2", "text after the value at offset 2"},
        {" [1] \n", "accepted"},
        {"[1e-400]", "accepted"},
        {"[-1e400]", "Number too big to be stored in double. at offset 1"},
        {"\"\\ud800\"", "surrogate"},
        {std::string(100000, '['), "nesting deeper than 1000 levels at offset 1000"},
    };
    lua_State* L = lua.Lua();
    for (const auto& [text, expected] : cases)
    {
        // The explicit size and the global spare the text any Lua quoting.
        lua_pushlstring(L, text.data(), text.size());
        lua_setglobal(L, "text");
        EXPECT_THAT(Text("local value, message = json.decode(text) return value == nil and message or 'accepted'"),
                    HasSubstr(expected))
            << text.substr(0, 10);
    }
}

TEST_F(RapidJson, DumpsAndLoadsFiles)
{
    const Testing::TemporaryFolder folder;
    lua_State* L = lua.Lua();
    lua_pushstring(L, (folder / "saved.json").c_str());
    lua_setglobal(L, "path");
    // One key needs no sort_keys, as there is no order to settle.
    EXPECT_EQ(Text("assert(json.dump({list = {1, 2}}, path)) return json.encode(json.load(path))"),
              R"({"list":[1,2]})");
    EXPECT_EQ(folder.Read("saved.json"), R"({"list":[1,2]})");
    EXPECT_THAT(Text("local value, message = json.load(path .. '.missing') return message"),
                HasSubstr("saved.json.missing"));
}

} // namespace
