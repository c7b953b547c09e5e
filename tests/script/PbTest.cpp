/*
 * Checks the `pb` module, which encodes and decodes protobuf messages for scripts, against the
 * protoc tool. For each test the fixture writes the schemas, has protoc produce a descriptor set
 * and a reference encoding, and loads both into a new interpreter. The tests then compare encoded
 * bytes, decoded values and enumerators, and check that malformed input gives a readable message.
 * The protoc command has to be on the path.
 */
#include "script/Modules.h"
#include "script/State.h"
#include "support/Paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

using testing::HasSubstr;

namespace
{

// Kept in a file of its own so that the sample schema has something to import. Tree refers to
// itself, which the tests for deep nesting need.
const char* const commonProto = R"(
syntax = "proto3";
package zentha.test;
message Point { int32 x = 1; int32 y = 2; }
message Tree { repeated Tree children = 1; }
)";

// Has a field of every scalar type, besides an enumeration, nested and repeated messages, a map
// and a oneof. A field marked `optional` records whether it was set, unlike the plain ones, which
// read as their default.
const char* const sampleProto = R"(
syntax = "proto3";
package zentha.test;
import "common.proto";
message Sample {
  enum Mood { CALM = 0; ANGRY = 1; }
  int32 i32 = 1; int64 i64 = 2; uint32 u32 = 3; uint64 u64 = 4; sint32 s32 = 5; sint64 s64 = 6;
  fixed32 f32 = 7; fixed64 f64 = 8; sfixed32 sf32 = 9; sfixed64 sf64 = 10;
  float fl = 11; double db = 12; bool flag = 13; string text = 14; bytes data = 15;
  Mood mood = 16; Point where = 17; repeated int32 numbers = 18; repeated Point path = 19;
  map<string, int32> scores = 20;
  oneof choice { string name = 21; int32 code = 22; }
  repeated string words = 23;
  optional int32 maybe = 24;
}
)";

// The same message, as protoc reads it and as a script writes it.
const char* const sampleText = R"(
i32: -5 i64: -9007199254740993 u32: 4000000000 u64: 18446744073709551615 s32: -7 s64: -9223372036854775808
f32: 7 f64: 9007199254740993 sf32: -9 sf64: -10 fl: 0.5 db: 2.25 flag: true text: "h\303\251llo"
data: "\000\001\377" mood: ANGRY where { x: 1 y: 2 } numbers: [1, 2, 3] path { x: 3 } path { y: 4 }
scores { key: "a" value: 1 } code: 42 words: "x" words: "y"
)";

// This must stay equal in meaning to the text above. Lua's numbers are doubles, exact for every
// whole number only up to 2^53, so 9007199254740993, which is 2^53 + 1, needs a 64-bit suffix,
// while -2^63 is a power of two and exact without one. Lua's escapes are decimal where the text
// format's are octal: \195 is \303. The key `unknown` matches no field and must not change the
// bytes.
const char* const sampleTable = R"({
    i32 = -5, i64 = -9007199254740993LL, u32 = 4000000000, u64 = 18446744073709551615ULL, s32 = -7, s64 = -2^63,
    f32 = 7, f64 = 9007199254740993ULL, sf32 = -9, sf64 = -10, fl = 0.5, db = 2.25, flag = true, text = 'h\195\169llo',
    data = '\0\1\255', mood = 'ANGRY', where = {x = 1, y = 2}, numbers = {1, 2, 3}, path = {{x = 3}, {y = 4}},
    scores = {a = 1}, code = 42, words = {'x', 'y'}, unknown = 'ignored',
})";

class Pb : public testing::Test
{
protected:
    Pb()
    {
        folder.Write("common.proto", commonProto);
        folder.Write("sample.proto", sampleProto);
        folder.Write("sample.txt", sampleText);
        // Without the imports in the set, the type of `where` and `path` would be missing, as it
        // is defined in the other file.
        Protoc("--include_imports --descriptor_set_out=" + folder / "sample.pb" + " sample.proto");
        Protoc("--encode=zentha.test.Sample sample.proto < " + folder / "sample.txt" + " > " + folder / "sample.bin");

        lua.AddBuiltin("pb", Script::OpenPb);
        lua_State* L = lua.Lua();
        lua_pushstring(L, (folder / "sample.pb").c_str());
        lua_setglobal(L, "descriptors");
        const std::string expected = folder.Read("sample.bin");
        // The encoding contains zero bytes, so it is pushed with its length.
        lua_pushlstring(L, expected.data(), expected.size());
        lua_setglobal(L, "expected");
        lua.Run("pb = require('pb') assert(pb.loadfile(descriptors)) sample = " + std::string(sampleTable), "chunk");
    }

