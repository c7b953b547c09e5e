/*
 * Checks the conversion between values and text: numbers by format strings, templates with
 * placeholders, the separators of different languages, and strict parsing back into numbers.
 * Templates hand the part after the colon on as the number format, so the rules in the number
 * tables hold inside placeholders too. Bad formats, templates and number texts are expected to
 * raise FormatError. Most tests are tables walked by a loop, so a new rule usually needs just a
 * row.
 */
#include "base/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Base::Value;

namespace
{

// The tests of failing formats use this type too and leave the text empty.
struct FormatCase
{
    Value number;
    std::string_view format;
    std::string_view text;
};

// Made from an int, so "X" writes its 32 bits as eight digits, while the 64-bit -1 gives sixteen.
const Value Minus1 = -1;
// "D" formats the number 2; "G" and an absent format give the name.
const Value Enumerator = Base::EnumValue{"Color", 2, "Blue"};

} // namespace

// Halves round away from zero, and the shortest decimal text of the value decides: 2.675 gives
// 2.68 although the stored double is slightly less, and 0.1f gives zeros to the tenth place. A
// result that rounds to zero loses its minus sign.
TEST(TextFormat, NumbersFollowTheirFormat)
{
    // In patterns, each comma right before the decimal point or the end of the digits divides by
    // 1000, so "0,,.0" turns 1234567 into 1.2; commas after the point do not scale. Sections stand
    // for positive, negative and zero. The negative one replaces the sign, and a value that rounds
    // to zero, such as 0.001 by "0.0", takes the third.
    const FormatCase cases[] = {
        {1234.5678, "F2", "1234.57"},
        {1234.5678, "F", "1234.57"},
        {1234.5678, "F0", "1235"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {0.125, "F2", "0.13"},
        {2.675, "F2", "2.68"},
        {1.005, "F2", "1.01"},
        {0.0, "F3", "0.000"},
        {-0.001, "F2", "0.00"},
        {-0.0, "F0", "0"},
        {0.5f, "F1", "0.5"},
        {0.1f, "F10", "0.1000000000"},
        {7, "F2", "7.00"},
        {std::numeric_limits<std::int64_t>::min(), "F0", "-9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "N0", "18,446,744,073,709,551,615"},
        {1234567.891, "N2", "1,234,567.89"},
        {-1234, "N0", "-1,234"},
        {999.995, "N2", "1,000.00"},
        {123, "N1", "123.0"},
        {0.5, "N0", "1"},
        {42, "D", "42"},
        {42, "D5", "00042"},
        {-42, "D5", "-00042"},
        {Enumerator, "D3", "002"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {Minus1, "X", "FFFFFFFF"},
        {std::int64_t(-1), "X", "FFFFFFFFFFFFFFFF"},
        {0.1, "G", "0.1"},
        {0.1, "", "0.1"},
        {1e15, "R", "1E+15"},
        {12, "G", "12"},
        {123456789.0, "G3", "1.23E+08"},
        {0.000123, "G2", "0.00012"},
        {1234, "G2", "1.2E+03"},
        {1234, "g2", "1.2e+03"},
        {std::nan(""), "F2", "NaN"},
        {-std::numeric_limits<double>::infinity(), "N2", "-Infinity"},
        {0.5, "0.00", "0.50"},
        {1234.5, "#,##0", "1,235"},
        {1234.5, "#,##0.##", "1,234.5"},
        {1234, "#,##0.##", "1,234"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {0, "0", "0"},
        {12, "000", "012"},
        {12345, "00", "12345"},
        {1234567, "#,#", "1,234,567"},
        {1234, "0,0", "1,234"},
        {1234567, "#,,", "1"},
        {1234567, "0.0,,", "1234567.0"},
        {1234567, "0,,.0", "1.2"},
        {0.256, "0.0%", "25.6%"},
        {-5, "0;(0)", "(5)"},
        {5, "0;(0)", "5"},
        {0, "0;(0);zero", "zero"},
        {0.001, "0.0;(0.0);zero", "zero"},
        {-0.001, "0.0", "0.0"},
        {-1.5, "0.0", "-1.5"},
        {5, "'#'0", "#5"},
        {5, "\\#0", "#5"},
        {123, "0 \"units\"", "123 units"},
        {12345.678, "00000.0", "12345.7"},
        {9.99, "0", "10"},
        {-9.5, "#", "-10"},
        {42, "[0]", "[42]"},
    };
    for (const auto& [number, format, text] : cases)
        EXPECT_EQ(Base::FormatNumber(number, format), text) << number.ToString() << " by " << format;
}

TEST(TextFormat, AFormatThatCannotBeReadOrAValueThatIsNoNumberRaises)
{
    // "D" and "X" need integers. The others fail by an unknown letter, an open quote, a trailing
    // backslash, a fourth section or an exponent in a pattern. The last three values are no
    // numbers, even the text "12".
    const FormatCase cases[] = {
        {1.5, "D", ""},     {1.5, "X2", ""},   {1, "Q", ""},     {1, "Z2", ""},    {1, "0'abc", ""},    {1, "0\\", ""},
        {1, "0;0;0;0", ""}, {1, "0.0E+0", ""}, {"12", "F2", ""}, {true, "F2", ""}, {Value(), "F2", ""},
    };
    for (const auto& [number, format, text] : cases)
        EXPECT_THROW(Base::FormatNumber(number, format), Base::FormatError) << number.ToString() << " by " << format;
}

TEST(TextFormat, AnotherSymbolSetChangesTheSeparators)
{
    Base::NumberSymbols symbols;
    symbols.decimalSeparator = ",";
    symbols.groupSeparator = "\xc2\xa0";
    // The literal is split because a hex escape takes in all hex digits that follow, and would
    // swallow the "234".
    EXPECT_EQ(Base::FormatNumber(1234567.25, "N1", symbols), "1\xc2\xa0"
                                                             "234\xc2\xa0"
                                                             "567,3");
    EXPECT_EQ(Base::FormatNumber(0.5, "0.00", symbols), "0,50");
    const Value arguments[] = {2.5};
    EXPECT_EQ(Base::FormatTemplate("{0:F1}", arguments, symbols), "2,5");
}

TEST(TextFormat, EachShippedLanguageHasItsSeparators)
{
    struct LocaleCase
    {
        std::string_view locale;
        std::string_view grouped;
        std::string_view pattern;
    };
    const LocaleCase cases[] = {
        {"en-US", "-1,234,567.89", "1,234.50"}, {"ar", "-1,234,567.89", "1,234.50"},
        {"de-DE", "-1.234.567,89", "1.234,50"}, {"fr-FR", "-1\u202F234\u202F567,89", "1\u202F234,50"},
        {"es-ES", "-1.234.567,89", "1.234,50"}, {"it-IT", "-1.234.567,89", "1.234,50"},
        {"pt-BR", "-1.234.567,89", "1.234,50"}, {"ru", "-1\u00A0234\u00A0567,89", "1\u00A0234,50"},
        {"tr", "-1.234.567,89", "1.234,50"},
    };
    for (const auto& [locale, grouped, pattern] : cases)
    {
        const auto* symbols = Base::FindNumberSymbols(locale);
        // Stops the test here, since the pointer is dereferenced below.
        ASSERT_NE(symbols, nullptr) << locale;
        // The half in the third decimal rounds away from zero, from .885 to .89.
        EXPECT_EQ(Base::FormatNumber(-1234567.885, "N2", *symbols), grouped) << locale;
        EXPECT_EQ(Base::FormatNumber(1234.5, "#,##0.00", *symbols), pattern) << locale;
        EXPECT_EQ(Base::FormatNumber(-0.4, "F0", *symbols), "0") << locale << ": no negative zero";
        EXPECT_EQ(Base::FormatNumber(std::numeric_limits<double>::infinity(), "N2", *symbols), "Infinity") << locale;
    }

    // The language is matched without regard to case, and either '-' or '_' may follow it. The
    // region does not matter: Austria gets the German set. An unknown language gives null.
    EXPECT_EQ(Base::FindNumberSymbols("DE-at"), &Base::NumberSymbolSets::deDE) << "the language decides";
    EXPECT_EQ(Base::FindNumberSymbols("pt_PT"), &Base::NumberSymbolSets::ptBR);
    EXPECT_EQ(Base::FindNumberSymbols("ja-JP"), nullptr);
    EXPECT_EQ(Base::FindNumberSymbols(""), nullptr);
    EXPECT_EQ(Base::FindNumberSymbols("e"), nullptr);
}

TEST(TextFormat, TemplatesFillTheirPlaceholders)
{
    // A positive width aligns right, a negative one left. Doubled braces stand for one brace, so
    // "{{{0}}}" puts the argument between braces.
    EXPECT_EQ(Base::Format("{0} and {1}", 1, "two"), "1 and two");
    EXPECT_EQ(Base::Format("{1}{0}{1}", 'a' == 'a', 2.5), "2.5True2.5");
    EXPECT_EQ(Base::Format("{0:F2}|{1,5}|{1,-5}|", 3.14159, "ab"), "3.14|   ab|ab   |");
    // Spaces are allowed around the width but not before the index; "{ 0}" raises in the next
    // test.
    EXPECT_EQ(Base::Format("{0,3:D2}|{0 , -4 :D2}|", 5), " 05|05  |");
    EXPECT_EQ(Base::Format("{{{0}}} {{}}", 7), "{7} {}");
    EXPECT_EQ(Base::Format("{0}|{1}", Value(), ""), "|");
    // The width counts letters, not bytes: this letter takes two bytes and still gets two spaces.
    EXPECT_EQ(Base::Format("{0,3}", "\xc3\xa9"), "  \xc3\xa9");
    EXPECT_EQ(Base::Format("{0:G}/{0:D}/{0}", Enumerator), "Blue/2/Blue");
    // A template ignores the number format of a text argument, where FormatNumber would raise.
    EXPECT_EQ(Base::Format("{0:F2}", "text"), "text");
    EXPECT_EQ(Base::Format("no placeholders"), "no placeholders");
    EXPECT_EQ(Base::Format("{0:#,##0}", 1234567), "1,234,567");
}

TEST(TextFormat, ATemplateWithoutItsArgumentOrWithAStrayBraceRaises)
{
    // One argument is given, so "{1}" lacks its own. A format cannot hold another placeholder.
    for (const std::string_view pattern :
         {"{1}", "{0", "{0:F2", "a}b", "{x}", "{}", "{-1}", "{ 0}", "{0,}", "{0,x}", "{0:F{1}}", "{0}}"})
        EXPECT_THROW(Base::Format(pattern, 1), Base::FormatError) << pattern;
    EXPECT_THROW(Base::Format("{0}"), Base::FormatError);
}

TEST(TextFormat, DoublesParseStrictlyAndRoundTrip)
{
    // Too large a number becomes infinity here, where ParseJson raises, and too small a one
    // becomes a zero that keeps its sign.
    const std::pair<std::string_view, double> good[] = {
        {"0.1", 0.1},
        {"-1.5e3", -1500},
        {"+2", 2},
        {".5", 0.5},
        {"5.", 5},
        {"1E+308", 1e308},
        {"5E-324", 5e-324},
        {"1e999", std::numeric_limits<double>::infinity()},
        {"-1e-999", -0.0},
        {"007", 7},
        {"Infinity", std::numeric_limits<double>::infinity()},
        {"-Infinity", -std::numeric_limits<double>::infinity()},
    };
    for (const auto& [text, value] : good)
        EXPECT_EQ(Base::ParseDouble(text), value) << text;
    EXPECT_TRUE(std::isnan(Base::ParseDouble("NaN")));
    EXPECT_TRUE(std::signbit(Base::ParseDouble("-1e-999")));

    // Spaces, hex digits and other spellings of the special values are refused, and so is a comma,
    // whatever the language.
    for (const std::string_view text :
         {"", " 1", "1 ", "1,5", "inf", "nan", "infinity", "0x10", "1e", "e5", ".", "-", "--1", "1.2.3", "+-1", "1e+"})
        EXPECT_THROW(Base::ParseDouble(text), Base::FormatError) << text;

    for (const double value : {0.1, 1.0 / 3, 1e308, 5e-324, 2.2250738585072014e-308, 123456789012345.67, -0.0, 1e21,
                               std::numeric_limits<double>::max(), 9007199254740993.0})
    {
        EXPECT_EQ(Base::ParseDouble(Base::ToText(value)), value) << Base::ToText(value);
        // Needed for -0.0, which compares equal to 0.0.
        EXPECT_EQ(std::signbit(Base::ParseDouble(Base::ToText(value))), std::signbit(value));
    }
}

TEST(TextFormat, IntegersParseStrictlyWithinTheirRange)
{
    EXPECT_EQ(Base::ParseInt32("42"), 42);
    EXPECT_EQ(Base::ParseInt32("+7"), 7);
    EXPECT_EQ(Base::ParseInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Base::ParseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Base::ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // The first two lie one past either end of the 32-bit range and must raise, not wrap around.
    for (const std::string_view text :
         {"2147483648", "-2147483649", "4.0", "", " 1", "1 ", "1a", "-", "+", "+-1", "0x1"})
        EXPECT_THROW(Base::ParseInt32(text), Base::FormatError) << text;
    EXPECT_THROW(Base::ParseInt64("9223372036854775808"), Base::FormatError);
    // The Try form reports bad text by an empty result in place of the exception.
    EXPECT_EQ(Base::TryParseInt32("x"), std::nullopt);
}
