/*
 * Checks that values put into a save's dictionary come back with the right type, both straight
 * from memory and after a trip through JSON text. A small helper makes that trip, so most tests
 * fill one object, pass it through and compare the typed reads. Reads that cannot convert give a
 * fallback, and the captured log tells an absent value from a failed one. Dates get the closest
 * look, since their kind and the device's time zone both affect the result.
 */
#include "vantor/save/PersistentData.h"

#include "base/Json.h"
#include "base/TextFormat.h"
#include "vantor/VantorTesting.h"

#include <boost/describe/class.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace
{

using namespace Vantor;
using VantorTesting::LogCapture;

class Reward : public Base::Object
{
public:
    std::string id;
};
// The description gives the serializer the members it can reach. CoinReward names Reward as its
// base below, so its id is carried along with its coins.
BOOST_DESCRIBE_STRUCT(Reward, (), (id))

class CoinReward : public Reward
{
public:
    std::int64_t coins = 0;
};
BOOST_DESCRIBE_STRUCT(CoinReward, (Reward), (coins))

struct Inventory
{
    std::vector<std::shared_ptr<Reward>> rewards;
};
BOOST_DESCRIBE_STRUCT(Inventory, (), (rewards))

void RegisterRewards()
{
    VantorTesting::RegisterTypes();
    auto& registry = Runtime::TypeRegistry::Instance();
    // The registry lasts as long as the process, so a second call must not register the classes
    // again.
    if (registry.Find<Reward>())
        return;
    registry.Register<Reward>("VantorTest");
    registry.Register<CoinReward, Reward>("VantorTest");
    RegisteredTypeBinder::Register<Reward>();
    RegisteredTypeBinder::Register<CoinReward>();
}

// What a store hands back: the data written as JSON text and read again.
std::shared_ptr<PersistentData> ThroughText(const PersistentData& data)
{
    return PersistentData::FromJson(JsonSerializer::Parse(Base::WriteJson(data.ToJson())));
}

TEST(PersistentData, StartsWithAFreshLineageAndNothingElse)
{
    const PersistentData first;
    const PersistentData second;
    ASSERT_EQ(first.Count(), 1u);
    const auto guid = first.saveGUID().value_or("");
    // A GUID in its hyphenated form: 32 hex digits, lower case here, and 4 hyphens.
    EXPECT_EQ(guid.size(), 36u);
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef-"), std::string::npos);
    EXPECT_NE(second.saveGUID(), first.saveGUID());
    EXPECT_EQ(PersistentData::CreateEmpty()->Count(), 0u);
}

TEST(PersistentData, HeaderSurvivesTheTripThroughText)
{
    PersistentData data;
    // Seven fraction digits go down to a single tick, so any rounding on the way through the text
    // would show. KeepUtc stops the parser from turning the moment into local time.
    const Base::DateTime first = Base::ParseDate("2024-05-06T07:08:09.1234567Z", {}, Base::DateZones::KeepUtc);
    data.SetFirstSaveTimestamp(first);
    data.SetLastSaveTimestamp({first.ticks + Base::TimeSpan::TicksPerDay, Base::DateTimeKind::Local});
    data.SetSaveFormat(3);
    data.SetSaveNumber(41);
    data.SetGameVersion("1.2.0");
    data.SetDeviceGUID("device");

    const auto read = ThroughText(data);
    EXPECT_EQ(read->firstSaveTimestamp(), first);
    EXPECT_EQ(read->firstSaveTimestamp().kind, Base::DateTimeKind::Utc);
    // Only the ticks are compared, as the value was given with the Local kind.
    EXPECT_EQ(read->lastSaveTimestamp().ticks, first.ticks + Base::TimeSpan::TicksPerDay);
    EXPECT_EQ(read->saveFormat(), 3);
    EXPECT_EQ(read->saveNumber(), 41);
    EXPECT_EQ(read->saveGUID(), data.saveGUID());
    EXPECT_EQ(read->gameVersion(), "1.2.0");
    EXPECT_EQ(read->deviceGUID(), "device");
    // The file keeps the dictionary's order.
    std::vector<std::string> keys;
    for (const auto& [key, value] : *read)
        keys.push_back(key.ToString());
    // The GUID leads because a new object already holds it; the others follow in the order in
    // which they were set above.
    EXPECT_EQ(keys, (std::vector<std::string>{"saveGUID", "firstSaveTimestamp", "lastSaveTimestamp", "saveFormat",
                                              "saveNumber", "gameVersion", "deviceGUID"}));
}

TEST(PersistentData, ATextThatLooksLikeADateReadsBackAsWritten)
{
    PersistentData data;
    // A reader that guessed dates from their looks would turn this text into a moment and lose its
    // +02:00 spelling.
    data.SaveObject("note", "2024-05-06T07:08:09+02:00");
    data.SaveObject("when", Base::DateTime{Base::DateTime::UnixEpochTicks, Base::DateTimeKind::Utc});
    // The 5 extra ticks are half a microsecond and would vanish in any coarser form.
    data.SaveObject("played", Base::TimeSpan{Base::TimeSpan::TicksPerDay + 5});
    const auto read = ThroughText(data);
    EXPECT_EQ(read->LoadObject<std::string>("note"), "2024-05-06T07:08:09+02:00");
    EXPECT_EQ(read->LoadObject<Base::DateTime>("when").ticks, Base::DateTime::UnixEpochTicks);
    EXPECT_EQ(read->LoadTimeSpan("played").ticks, Base::TimeSpan::TicksPerDay + 5);
    // In memory, a date and a span are themselves, fraction and kind included.
    EXPECT_EQ(data.LoadDateTime("when").kind, Base::DateTimeKind::Utc);
    EXPECT_EQ(data.LoadTimeSpan("played").ticks, Base::TimeSpan::TicksPerDay + 5);
}

TEST(PersistentData, WritesDatesInTheFrameworksRoundTripForm)
{
    // A zone whose offset changes within the year and is no whole hour.
    const VantorTesting::ZoneScope zone("Pacific/Chatham");
    PersistentData data;
    // The list covers the three kinds, a fraction with trailing zeros, a single tick, both halves
    // of the year and the two ends of the calendar, where applying an offset could leave the valid
    // range.
    const Base::DateTime dates[] = {
        {Base::DateTime::UnixEpochTicks, Base::DateTimeKind::Utc},
        {Base::DateTime::UnixEpochTicks + 1'234'500, Base::DateTimeKind::Local},
        Base::DateTime::FromParts({2025, 1, 15, 23, 30}, Base::DateTimeKind::Local),
        Base::DateTime::FromParts({2025, 7, 1, 0, 15}, Base::DateTimeKind::Local),
        {Base::DateTime::UnixEpochTicks + 1, Base::DateTimeKind::Unspecified},
        {Base::DateTime::MaxTicks, Base::DateTimeKind::Utc},
        {Base::DateTime::MaxTicks, Base::DateTimeKind::Local},
        {0, Base::DateTimeKind::Local},
    };
    for (const auto date : dates)
    {
        data.SaveObject("date", date);
        const std::string text(data.ToJson().at("date").as_string());
        EXPECT_EQ(text, JsonConvert::FormatDate(date));
        // Read as an optional so that a failed read is told apart from a date that happens to
        // equal the default.
        const auto read = ThroughText(data)->LoadObject<std::optional<Base::DateTime>>("date", std::nullopt);
        ASSERT_TRUE(read) << text << " reads back";
        EXPECT_EQ(read->kind, date.kind) << text;
        // The calendar's first local moment lies before the first UTC one here: it reads as near as the calendar
        // allows.
        if (date.ticks != 0)
        {
            EXPECT_EQ(read->ticks, date.ticks) << text;
        }
    }
    // The two dates lie on either side of the zone's clock change, so the offset must be looked up
    // for the date itself: +13:45 in January and +12:45 in July.
    EXPECT_EQ(JsonConvert::FormatDate(dates[2]), "2025-01-15T23:30:00+13:45");
    EXPECT_EQ(JsonConvert::FormatDate(dates[3]), "2025-07-01T00:15:00+12:45");
}

TEST(PersistentData, TypedReadsConvertOrFallBack)
{
    LogCapture log;
    PersistentData data;
    data.SaveObject("small", std::int64_t{7});
    // 2 to the power of 40 is far above the int32 limit of 2147483647, so the narrow read has to
    // fail rather than cut off the high bits.
    data.SaveObject("large", std::int64_t{1} << 40);
    data.SaveObject("text number", "12");
    data.SaveObject("whole double", 3.0);
    data.SaveObject("null", Base::Value());
    data.SaveObject("flag", true);
    data.SaveObject("object", boost::json::value(boost::json::object{{"a", 1}}));
    const auto read = ThroughText(data);

    EXPECT_EQ(read->LoadObject<std::int32_t>("small", -1), 7);
    EXPECT_EQ(read->LoadObject<std::int32_t>("text number", -1), 12);
    EXPECT_EQ(read->LoadObject<std::int32_t>("whole double", -1), 3);
    EXPECT_EQ(read->LoadObject<std::string>("small"), "7");
    EXPECT_EQ(read->LoadObject<bool>("flag"), true);
    EXPECT_EQ(read->LoadObject<std::string>("missing", "fallback"), "fallback");
    EXPECT_EQ(read->LoadObject<std::int32_t>("null", -1), -1);
    // A missing key and a stored null use the fallback quietly. Only a value that is there but
    // does not convert is worth an error.
    EXPECT_TRUE(log.Lines(Runtime::LogType::Error).empty());

    EXPECT_EQ(read->LoadObject<std::int32_t>("large", -1), -1);
    EXPECT_EQ(read->LoadObject<std::int32_t>("object", -1), -1);
    EXPECT_EQ(read->LoadObject<Base::DateTime>("flag"), Base::DateTime());
    // One error for each of the three reads above: the number too large, the object read as a
    // number and the flag read as a date.
    EXPECT_EQ(log.Lines(Runtime::LogType::Error).size(), 3u);
}

TEST(PersistentData, ReadsSpansAndDatesFromTheirTexts)
{
    PersistentData data;
    const struct
    {
        const char* text;
        std::int64_t ticks;
    } spans[] = {
        {"1.02:03:04", Base::TimeSpan::TicksPerDay + 2 * Base::TimeSpan::TicksPerHour +
                           3 * Base::TimeSpan::TicksPerMinute + 4 * Base::TimeSpan::TicksPerSecond},
        {"0:00:00:10.5000000", 105 * Base::TimeSpan::TicksPerSecond / 10},
        {" 3 ", 3 * Base::TimeSpan::TicksPerDay},
        {"not a span", 0},
    };
    // Four fields with colons start with days, so the second text is 10.5 seconds. A bare number
    // counts days and may have blanks around it, and a text that is no span gives zero.
    for (const auto& span : spans)
    {
        data.SaveObject("span", span.text);
        EXPECT_EQ(data.LoadTimeSpan("span").ticks, span.ticks) << span.text;
    }
    EXPECT_EQ(data.LoadTimeSpan("missing").ticks, 0);

    data.SaveObject("date", "05/06/2024 07:08:09");
    // The month comes first in this form, so 05/06 is the sixth of May.
    EXPECT_EQ(data.LoadDateTime("date"), Base::DateTime::FromParts({2024, 5, 6, 7, 8, 9}));
    data.SaveObject("date", "yesterday");
    // A text that is no date gives the default date instead of an exception.
    EXPECT_EQ(data.LoadDateTime("date"), Base::DateTime());

    // A zoned text gives the device's local time of its moment.
    const VantorTesting::ZoneScope zone("Asia/Kolkata");
    // The three texts name one moment, since 04:08:09 at -03:00 is 07:08:09 UTC. Kolkata is 5:30
    // ahead, which gives 12:38:09 local time.
    for (const auto* text : {"2024-05-06T07:08:09Z", "2024-05-06T07:08:09+00:00", "2024-05-06T04:08:09-03:00"})
    {
        data.SaveObject("date", text);
        EXPECT_EQ(data.LoadDateTime("date"), Base::DateTime::FromParts({2024, 5, 6, 12, 38, 9})) << text;
        EXPECT_EQ(data.LoadDateTime("date").kind, Base::DateTimeKind::Local) << text;
    }
}

TEST(PersistentData, KeepsTheTypesOfPolymorphicRecordsThroughAFile)
{
    RegisterRewards();
    LogCapture log;
    auto coins = std::make_shared<CoinReward>();
    coins->id = "gift";
    coins->coins = 50;
    PersistentData data;
    // The list holds Reward pointers, so without the stored type information the reader could not
    // know that this entry is a CoinReward with coins.
    data.SaveObjectWithTypeInfo("inventory", Inventory{{coins}});
    data.SaveObjectWithTypeInfo("nothing", std::shared_ptr<Reward>());
    data.SaveObject("plain", Inventory{{coins}});

    const auto read = ThroughText(data);
    const auto inventory = read->LoadObject<Inventory>("inventory");
    ASSERT_EQ(inventory.rewards.size(), 1u);
    const auto typed = std::dynamic_pointer_cast<CoinReward>(inventory.rewards[0]);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->coins, 50);
    // A saved null keeps its key: the entry is there and reads back as an empty pointer, unlike a
    // key that was never set.
    EXPECT_TRUE(read->Contains("nothing"));
    EXPECT_FALSE(read->LoadObject<std::shared_ptr<Reward>>("nothing"));

    // A type name that the program does not know is refused, and the caller's fallback stands.
    PersistentData forged;
    forged.SaveObject("inventory", JsonSerializer::Parse(R"({"rewards":[{"$type":"System.Evil, Evil","id":"x"}]})"));
    EXPECT_TRUE(forged.LoadObject<Inventory>("inventory", Inventory{}).rewards.empty());
    // The refusal has to leave an error in the log, because the empty result alone looks like an
    // inventory without rewards.
    EXPECT_FALSE(log.Lines(Runtime::LogType::Error).empty());
}

} // namespace
