/*
 * Checks how text with placeholders becomes final text, from the generic token search up to the
 * localizer. Square brackets refer to other localized keys, braces insert plain texts, and number
 * and shortnumber tags format values with properties. Short numbers lean on the rest, since their
 * layout is itself a localized text holding braces and number tags. The tests are mostly tables of
 * input and expected output, and each builds its own replacers and localizer, so no language state
 * passes between them.
 */
#include "vantor/VantorTesting.h"
#include "vantor/text/Localizer.h"
#include "vantor/text/NumberReplacer.h"
#include "vantor/text/ShortNumberReplacer.h"
#include "vantor/text/TextReplacer.h"
#include "vantor/text/TextTools.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{

using namespace Vantor;

// Goes through the same parser and LoadLanguage as a real language file, but on a separate
// Localizer. The fixed en-US gives the expected numbers their comma for groups and point for
// decimals.
std::shared_ptr<Localizer> LocalizerWith(std::string_view languageFile)
{
    auto localizer = std::make_shared<Localizer>();
    Localizer::Lookup lookup;
    Localizer::ParseLocalizationAsINI(languageFile, lookup);
    localizer->LoadLanguage("en-US", std::move(lookup));
    return localizer;
}

TEST(TextTokens, TokensOpenAtTheirLastPrefixAndRefusedOnesStayOpen)
{
    struct Case
    {
        std::string_view input;
        std::string_view output;
    };
    // A closing bracket pairs with the last open one before it, so in "[a[b]" only "b" is a token.
    // A refused token leaves its opening bracket open: in "[skip] more]" the first "]" is passed
    // over and the second one closes the token "skip] more".
    const Case cases[] = {
        {"a[b]c", "a(b)c"},
        {"[a[b]", "[a(b)"},
        {"[a] b]", "(a) b]"},
        {"]x[", "]x["},
        {"[]", "()"},
        {"[skip]", "[skip]"},
        {"[skip] more]", "(skip] more)"},
        {"[a][skip]", "(a)[skip]"},
    };
    // The replacement is appended to the output, not returned. Both callbacks get the token
    // without its brackets.
    const auto wrap = [](std::string_view token, std::string& output) { output.append("(").append(token) += ')'; };
    const auto notSkip = [](std::string_view token) { return token != "skip"; };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(TextTools::FindAndReplaceTokens(std::string(input), '[', ']', wrap, notSkip), output) << input;

    EXPECT_EQ(TextTools::FindAndReplaceTokens("|a|", '|', '|', wrap), "|a|") << "one character for both opens only";

    // Long enough to live outside the text object, so that its buffer shows whether it was copied.
    std::string plain(100, 'x');
    // Taken before the move below. An equal data() at the end means that a text without tokens
    // went through every stage by moving, with no copy.
    const char* buffer = plain.data();
    const auto localizer = LocalizerWith("");
    TextReplacer texts;
    NumberReplacer numbers;
    ShortNumberReplacer shortNumbers(*localizer);
    EXPECT_EQ(localizer->FormatText(std::move(plain), texts, numbers, shortNumbers).data(), buffer);
}

TEST(TextTokens, TagPropertiesArePercentDecodedAndMayHaveNoValue)
{
    // Spaces separate the properties, and two in a row add no empty one. In "N%202" only %20 is
    // the escape, so the value is "N 2". The last property splits at its first equals sign.
    const auto properties = TextTools::ParseTagProperties("number=gold  format=N%202 floor bad=%zz%4 a=b=c");
    EXPECT_EQ(properties.GetValue<std::string>("number"), "gold");
    EXPECT_EQ(properties.GetValue<std::string>("format"), "N 2");
    EXPECT_TRUE(properties.Contains("floor"));
    // Contains is true although there is no value; this is how a bare flag such as floor differs
    // from an absent property.
    EXPECT_FALSE(properties.GetValue<std::optional<std::string>>("floor"));
    EXPECT_EQ(properties.GetValue<std::string>("bad"), "%zz%4") << "an incomplete escape stays as written";
    EXPECT_EQ(properties.GetValue<std::string>("a"), "b=c");
    EXPECT_EQ(properties.Count(), 5u);
}

