/*
 * Checks that values written as JSON text read back unchanged, and that text of the wrong form is
 * refused with the expected error. The small types at the top are described to Boost.Describe,
 * which gives the serializer their member names, and the Rule family adds pointers whose object
 * may be of a derived class. RegisterRules has to run before type names are written or read,
 * because those names are looked up in a registry shared by the whole process. Expected texts are
 * compared literally, so member order, number format and spacing all count.
 */
#include "vantor/serialization/JsonSerializer.h"

#include "vantor/VantorTesting.h"

#include <boost/describe/class.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace Vantor;

struct Labelled
{
    HashedString name;
    std::int64_t count = 0;
    double ratio = 0;
    std::optional<std::string> note;
};
// The order of this list is the order in which the members are written, and the literal text
// expected in the first test depends on it.
BOOST_DESCRIBE_STRUCT(Labelled, (), (name, count, ratio, note))

class Rule : public Base::Object
{
public:
    std::string id;
};
BOOST_DESCRIBE_STRUCT(Rule, (), (id))

class TimedRule : public Rule
{
public:
    std::int64_t start = 0;
};
// Naming Rule as the base brings its id into the description; with an empty base list only start
// would be described, and the round trip below checks both.
BOOST_DESCRIBE_STRUCT(TimedRule, (Rule), (start))

class LooseRule : public Rule
{};

// Both members are declared with the base class, so an object of a derived class needs its type
// name in the text to come back as what it was.
struct Holder
{
    std::shared_ptr<Rule> rule;
    std::vector<std::shared_ptr<Rule>> rules;
};
BOOST_DESCRIBE_STRUCT(Holder, (), (rule, rules))

void RegisterRules()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    // The registry outlives a single test, so a second call stops here instead of registering the
    // same types twice.
    if (registry.Find<Rule>())
        return;
    registry.Register<Rule>("VantorTest");
    registry.Register<TimedRule, Rule>("VantorTest");
    registry.Register<LooseRule, Rule>("VantorTest");
    // LooseRule is left unbound on purpose of the type-name test: the registry knows it, yet
    // reading or writing it by name has to throw.
    RegisteredTypeBinder::Register<Rule>();
    RegisteredTypeBinder::Register<TimedRule>();
}

TEST(JsonSerializer, EscapesNamesAndReadsThemBackWithTheirHashes)
{
    // Quotes and a backslash must be escaped on writing and restored on reading. A leftover escape
    // would change the text and with it the hash, so both are compared.
    const Labelled written{HashedString("say \"hi\" \\ there"), 7, 0.5, std::nullopt};
    const auto json = JsonSerializer::SerializeObject(written, false);
    EXPECT_EQ(json, R"({"name":"say \"hi\" \\ there","count":7,"ratio":0.5,"note":null})");
    const auto read = JsonSerializer::DeserializeObject<Labelled>(json);
    EXPECT_EQ(read.name.ToString(), written.name.ToString());
    EXPECT_EQ(read.name.GetHashCode(), written.name.GetHashCode());
    EXPECT_FALSE(read.note);
}

TEST(JsonSerializer, ReadsAnyScalarAsANameAndNullAsNone)
{
    const auto read = JsonSerializer::DeserializeObject<std::vector<HashedString>>(R"([12, 2.5, true, "x", null])");
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].ToString(), "12");
    EXPECT_EQ(read[1].ToString(), "2.5");
    // The literal true becomes the name "True" with a capital T, while numbers keep the text they
    // had in the JSON.
    EXPECT_EQ(read[2].ToString(), "True");
    EXPECT_EQ(read[3], HashedString("x"));
    EXPECT_TRUE(read[4].IsNull());
    // An object is no scalar and has no single text to serve as a name, so it is refused rather
    // than turned into an empty name.
    EXPECT_THROW(JsonSerializer::DeserializeObject<std::vector<HashedString>>(R"([{"a":1}])"),
                 JsonSerializationException);
}

TEST(JsonSerializer, WritesMapsKeyedByNamesUnderTheirTexts)
{
    // The map keeps insertion order. Since "b" goes in before "a", a sorting writer or reader
    // would fail the checks on the text and on the first key.
    tsl::ordered_map<HashedString, int, HashedString::Hasher> map;
    map[HashedString("b")] = 1;
    map[HashedString("a")] = 2;
    const auto json = JsonSerializer::SerializeObject(map, true);
    EXPECT_EQ(json, "{\n  \"b\": 1,\n  \"a\": 2\n}");
    const auto read = JsonSerializer::DeserializeObject<decltype(map)>(json);
    EXPECT_EQ(read.at(HashedString("a")), 2);
    EXPECT_EQ(read.begin()->first.ToString(), "b");
}