    void Protoc(const std::string& arguments)
    {
        // Running inside the folder lets the schema names and the import resolve as relative
        // paths.
        const std::string command = "cd " + folder.Path() + " && protoc -I . " + arguments;
        // A fatal assertion needs a function that returns void, so it stands in this helper and
        // not in the constructor.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::string Text(const std::string& chunk) { return lua.Run<std::string>(chunk, "chunk"); }

    Testing::TemporaryFolder folder;
    Script::State lua;
};

TEST_F(Pb, EncodesTheBytesThatProtocWrites)
{
    // Both sides are turned into hex, so a mismatch can be read in the output.
    EXPECT_EQ(Text("return pb.tohex(pb.encode('zentha.test.Sample', sample))"), Text("return pb.tohex(expected)"));
    // A leading dot in the type name is accepted. The tag 08 is field 1 as a varint, and 150 = 128
    // + 22 is written low bits first: 22 with the continuation bit is 96, then 01.
    EXPECT_EQ(Text("return pb.tohex(pb.encode('.zentha.test.Point', {x = 150}))"), "08 96 01");
}

TEST_F(Pb, DecodesEveryKindOfFieldExactly)
{
    // Whole numbers too large for a double to hold exactly arrive as 64-bit values and print with
    // LL or ULL. `name` is nil because the oneof holds `code`, and `maybe` is nil because it was
    // never set.
    EXPECT_EQ(Text(R"(
        local m = pb.decode('zentha.test.Sample', expected)
        return table.concat({tostring(m.i32), tostring(m.i64), tostring(m.u32), tostring(m.u64), tostring(m.s64),
            tostring(m.f64), tostring(m.fl), tostring(m.flag), m.text, pb.tohex(m.data), m.mood,
            m.where.x .. ',' .. m.where.y, table.concat(m.numbers, ','), tostring(m.path[2].y), tostring(m.scores.a),
            tostring(m.code), tostring(m.name), table.concat(m.words, ','), tostring(m.maybe)}, ' '))"),
              "-5 -9007199254740993LL 4000000000 18446744073709551615ULL -9223372036854775808LL "
              "9007199254740993ULL 0.5 true h\xC3\xA9llo 00 01 FF ANGRY 1,2 1,2,3 4 1 42 nil x,y nil");
    // Plain fields that were not sent come back as defaults: 0, an empty text (hence the two
    // spaces), the first enumerator and empty tables. `maybe` was set to 0 and is kept as 0, while
    // the unset oneof member and the unset message are nil.
    EXPECT_EQ(Text(R"(
        local m = pb.decode('zentha.test.Sample', pb.encode('zentha.test.Sample', {maybe = 0, name = 'n'}))
        return table.concat({m.i32, m.text, m.mood, #m.numbers, tostring(next(m.scores)), m.maybe, m.name,
            tostring(m.code), tostring(m.where)}, ' '))"),
              "0  CALM 0 nil 0 n nil nil");
}

TEST_F(Pb, NamesAndNumbersOfEnumerators)
{
    // The lookup works both ways, from name to number and from number to name. An unknown name in
    // a known enumeration gives nil and no error.
    EXPECT_EQ(Text("return table.concat({pb.enum('zentha.test.Sample.Mood', 'ANGRY'), "
                   "pb.enum('zentha.test.Sample.Mood', 0), tostring(pb.enum('zentha.test.Sample.Mood', 'SAD'))}, ' ')"),
              "1 CALM nil");
}

TEST_F(Pb, BadInputIsAClearErrorNeverACrash)
{
    // Backslashes are doubled so that Lua, not C++, reads the escapes. In the second case each
    // group of three bytes opens a child of 128 bytes, but the first child has only 125 left after
    // its own header. The table that contains itself is stopped by the depth limit.
    const std::pair<const char*, const char*> cases[] = {
        {"pb.decode('zentha.test.Sample', '\\255\\255\\255')",
         "pb.decode: the bytes are not a valid zentha.test.Sample"},
        {"pb.decode('zentha.test.Tree', string.rep('\\10\\128\\1', 200))", "not a valid zentha.test.Tree"},
        {"pb.encode('zentha.test.Sample', {i32 = 'x'})",
         "pb.encode: zentha.test.Sample.i32: number expected, got string"},
        {"pb.encode('zentha.test.Sample', {where = {x = 2^40}})",
         "zentha.test.Sample.where.x: value out of range for int32"},
        {"pb.encode('zentha.test.Sample', {mood = 'SAD'})", "zentha.test.Sample.Mood has no enumerator SAD"},
        {"pb.encode('zentha.test.Sample', {text = '\\255'})", "zentha.test.Sample.text: the text is not UTF-8"},
        {"pb.encode('zentha.test.Sample', {numbers = 5})", "zentha.test.Sample.numbers: table expected, got number"},
        {"local t = {} t.children = {t} pb.encode('zentha.test.Tree', t)", "nesting deeper than 100 levels"},
        {"pb.encode('zentha.test.Nothing', {})", "pb.encode: unknown message type zentha.test.Nothing"},
        {"pb.enum('zentha.test.Nothing', 1)", "pb.enum: unknown enumeration zentha.test.Nothing"},
    };
    for (const auto& [chunk, expected] : cases)
        EXPECT_THAT(Text("local ok, message = pcall(function() " + std::string(chunk) +
                         " end) return ok and 'no error' or message"),
                    HasSubstr(expected))
            << chunk;
    // Unlike the calls above, load reports bad bytes by returning false and a message, so no pcall
    // is needed.
    EXPECT_EQ(Text("local ok, message = pb.load('\\255junk') return tostring(ok) .. ' ' .. message"),
              "false pb.load: the bytes are not a descriptor set");
}

} // namespace
