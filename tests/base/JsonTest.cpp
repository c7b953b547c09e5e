/*
 * Checks the JSON reader and writer built on Boost.JSON values. Numbers must survive the way
 * through text exactly and keep their kind, objects must keep their order, and malformed text must
 * raise an error that carries the byte offset. The remaining tests cover the options: how
 * non-finite doubles are written, indentation, the nesting bound and stopping after the first
 * value.
 */
#include "base/Json.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace json = boost::json;

TEST(Json, ScalarsRoundTripExactlyAndKeepTheirKinds)
{
    struct Case
    {
        std::string_view text;
        json::value value;
    };
    // A number without fraction or exponent is a signed integer while it fits 64 bits, then an
    // unsigned one: 9223372036854775807 is signed, the next number unsigned. A fraction makes it a
    // double even when it is zero, so 1.0 is written with its ".0". In strings, control characters
    // are escaped while other UTF-8 stays as it is.
    const Case cases[] = {
        {"0.1", 0.1},
        {"1.0", 1.0},
        {"-0.0", -0.0},
        {"1E+308", 1e308},
        {"1.7976931348623157E+308", 1.7976931348623157e308},
        {"5E-324", 5e-324},
        {"2.2250738585072014E-308", 2.2250738585072014e-308},
        {"0.30000000000000004", 0.1 + 0.2},
        {"123456789012345.67", 123456789012345.67},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", std::uint64_t(1) << 63},
        {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
        {"0", 0},
        {"true", true},
        {"null", nullptr},
        {R"("a\"b\\c\n\u0001é")", "a\"b\\c\n\x01\xc3\xa9"},
    };
    for (const auto& [text, value] : cases)
    {
        const auto read = Base::ParseJson(text);
        // The kinds are compared apart because Boost.JSON treats a signed and an unsigned integer
        // of the same value as equal.
        EXPECT_EQ(read.kind(), value.kind()) << text;
        if (read.is_double())
        {
            // Comparing values cannot tell -0.0 from 0.0; the sign bit can.
            EXPECT_EQ(std::signbit(read.get_double()), std::signbit(value.get_double())) << text;
            EXPECT_EQ(read.get_double(), value.get_double()) << text;
        }
        else
            EXPECT_EQ(read, value) << text;
        EXPECT_EQ(Base::WriteJson(value), text);
    }
}

TEST(Json, NumbersReadAsTheNearestDoubleOrAsTheExactInteger)
{
    struct Case
    {
        std::string_view text;
        json::value value;
    };
    // Integers beyond 64 bits become doubles, and "-0" without a fraction is the integer 0. The
    // row with e-324 lies just above half of the smallest double and rounds up to it; the last row
    // still rounds down to the largest double. Too small a number becomes zero without an error.
    const Case cases[] = {
        {"1e2", 100.0},
        {"-1E-2", -0.01},
        {"18446744073709551616", 18446744073709551616.0},
        {"-9223372036854775809", -9223372036854775809.0},
        {"1e-400", 0.0},
        {"0.1000000000000000055511151231257827", 0.1},
        {"-0", 0},
        {"2.4703282292062328e-324", 5e-324},
        {"17976931348623158e292", 1.7976931348623157e308},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Base::ParseJson(text), value) << text;
}