TEST(JsonSerializer, KeepsNumbersAndDatesExactly)
{
    // The sum is not the double nearest to 0.3, so it takes 17 significant digits,
    // 0.30000000000000004, to read back as the same value.
    const double tricky = 0.1 + 0.2;
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; passing through a
    // double would turn it into ...992. JSON has no literal for NaN or infinity, so these are
    // written as quoted texts. The date's last part counts ten million to the second, hence
    // 5'000'000 gives ".5".
    const std::vector<Base::Value> values = {
        tricky,
        std::int64_t(9007199254740993),
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::infinity(),
        Base::DateTime::FromParts({2025, 3, 3, 14, 5, 9, 5'000'000}, Base::DateTimeKind::Utc),
        Base::DateTime::FromParts({2025, 3, 3, 14, 5, 9}),
    };
    const auto json = JsonSerializer::SerializeObject(values, false);
    EXPECT_EQ(json, R"([0.30000000000000004,9007199254740993,"NaN","-Infinity","2025-03-03T14:05:09.5Z",)"
                    R"("2025-03-03T14:05:09"])");
    const auto read = JsonSerializer::DeserializeObject<std::vector<Base::Value>>(json);
    EXPECT_EQ(read[0].Get<double>(), tricky);
    EXPECT_EQ(read[1].Get<std::int64_t>(), 9007199254740993);
    // A float gets the shortest digits for its own precision: widened to double first, 0.1f would
    // show as 0.10000000149011612. A whole value keeps ".0", which marks it as a floating-point
    // number.
    EXPECT_EQ(JsonSerializer::SerializeObject(std::vector<float>{0.1f, 3.0f}, false), "[0.1,3.0]");
    // Untyped, the non-finite numbers stay texts; a double member reads them back.
    const auto doubles = JsonSerializer::DeserializeObject<std::vector<double>>(R"(["NaN", "Infinity", 1])");
    EXPECT_TRUE(std::isnan(doubles[0]));
    EXPECT_EQ(doubles[1], std::numeric_limits<double>::infinity());
    EXPECT_EQ(read[4].Get<Base::DateTime>(), values[4].Get<Base::DateTime>());
    // The suffix decides the kind: "Z" gives Utc, and a text without any suffix stays Unspecified
    // instead of being taken for local.
    EXPECT_EQ(read[4].Get<Base::DateTime>().kind, Base::DateTimeKind::Utc);
    EXPECT_EQ(read[5].Get<Base::DateTime>().kind, Base::DateTimeKind::Unspecified);
}

TEST(JsonSerializer, ALocalDateCarriesTheOffsetOfItsMomentAndReadsBackAsTheSameLocalTime)
{
    struct Case
    {
        const char* zone;
        Base::DateParts local;
        const char* text;
    };
    // Each zone in its winter and its summer: the offset is the one of the date's moment, not of today.
    const Case cases[] = {
        {"Asia/Kolkata", {2025, 1, 15, 12, 0, 0, 5'000'000}, "2025-01-15T12:00:00.5+05:30"},
        {"America/St_Johns", {2025, 1, 15, 12}, "2025-01-15T12:00:00-03:30"},
        {"America/St_Johns", {2025, 7, 1, 12}, "2025-07-01T12:00:00-02:30"},
        {"Pacific/Chatham", {2025, 1, 15, 23, 30}, "2025-01-15T23:30:00+13:45"},
        {"Pacific/Chatham", {2025, 7, 1, 0, 15}, "2025-07-01T00:15:00+12:45"},
        {"UTC", {2025, 1, 15, 12}, "2025-01-15T12:00:00+00:00"},
    };
    for (const auto& [zone, parts, text] : cases)
    {
        // The zone has to stay in force for both the write and the read, so the scope lives for
        // one whole pass of the loop and the date is built inside it.
        const VantorTesting::ZoneScope scope(zone);
        const auto local = Base::DateTime::FromParts(parts, Base::DateTimeKind::Local);
        const auto json = JsonSerializer::SerializeObject(std::vector<Base::DateTime>{local}, false);
        EXPECT_EQ(json, std::string("[\"") + text + "\"]") << zone;
        const auto read = JsonSerializer::DeserializeObject<std::vector<Base::DateTime>>(json);
        EXPECT_EQ(read[0], local) << zone;
        EXPECT_EQ(read[0].kind, Base::DateTimeKind::Local) << zone;
    }
}