TEST(TextTokens, TheTextReplacerKeepsTokensItDoesNotKnow)
{
    TextReplacer texts;
    texts["x"] = "X";
    // Even with a text set for the empty key, {} stays as written.
    texts[""] = "never";
    EXPECT_EQ(texts.FormatText("{x} and {y} and {}"), "X and {y} and {}");
}

TEST(TextTokens, ReferencesExpandThroughTheLocalizerAndACycleStaysAsWritten)
{
    const auto localizer = LocalizerWith("greeting=Hello [name][title]\n"
                                         "name=World\n"
                                         "title=, [missing]\n"
                                         "a=A[b]\n"
                                         "b=B[a]\n"
                                         "self=[self]!\n");
    EXPECT_EQ(localizer->Localize("greeting"), "Hello World, *missing*");
    // a gives "A" and b, b gives "B" and a again. As a is still being expanded, its reference
    // stays as text: "AB[a]".
    EXPECT_EQ(localizer->Localize("a"), "AB[a]");
    EXPECT_EQ(localizer->Localize("self"), "[self]!");
    // Only the keys being expanded at that point are blocked, not all those seen in the text: a is
    // expanded inside [b] and again on its own.
    EXPECT_EQ(localizer->FormatText("[b] then [a]"), "BA[b] then AB[a]");
    EXPECT_EQ((*localizer)["greeting"], "Hello [name][title]") << "the indexer gives the stored text";

    // The mode takes effect on the next Localize, with no reload of the language.
    localizer->testMode = TestMode::localizationKeys;
    EXPECT_EQ(localizer->Localize("greeting"), "*greeting*");
    localizer->testMode = TestMode::empty;
    EXPECT_EQ(localizer->Localize("greeting"), "");
}

TEST(TextTokens, NoChainOfReferencesExhaustsTheStackOrTheMemory)
{
    std::string chain;
    for (int i = 0; i < 1000; ++i)
        chain += "k" + std::to_string(i) + "=[k" + std::to_string(i + 1) + "]\n";
    // Each level doubles the text: without a bound, 2^60 expansions.
    for (int i = 0; i < 60; ++i)
        chain += "d" + std::to_string(i) + "=[d" + std::to_string(i + 1) + "][d" + std::to_string(i + 1) + "]\n";
    // Ends the doubling chain in real text, so that a key near its end can be expanded completely.
    chain += "d60=x\n";
    const auto localizer = LocalizerWith(chain);

    // The chain has 1000 links, so stopping at the key numbered maxReferenceDepth shows that the
    // depth bound ended it and not the end of the chain.
    EXPECT_EQ(localizer->Localize("k0"), "[k" + std::to_string(Localizer::maxReferenceDepth) + "]");
    const auto doubled = localizer->Localize("d0");
    // One expansion puts two references of at most five characters in place of one, so 20
    // characters for each allowed reference is a generous ceiling.
    EXPECT_LT(doubled.size(), 20u * Localizer::maxReferencesPerText);
    EXPECT_NE(doubled.find("[d"), std::string::npos) << "the references beyond the bound stay as written";
    // From d55 to d60 the text doubles five times, giving 2^5 = 32 letters. This comes after d0
    // ran into the bound, so it would fail if the count carried over.
    EXPECT_EQ(localizer->Localize("d55"), std::string(32, 'x')) << "the count starts again for every text";
}

