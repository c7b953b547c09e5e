/*
 * Checks the arithmetic, text and JSON of stackable numbers, and how modifiers built on them are
 * gathered by kind and target. A number has a flat part, a percent, an optional additive
 * multiplier and a multiplier; combining two gives one number that Calculate can apply to a base
 * value. The three-argument constructor leaves the additive multiplier absent, the four-argument
 * one takes it third.
 */
#include "vantor/economy/StackableNumber.h"

#include "base/Errors.h"
#include "base/Json.h"

#include <gtest/gtest.h>

#include <vector>

using Vantor::HashedString;
using Vantor::Modifier;
using Vantor::StackableNumber;

TEST(StackableNumber, StacksPercentsAndAdditiveMultipliersBySumsAndMultipliersByProducts)
{
    const std::vector<StackableNumber> bonuses{StackableNumber::Flat(20), StackableNumber::Percent(0.5),
                                               StackableNumber::Multipier(2)};
    // The flat part goes in before the factors: (100 + 20) * (1 + 0.5) * 2 = 360.
    EXPECT_EQ(StackableNumber::Calculate(100, bonuses), 360);
    EXPECT_EQ(StackableNumber::Calculate(100, {}), 100);

    const auto stacked = StackableNumber::Percent(0.1) * StackableNumber::Percent(0.1) *
                         StackableNumber::AdditiveMultipier(2) * StackableNumber::AdditiveMultipier(3) *
                         StackableNumber::Multipier(2) * StackableNumber::Multipier(3);
    // Percents add to 0.2, additive multipliers to 2 + 3 = 5, and multipliers multiply to 2 * 3 =
    // 6.
    EXPECT_EQ(stacked, StackableNumber(0, 0.2, 5, 6));
    const std::vector<StackableNumber> additive{StackableNumber::AdditiveMultipier(2),
                                                StackableNumber::AdditiveMultipier(3)};
    EXPECT_EQ(StackableNumber::Calculate(10, additive), 50);
    // An additive multiplier is summed from nothing, not from 1: a lone 0.5 halves the value
    // instead of raising it to 1.5 times.
    const std::vector<StackableNumber> half{StackableNumber::AdditiveMultipier(0.5)};
    EXPECT_EQ(StackableNumber::Calculate(10, half), 5);

    const StackableNumber any(3, 0.25, 2, 4);
    EXPECT_EQ(StackableNumber::identity() * any, any);
    EXPECT_EQ(any * StackableNumber::identity(), any);
    // The identity changes nothing it is combined with, but its own result is 0 because its flat
    // part is 0.
    EXPECT_EQ(StackableNumber::identity().result(), 0);
}

TEST(StackableNumber, ReadsItsPrettyForms)
{
    struct Case
    {
        const char* text;
        StackableNumber expected;
    };
    // A plain number becomes the flat part, with its sign in front or behind; outer spaces and
    // thousands separators are accepted. "x" fills the multiplier and "+x" the additive one. An
    // exponent is read after "x" but refused in a plain number, as "1e3" below shows.
    const Case cases[] = {
        {"x1.5", {0, 0, 1.5}},         {"+x2", {0, 0, 2, 1}},  {"-5", {-5, 0, 1}},  {"5-", {-5, 0, 1}},
        {" 1,000.5 ", {1000.5, 0, 1}}, {"x1e3", {0, 0, 1000}}, {"10%", {0, 10, 1}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StackableNumber::ParsePrettyString(text), expected) << text;
    for (const char* text : {"1e3", "abc", "x", "", "+x"})
        EXPECT_THROW(StackableNumber::ParsePrettyString(text), Base::FormatError) << text;
}

TEST(StackableNumber, WritesItsTextAndJson)
{
    // An absent additive multiplier leaves an empty slot in the text and is null in JSON; a
    // present one is wrapped in an object with a value member.
    EXPECT_EQ(StackableNumber(5, 0.1, 1).ToString(), "[5, 0.1, , 1]");
    const StackableNumber number(1, 0, 2.5, 3);
    const auto json = number.ToJson();
    EXPECT_EQ(Base::WriteJson(json),
              R"({"flat":1.0,"percent":0.0,"additiveMultiplier":{"value":2.5},"multiplier":3.0})");
    EXPECT_EQ(StackableNumber::FromJson(json), number);
    EXPECT_EQ(StackableNumber::FromJson(StackableNumber(1, 2, 3).ToJson()), StackableNumber(1, 2, 3));

    const Modifier modifier("attack", StackableNumber::Flat(5));
    EXPECT_EQ(modifier.ToString(), "{kind: attack, number: [5, 0, , 1], target: , source: }");
    // Empty target and source are left out of the record, while a record without its number fails
    // to read.
    EXPECT_EQ(Base::WriteJson(modifier.ToJson()),
              R"({"kind":"attack","number":{"flat":5.0,"percent":0.0,"additiveMultiplier":null,"multiplier":1.0}})");
    EXPECT_THROW(Modifier::FromJson(Base::ParseJson(R"({"kind":"attack"})")), Base::FormatError);
    const auto read = Modifier::FromJson(Modifier("attack", StackableNumber::Flat(5), "sword", "ring").ToJson());
    EXPECT_EQ(read.target.ToString(), "sword");
    EXPECT_EQ(read.source.ToString(), "ring");
}

TEST(ModifierDictionary, AggregatesUntargetedModifiersAndThoseOfTheAskedTargets)
{
    Vantor::ModifierDictionary modifiers;
    modifiers.AddModifier({"attack", StackableNumber::Flat(5)});
    modifiers.AddModifier({"attack", StackableNumber::Percent(0.1), "sword"});
    modifiers.AddModifier({"attack", StackableNumber::Multipier(2), "bow"});
    const std::vector<HashedString> sword{"sword"};
    const std::vector<HashedString> bow{"bow"};
    // The untargeted flat 5 counts for sword and bow alike and also when no target is asked for;
    // sword adds its percent, bow its multiplier.
    EXPECT_EQ(modifiers.GetAggregatedModifier("attack", sword), StackableNumber(5, 0.1, 1));
    EXPECT_EQ(modifiers.GetAggregatedModifier("attack", bow), StackableNumber(5, 0, 2));
    EXPECT_EQ(modifiers.GetAggregatedModifier("attack", {}), StackableNumber(5, 0, 1));

    // Asking for an unknown kind gives the identity and leaves an empty list behind under that
    // kind. Clear empties the lists but keeps such keys, so two remain at the end.
    EXPECT_EQ(modifiers.GetAggregatedModifier("defence", sword), StackableNumber::identity());
    EXPECT_EQ(modifiers.modifierLists.count("defence"), 1u);
    modifiers.Clear();
    EXPECT_EQ(modifiers.GetModifierList("attack").Count(), 0u);
    EXPECT_EQ(modifiers.modifierLists.size(), 2u);
}