TEST(JsonSerializer, AZonedTextReadsAsTheLocalTimeOfItsMomentAndUtcStaysUtc)
{
    const VantorTesting::ZoneScope scope("Asia/Kolkata");
    const auto read = JsonSerializer::DeserializeObject<std::vector<Base::Value>>(
        R"(["2025-01-15T12:00:00+00:00", "2025-01-15T12:00:00-03:30", "2025-01-15T12:00:00Z"])");
    // "+00:00" is what earlier builds wrote for every local date: it names a UTC moment.
    EXPECT_EQ(read[0].Get<Base::DateTime>(),
              Base::DateTime::FromParts({2025, 1, 15, 17, 30}, Base::DateTimeKind::Local));
    EXPECT_EQ(read[0].Get<Base::DateTime>().kind, Base::DateTimeKind::Local);
    // Noon at -03:30 is 15:30 UTC, and Kolkata is 5:30 ahead, which makes 21:00 local. In the same
    // way 12:00+00:00 above becomes 17:30.
    EXPECT_EQ(read[1].Get<Base::DateTime>(), Base::DateTime::FromParts({2025, 1, 15, 21}, Base::DateTimeKind::Local));
    EXPECT_EQ(read[2].Get<Base::DateTime>(), Base::DateTime::FromParts({2025, 1, 15, 12}, Base::DateTimeKind::Utc));
    EXPECT_EQ(read[2].Get<Base::DateTime>().kind, Base::DateTimeKind::Utc);
}

TEST(JsonSerializer, WritesTypeNamesFirstAndHonoursOnlyRegisteredOnes)
{
    RegisterRules();
    auto timed = std::make_shared<TimedRule>();
    timed->id = "t";
    timed->start = 9007199254740993;
    auto plain = std::make_shared<Rule>();
    plain->id = "p";
    // The same timed object sits in the single member and second in the list, after a plain Rule,
    // so one tree shows elements with and without a type name.
    const Holder holder{timed, {plain, timed}};

    const auto tree = JsonSerializer::ToTreeWithTypeNames(holder);
    const auto& rule = tree.at("rule").as_object();
    EXPECT_EQ(rule.begin()->key(), "$type");
    EXPECT_EQ(rule.at("$type"), "VantorTest.TimedRule, VantorTest");
    EXPECT_FALSE(tree.at("rules").at(0).as_object().contains("$type")) << "the declared type needs no name";
    EXPECT_EQ(Base::WriteJson(JsonConvert::ToJson(holder)).find("$type"), std::string::npos)
        << "the plain writer names none";

    const auto read = JsonSerializer::DeserializeObject<Holder>(Base::WriteJson(tree));
    const auto readTimed = std::dynamic_pointer_cast<TimedRule>(read.rule);
    ASSERT_NE(readTimed, nullptr);
    EXPECT_EQ(readTimed->id, "t");
    EXPECT_EQ(readTimed->start, timed->start);
    // The typeid comparison demands exactly Rule; a cast to Rule would also succeed for a
    // TimedRule.
    EXPECT_EQ(typeid(*read.rules[0]), typeid(Rule));

    EXPECT_THROW(JsonSerializer::DeserializeObject<Holder>(R"({"rule":{"$type":"VantorTest.LooseRule, VantorTest"}})"),
                 JsonSerializationException);
    // A type name is checked on the outermost object too. Unlike an unknown ordinary member, an
    // unknown "$type" is not ignored.
    EXPECT_THROW(JsonSerializer::DeserializeObject<Holder>(R"({"$type":"Evil.Type, Evil"})"),
                 JsonSerializationException);
    // A class that cannot be read back by its name is not written either.
    EXPECT_THROW(JsonSerializer::ToTreeWithTypeNames(Holder{std::make_shared<LooseRule>(), {}}),
                 JsonSerializationException);
}

TEST(JsonSerializer, RefusesTextOfTheWrongFormWithoutCrashing)
{
    // Two kinds of error are kept apart: sound JSON of the wrong shape gives
    // JsonSerializationException, while broken text or a value that cannot be converted, such as
    // "many" for a number, gives FormatError.
    EXPECT_THROW(JsonSerializer::DeserializeObject<std::vector<int>>(R"({"a":1})"), JsonSerializationException);
    EXPECT_THROW(JsonSerializer::DeserializeObject<Labelled>("[1]"), JsonSerializationException);
    EXPECT_THROW(JsonSerializer::DeserializeObject<Labelled>(""), Base::FormatError);
    EXPECT_THROW(JsonSerializer::DeserializeObject<Labelled>(R"({"count":)"), Base::FormatError);
    EXPECT_THROW(JsonSerializer::DeserializeObject<Labelled>(R"({"count":"many"})"), Base::FormatError);
    // A hundred thousand nested arrays must end in an error; a reader that recursed without a
    // depth limit would exhaust the stack.
    EXPECT_THROW(JsonSerializer::DeserializeObject<std::vector<Base::Value>>(std::string(100000, '[')),
                 Base::FormatError);
    // Members the type lacks are ignored, and so is whatever follows the first value.
    const auto read = JsonSerializer::DeserializeObject<Labelled>(R"({"count":3,"other":[1,2]} trailing {)");
    EXPECT_EQ(read.count, 3);
}

} // namespace