TEST(TextTokens, NumberTagsApplyTheirProperties)
{
    struct Case
    {
        double number;
        std::string_view text;
        std::string shown;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // The table fixes the order of the steps. Adding precedes scaling: (4 + 1) * 2 = 10, and (4 +
    // 1) * 3 * 0.5 = 7.5, shown as 8. Floor precedes abs: -2.5 becomes -3, then 3. Without a
    // format the value is rounded to an integer with ties away from zero, and -0.2 shows no minus
    // sign. A truncatePlaces of -1 cuts nothing, mod keeps the sign of the number, and an unknown
    // key gives "?".
    const Case cases[] = {
        {1234.5, "<number=n format=N2>", "1,234.50"},
        {1234.5, "<number=n>", "1235"},
        {2.5, "<number=n>", "3"},
        {-2.5, "<number=n>", "-3"},
        {-0.2, "<number=n>", "0"},
        {4, "<number=n invert format=F2>", "0.25"},
        {4, "<number=n add=1 scale=2>", "10"},
        {4, "<number=n translate=1 multiply=3 scale=0.5>", "8"},
        {1.99, "<number=n truncatePlaces=1 format=F2>", "1.90"},
        {-1.99, "<number=n truncatePlaces=0>", "-1"},
        {1.99, "<number=n truncatePlaces=-1 format=F2>", "1.99"},
        {7.5, "<number=n mod=2 format=F1>", "1.5"},
        {-7.5, "<number=n mod=2 format=F1>", "-1.5"},
        {2.5, "<number=n floor abs>", "2"},
        {-2.5, "<number=n floor abs>", "3"},
        {2.1, "<number=n ceil>", "3"},
        {1234, "<Number key=n format=#,##0>", "1,234"},
        {1234, "<Number=n>", "?"},
        {1, "<number key=n>", "1"},
        {1, "<numbers=n>", "?"},
        {1, "<number=other>", "?"},
        {1, "<number>", "?"},
        {1, "<number=>", "?"},
        {1, "<b>x</b> <number=n>", "<b>x</b> 1"},
        {1, "<b>bold</b>", "<b>bold</b>"},
        {1, "<number=n scale=abc>", "1"},
        {0, "<number=n invert>", "Infinity"},
        {-infinity, "<number=n truncatePlaces=2 floor>", "-Infinity"},
        {1e20, "<number=n truncatePlaces=2>", "100000000000000000000"},
        {1.5e300, "<number=n format=0.0E+0>", "15" + std::string(299, '0')},
        {2.5, "<number=n format=D>", "3"},
    };
    VantorTesting::LogCapture log;
    for (const auto& [number, text, shown] : cases)
    {
        // A new replacer for each case, so no value carries over from the row before.
        NumberReplacer numbers;
        numbers["n"] = number;
        EXPECT_EQ(numbers.FormatText(std::string(text)), shown) << number << " in " << text;
    }
    // These two errors belong to the rows with the formats 0.0E+0 and D, whose numbers are still
    // shown, formatted as F0.
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "exponents are not supported; formatted by \"F0\" instead"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "only an integer takes it; formatted by \"F0\" instead"));

    NumberReplacer span;
    // hours is the part left after whole days, 2, while totalHours covers the whole span: 26 + 184
    // / 3600, about 26.05. The total of about 1563.07 minutes is cut to 1563.
    span.AddDefaultTimeSpanKeys(Base::TimeSpan{Base::TimeSpan::TicksPerDay + 2 * Base::TimeSpan::TicksPerHour +
                                               3 * Base::TimeSpan::TicksPerMinute +
                                               4 * Base::TimeSpan::TicksPerSecond});
    EXPECT_EQ(span.FormatText("<number=days>d <number=hours>h <number=minutes>m <number=seconds>s "
                              "<number=totalHours format=F2> <number=totalMinutes truncatePlaces=0>"),
              "1d 2h 3m 4s 26.05 1563");
}