// JSON has no number for these values, so the writer either puts them in quotes, as by default, or
// raises when the style forbids it.
TEST(Json, NonFiniteDoublesAreWrittenAsStringsOrRefused)
{
    const json::value value = {std::nan(""), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    EXPECT_EQ(Base::WriteJson(value), R"(["NaN","Infinity","-Infinity"])");
    Base::JsonStyle strict;
    strict.nonFiniteAsStrings = false;
    EXPECT_THROW(Base::WriteJson(value, strict), Base::FormatError);
}

TEST(Json, ObjectsKeepTheOrderOfTheText)
{
    // The key "z" comes twice: the last value, 3, wins but takes the place of the first.
    const auto read = Base::ParseJson(R"({"z":1,"a":{"y":[],"b":{}},"m":[1,"two",null],"z":3})");
    EXPECT_EQ(Base::WriteJson(read), R"({"z":3,"a":{"y":[],"b":{}},"m":[1,"two",null]})");
}

TEST(Json, IndentedTextUsesTheGivenSpacesAndLineFeeds)
{
    const auto read = Base::ParseJson(R"({"a":[1,2.5],"b":{"c":"d"},"e":[],"f":{}})");
    // Empty arrays and objects stay on one line, and no line feed follows the last bracket.
    EXPECT_EQ(Base::WriteJson(read, Base::JsonStyle::Indented()), "{\n"
                                                                  "  \"a\": [\n"
                                                                  "    1,\n"
                                                                  "    2.5\n"
                                                                  "  ],\n"
                                                                  "  \"b\": {\n"
                                                                  "    \"c\": \"d\"\n"
                                                                  "  },\n"
                                                                  "  \"e\": [],\n"
                                                                  "  \"f\": {}\n"
                                                                  "}");
    EXPECT_EQ(Base::WriteJson(json::array{1}, Base::JsonStyle::Indented(4)), "[\n    1\n]");
}

TEST(Json, BadTextRaisesWithTheOffsetWhereReadingStopped)
{
    struct Case
    {
        std::string text;
        std::size_t offset;
    };
    // The offset counts bytes from 0. Text that ends too early gives its length, as "[1,2" gives
    // 4. A number too large for a double gives the place where it starts, so "[10e308]" gives 1,
    // and a bad escape gives its backslash.
    const Case cases[] = {
        {"", 0},
        {"   ", 3},
        {"{", 1},
        {R"({"a" 1})", 5},
        {R"({"a":1,})", 7},
        {"[1,2", 4},
        {"[1 2]", 3},
        {"01", 1},
        {"1.", 2},
        {"-", 1},
        {"NaN", 0},
        {"'a'", 0},
        {R"("\x")", 1},
        {"1e400", 0},
        {"[10e308]", 1},
        {"[-17976931348623159e292]", 1},
        {"\"abc", 4},
        {"{} x", 3},
        {std::string("{}\0{}", 5), 2},
        {std::string("[\"a\0b\"]", 7), 3},
        {"// comment\n{}", 0},
    };
    for (const auto& [text, offset] : cases)
    {
        try
        {
            (void)Base::ParseJson(text);
            // Reached if the text was accepted; the remaining cases still run.
            ADD_FAILURE() << "read: " << text;
        }
        catch (const Base::JsonError& error)
        {
            EXPECT_EQ(error.offset, offset) << text << ": " << error.what();
        }
    }
}

TEST(Json, DeepNestingIsRefusedAtTheBound)
{
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(Base::ParseJson(nested(512)));
    EXPECT_THROW(Base::ParseJson(nested(513)), Base::JsonError);
    // Without the bound, a reader that calls itself for each bracket could use up the stack on
    // such text.
    EXPECT_THROW(Base::ParseJson(std::string(100'000, '[')), Base::JsonError);
    EXPECT_THROW(Base::ParseJson(std::string(100'000, '{')), Base::JsonError);
    try
    {
        (void)Base::ParseJson(nested(100'000));
        FAIL();
    }
    catch (const Base::JsonError& error)
    {
        // The offset of the 513th bracket, counted from 0: reading stops there and not at the end
        // of the text.
        EXPECT_EQ(error.offset, 512u);
        EXPECT_NE(std::string(error.what()).find("deeper than 512"), std::string::npos);
    }
    Base::JsonReadOptions shallow;
    // Objects and arrays count together: the object is level 1, the outer array 2, and the inner
    // array is refused as level 3.
    shallow.maxDepth = 2;
    EXPECT_THROW(Base::ParseJson(R"({"a":[[]]})", shallow), Base::JsonError);
}

TEST(Json, AReaderMayStopAfterTheFirstValue)
{
    Base::JsonReadOptions options;
    // The unclosed bracket behind the value is not looked at; by default even "{} x" is refused.
    options.stopAfterValue = true;
    EXPECT_EQ(Base::ParseJson(R"({"a":1} trailing [)", options), (json::object{{"a", 1}}));
}