TEST(TextTokens, ShortNumbersTakeTheirNameAndLayoutFromTheLocalizer)
{
    // shortened_number is the layout used when a tag has no locKey. compact puts a number tag
    // inside a layout, and shout reaches the default layout through a reference.
    const auto localizer = LocalizerWith("shortened_number={number}{numberSpace}{numberName}\n"
                                         "compact=<number=number format=0.0>{numberName}\n"
                                         "shout=[shortened_number]!\n");
    localizer->numberNameEntries = {{3, "K"}, {6, "M"}};
    struct Case
    {
        double number;
        std::string_view text;
        std::string_view shown;
    };
    // 1500 takes the entry for 3 and becomes 1.5, shown with two decimals by default. 999 has no
    // entry, so both the name and the space before it vanish, and only then does
    // floorWithoutSuffix cut the fraction. Negative numbers are not shortened, and a plain number
    // tag is left for the other replacer.
    const Case cases[] = {
        {1500, "<shortnumber=n>", "1.50 K"},
        {999, "<shortnumber=n>", "999.00"},
        // The cut works on the binary value: 1150 / 1000 is a little less than 1.15.
        {1150, "<shortnumber=n>", "1.14 K"},
        {2'500'000, "<ShortNumber key=n>", "2.50 M"},
        {1500, "<shortnumber=n locKey=compact>", "1.5K"},
        {1500, "<shortnumber=n locKey=shout>", "1.50 K!"},
        {1500, "<shortnumber=n format=0 truncatePlaces=-1>", "2 K"},
        {999.7, "<shortnumber=n floorWithoutSuffix=true>", "999.00"},
        {999.7, "<shortnumber=n>", "999.70"},
        {-1500, "<shortnumber=n>", "-1500.00"},
        {std::numeric_limits<double>::infinity(), "<shortnumber=n>", "Infinity"},
        {1, "<shortnumber=other>", "?"},
        {1, "<number=n>", "<number=n>"},
    };
    for (const auto& [number, text, shown] : cases)
    {
        ShortNumberReplacer shortNumbers(*localizer);
        shortNumbers["n"] = number;
        EXPECT_EQ(shortNumbers.FormatText(std::string(text)), shown) << number << " in " << text;
    }

    EXPECT_EQ(localizer->ShortenNumber(999).name, std::nullopt);
    // Zero has no logarithm to choose an entry by, and it must come back as zero.
    EXPECT_EQ(localizer->ShortenNumber(0).number, 0);
    localizer->numberNameEntries = {{0, ""}, {3, "K"}};
    EXPECT_EQ(localizer->ShortenNumber(5).name, std::nullopt) << "the empty entry names nothing";
}

TEST(TextTokens, IncrementedNamesSkipThoseInUse)
{
    struct Case
    {
        std::string_view preferred;
        std::vector<HashedString> used;
        int width;
        std::string_view name;
    };
    // Trailing digits are counted up until the name is free, padded to the width: 01, then 02,
    // which is used, then 03. A name without trailing digits gets a 2 appended, and so does one
    // made of digits alone. The same happens when the number is the largest 64-bit signed integer
    // or beyond, where counting up would overflow.
    const Case cases[] = {
        {"Enemy01", {"Enemy01", "Enemy02"}, 2, "Enemy03"},
        {"Boss", {"Boss"}, 1, "Boss2"},
        {"Item2b", {"Item2b"}, 1, "Item2b2"},
        {"Free", {"Boss"}, 3, "Free"},
        {"7", {"7"}, 1, "72"},
        {"Unit9223372036854775807", {"Unit9223372036854775807"}, 1, "Unit92233720368547758072"},
        {"Unit99999999999999999999", {"Unit99999999999999999999"}, 1, "Unit999999999999999999992"},
    };
    for (const auto& [preferred, used, width, name] : cases)
        EXPECT_EQ(TextTools::IncrementName(std::string(preferred), used, width), name) << preferred;
    // The result is the index of the character just before the trailing digits, here the b. It is
    // -1 both when there is nothing before the digits and when there are no trailing digits.
    EXPECT_EQ(TextTools::FindLastIndexOfNonNumber("ab12"), 1);
    EXPECT_EQ(TextTools::FindLastIndexOfNonNumber("12"), -1);
    EXPECT_EQ(TextTools::FindLastIndexOfNonNumber("ab"), -1);
}

} // namespace
