/*
 * Tests time windows, which are sets of rules that must hold together for a moment to be valid. A
 * window is built from pairs of rule kind and argument text, then asked whether a time is valid
 * and when it next becomes valid or invalid. Relative rules count from an anchor that the window
 * shares among them and sets at the first question. The last tests use the same bounds without a
 * window, as requirements that read the time system's current time and can be stored as XML.
 */
#include "vantor/time/TimeWindow.h"

#include "vantor/time/TimeFixture.h"

namespace
{

using namespace Vantor;
using Base::DateTime;
using Base::TimeSpan;
using Runtime::LogType;
using Models = std::vector<TimeWindowRuleModel>;

DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::FromParts({year, month, day, hour, minute}, Base::DateTimeKind::Utc);
}
constexpr TimeSpan Days(std::int64_t days)
{
    return {days * TimeSpan::TicksPerDay};
}

class TimeWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The windows make their rules from the kind's name, so the rule types have to be
        // registered before a test builds one.
        VantorTesting::RegisterTypes();
        Vantor::RegisterMoreTypes();
    }
    VantorTesting::LogCapture log;
};

TEST_F(TimeWindowTest, AnAbsoluteStartOpensTheWindowAtItsDate)
{
    TimeWindow window(Models{{"NoEarlierThanAbsolute", "03/01/2024 00:00:00"}});
    const auto asked = Utc(2024, 2, 28, 12);
    EXPECT_FALSE(window.IsTimeValid(asked));
    EXPECT_EQ(window.GetNextValidTime(asked), Utc(2024, 3, 1));
    // A time that is already invalid is its own next invalid time.
    EXPECT_EQ(window.GetNextInvalidTime(asked), asked);
    EXPECT_TRUE(window.IsTimeValid(Utc(2024, 3, 1)));
    // The start belongs to the window, and with no other rule it never closes again, so there is
    // no next invalid time.
    EXPECT_EQ(window.GetNextInvalidTime(Utc(2024, 3, 1)), std::nullopt);
}

TEST_F(TimeWindowTest, AnAbsoluteEndClosesItForGood)
{
    TimeWindow window(Models{{"NoLaterThanAbsolute", "2024-03-01T00:00:00Z"}});
    EXPECT_TRUE(window.IsTimeValid(Utc(2024, 2, 29, 23, 59)));
    EXPECT_EQ(window.GetNextInvalidTime(Utc(2024, 2, 1)), Utc(2024, 3, 1));
    // The end does not belong to the window: the last valid moment is the tick before it.
    EXPECT_FALSE(window.IsTimeValid(Utc(2024, 3, 1)));
    EXPECT_EQ(window.GetNextValidTime(Utc(2024, 3, 2)), std::nullopt);
}

TEST_F(TimeWindowTest, ADateWithAZoneNamesItsUtcMomentWhateverTheDevicesZone)
{
    // 09:00 at +05:30 is 03:30 UTC; a text without a zone is taken as written.
    TimeWindow zoned(Models{{"NoEarlierThanAbsolute", "2024-03-01T09:00:00+05:30"}});
    EXPECT_FALSE(zoned.IsTimeValid(Utc(2024, 3, 1, 3, 29)));
    EXPECT_TRUE(zoned.IsTimeValid(Utc(2024, 3, 1, 3, 30)));
    TimeWindow plain(Models{{"NoEarlierThanAbsolute", "2024-03-01T09:00:00"}});
    EXPECT_FALSE(plain.IsTimeValid(Utc(2024, 3, 1, 8, 59)));
    EXPECT_TRUE(plain.IsTimeValid(Utc(2024, 3, 1, 9, 0)));
}

TEST_F(TimeWindowTest, RelativeBoundsCountFromTheFirstQuestion)
{
    // The spans are written as days.hours:minutes:seconds. Asked first on 10 May at 08:00, the
    // window is open from 11 May 08:00 up to, but not at, 13 May 08:00.
    TimeWindow window(Models{{"NoEarlierThanRelative", "1.00:00:00"}, {"NoLaterThanRelative", "3.00:00:00"}});
    std::vector<DateTime> anchors;
    auto connection = window.onEvaluatedDateSet().Connect([&](TimeWindow&, DateTime date) { anchors.push_back(date); });
    const auto first = Utc(2024, 5, 10, 8);
    EXPECT_FALSE(window.IsTimeValid(first));
    EXPECT_EQ(window.GetNextValidTime(first), first + Days(1));
    EXPECT_TRUE(window.IsTimeValid(first + Days(1)));
    EXPECT_EQ(window.GetNextInvalidTime(first + Days(2)), first + Days(3));
    EXPECT_FALSE(window.IsTimeValid(first + Days(3)));
    // Only the first question set the anchor and raised the signal; the later ones left both
    // alone.
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0], first);

    // Setting the anchor by hand replaces it and raises the signal again. The window now opens at
    // day 11, counted from the first question.
    window.SetEvaluatedDate(first + Days(10));
    EXPECT_TRUE(window.IsTimeValid(first + Days(11))) << "moving the anchor moves the window";
    EXPECT_EQ(anchors.size(), 2u);
}

TEST_F(TimeWindowTest, CyclesOpenForTheirOnTimeEveryLength)
{
    // Start, on time and off time, split at commas or semicolons; a fourth part is dropped. Two
    // days on and five off make a cycle of seven days.
    TimeWindow window(Models{{"CyclingAbsolute", "01/01/2024 00:00:00, 2.00:00:00; 5.00:00:00, ignored"}});
    // This is 7 days and 10 hours after the start, so 10 hours into the second cycle and within
    // its two days on. 10 January is two days into it and already off.
    EXPECT_TRUE(window.IsTimeValid(Utc(2024, 1, 8, 10)));
    EXPECT_FALSE(window.IsTimeValid(Utc(2024, 1, 10)));
    EXPECT_EQ(window.GetNextValidTime(Utc(2024, 1, 10)), Utc(2024, 1, 15));
    EXPECT_EQ(window.GetNextInvalidTime(Utc(2024, 1, 8, 10)), Utc(2024, 1, 10));
    EXPECT_TRUE(window.IsTimeValid(Utc(2023, 6, 1))) << "every time before the start is valid";

    const auto rule = std::dynamic_pointer_cast<CyclingAbsolute>(window.rules().at(0));
    ASSERT_TRUE(rule);
    // The arguments are written back in one form, with commas only and without the dropped part.
    EXPECT_EQ(rule->GetArguments(), "01/01/2024 00:00:00, 2.00:00:00, 5.00:00:00");
}

TEST_F(TimeWindowTest, CycleArithmeticHoldsFarFromTheStart)
{
    // A cycle of one minute from the calendar's first day: at the far end the cycle number passes 2^32.
    TimeWindow window(Models{{"CyclingAbsolute", "01/01/0001 00:00:00, 00:00:30, 00:00:30"}});
    // 45 s into a minute that is on for its first 30 s, so the rule is off until the next minute.
    // By then about 4.73 billion cycles have passed, more than 32 bits can count.
    const auto late = Utc(9000, 1, 1, 0, 0) + TimeSpan::FromSeconds(45);
    EXPECT_FALSE(window.IsTimeValid(late));
    EXPECT_EQ(window.GetNextValidTime(late), Utc(9000, 1, 1, 0, 1));
    EXPECT_EQ(window.GetNextInvalidTime(Utc(9000, 1, 1, 0, 1)), Utc(9000, 1, 1, 0, 1) + TimeSpan::FromSeconds(30));
}

TEST_F(TimeWindowTest, ARuleThatIsNeverOnHasNoNextValidTime)
{
    // Start offset zero, on time zero, off time one day: the cycle does repeat, but it has no
    // moment at which it is on.
    TimeWindow window(Models{{"CyclingRelative", "00:00:00, 00:00:00, 1.00:00:00"}});
    const auto asked = Utc(2024, 1, 1);
    EXPECT_FALSE(window.IsTimeValid(asked));
    EXPECT_EQ(window.GetNextValidTime(asked), std::nullopt);
}

TEST_F(TimeWindowTest, RulesThatNeverMeetWithinAYearGiveNoNextValidTime)
{
    TimeWindow window(Models{{"NoEarlierThanAbsolute", "01/01/2026 00:00:00"}});
    // The rule does start to hold, but two years after the time asked about, and the search looks
    // only one year ahead.
    EXPECT_EQ(window.GetNextValidTime(Utc(2024, 1, 1)), std::nullopt) << "beyond the year's search";
    TimeWindow apart(
        Models{{"NoLaterThanAbsolute", "01/01/2024 00:00:00"}, {"NoEarlierThanAbsolute", "02/01/2024 00:00:00"}});
    // The first rule ends on 1 January and the second begins on 1 February, so when one starts to
    // hold the other is already over.
    EXPECT_EQ(apart.GetNextValidTime(Utc(2023, 12, 1)), std::nullopt);
}

TEST_F(TimeWindowTest, TheSearchForTheNextValidTimeEndsOnRulesThatStepByTicks)
{
    // A rule that only ever offers the next tick; it refuses to be asked past any bound the search should keep.
    struct Creeping : ITimeWindowRule
    {
        int asked = 0;
        bool IsTimeValid(DateTime, TimeWindow&) override { return false; }
        std::optional<DateTime> GetNextValidTime(DateTime time, TimeWindow&) override
        {
            // Turns a search without a bound into a failed test instead of a hang. The limit is
            // ten times the allowed steps, so a proper search stays well clear of it.
            if (++asked > 10 * TimeWindow::MaxSearchSteps)
                throw std::runtime_error("the search does not end");
            return time + TimeSpan{1};
        }
        std::optional<DateTime> GetNextInvalidTime(DateTime, TimeWindow&) override { return std::nullopt; }
        std::string GetArguments() const override { return {}; }
    };
    const auto creeping = std::make_shared<Creeping>();
    TimeWindow endless(std::vector<std::shared_ptr<ITimeWindowRule>>{creeping});
    EXPECT_EQ(endless.GetNextValidTime(Utc(2024, 1, 1)), std::nullopt);
    // With a single rule, each step of the search may ask it once at most.
    EXPECT_LE(creeping->asked, TimeWindow::MaxSearchSteps);
    EXPECT_TRUE(log.Has(LogType::Warning, "[TimeWindow] Stopped looking for the next valid time"));

    // Two one-tick cycles out of phase never hold together; each step of the search moves one tick.
    TimeWindow window(Models{{"CyclingAbsolute", "01/01/2024 00:00:00, 00:00:00.0000001, 00:00:00.0000001"},
                             {"CyclingAbsolute", "12/31/2023 23:59:59.9999999, 00:00:00.0000001, 00:00:00.0000001"}});
    // The second cycle starts one tick before the first, so at each tick one is on and the other
    // off. A year holds about 315 trillion ticks, so it is the limit on steps that has to end this
    // search.
    EXPECT_EQ(window.GetNextValidTime(Utc(2024, 1, 1)), std::nullopt);
}

TEST_F(TimeWindowTest, ARuleThatCouldNotBeMadeKeepsTheWindowShut)
{
    struct Case
    {
        const char* kind;
        const char* arg;
        const char* logged;
    };
    const Case cases[] = {
        {"Sundial", "1.00:00:00", "Unknown ITimeWindowRule type \"Sundial\""},
        {"NoEarlierThanAbsolute", "soon", "is no date"},
        {"CyclingAbsolute", "01/01/2024 00:00:00, 2.00:00:00", "A cycling rule needs"},
        {"NoLaterThanRelative", "forever", "forever"},
    };
    for (const auto& c : cases)
    {
        log.Clear();
        // The first rule has held since 2000, so only the rule that could not be made can keep the
        // window shut in 2024.
        TimeWindow window(Models{{"NoEarlierThanAbsolute", "01/01/2000 00:00:00"}, {c.kind, c.arg}});
        // The failed rule is not in the list, so the list alone does not tell why the window is
        // shut.
        EXPECT_EQ(window.rules().size(), 1u) << c.kind;
        EXPECT_FALSE(window.IsTimeValid(Utc(2024, 1, 1))) << c.kind;
        EXPECT_EQ(window.GetNextValidTime(Utc(2024, 1, 1)), std::nullopt) << c.kind;
        EXPECT_EQ(window.GetNextInvalidTime(Utc(2024, 1, 1)), Utc(2024, 1, 1)) << c.kind;
        EXPECT_TRUE(log.Has(LogType::Error, c.logged)) << c.kind;
    }
}

TEST_F(TimeWindowTest, OffsetsAtTheCalendarsEndsSaturate)
{
    // This is the longest span that 64-bit ticks can hold. Added to an anchor in 9999 it would
    // overflow, so the end is held at the last tick of the calendar.
    TimeWindow window(Models{{"NoLaterThanRelative", "10675199.02:48:05.4775807"}});
    EXPECT_TRUE(window.IsTimeValid(Utc(9999, 12, 31, 23, 0)));
    EXPECT_EQ(window.GetNextInvalidTime(Utc(9999, 12, 31, 23, 0)), DateTime{DateTime::MaxTicks});
}

TEST_F(TimeWindowTest, AWindowWithoutRulesIsAlwaysValidAndDisposeEmptiesIt)
{
    // A bare "1" reads as one day. With the anchor given as 1 January the window closes on 2
    // January, so 3 January is invalid until Dispose removes the rule.
    TimeWindow window(std::optional(Utc(2024, 1, 1)), std::vector<TimeWindowRuleModel>{{"NoLaterThanRelative", "1"}});
    EXPECT_TRUE(window.hasSetEvaluatedDate());
    EXPECT_FALSE(window.IsTimeValid(Utc(2024, 1, 3)));
    window.Dispose();
    EXPECT_FALSE(window.hasSetEvaluatedDate());
    EXPECT_TRUE(window.IsTimeValid(Utc(2024, 1, 3)));
    EXPECT_EQ(window.GetNextInvalidTime(Utc(2024, 1, 3)), std::nullopt);
}

class BoundRequirementTest : public VantorTesting::TimeFixture
{
protected:
    std::shared_ptr<FixedTimeProvider> StartFixed(std::optional<DateTime> time)
    {
        const auto system = StartTimeSystem();
        Frames(3);
        auto fixed = std::make_shared<FixedTimeProvider>();
        fixed->fixedTime = time;
        system->AddTimeProvider(fixed);
        system->ChangeProvider("Fixed");
        // The caller keeps the provider and moves time by setting fixedTime; the rules read it
        // anew at each check.
        return fixed;
    }
};

TEST_F(BoundRequirementTest, AbsoluteBoundsReadTheTrustedTime)
{
    EXPECT_FALSE(NoEarlierThanAbsolute(Utc(2024, 1, 1)).isSatisfied()) << "no time system";
    const auto fixed = StartFixed(std::nullopt);
    // A missing time satisfies neither kind of bound, not even one that only sets an end.
    EXPECT_FALSE(NoLaterThanAbsolute(Utc(2024, 1, 1)).isSatisfied()) << "no time";
    fixed->fixedTime = Utc(2024, 6, 1);
    EXPECT_TRUE(NoEarlierThanAbsolute(Utc(2024, 1, 1)).isSatisfied());
    EXPECT_FALSE(NoLaterThanAbsolute(Utc(2024, 1, 1)).isSatisfied());
}

TEST_F(BoundRequirementTest, RelativeBoundsFixTheirFirstTimeOnceOneIsKnown)
{
    const auto fixed = StartFixed(std::nullopt);
    NoLaterThanRelative rule(Days(2));
    EXPECT_FALSE(rule.isSatisfied());
    // A check without a time must not set the anchor, or the two days would count from nothing.
    EXPECT_FALSE(rule._firstEvaluatedTime);
    fixed->fixedTime = Utc(2024, 6, 1);
    EXPECT_TRUE(rule.isSatisfied());
    fixed->fixedTime = Utc(2024, 6, 3);
    // Exactly two days after the anchor the bound has run out, as its end is exclusive. The failed
    // check does not move the anchor.
    EXPECT_FALSE(rule.isSatisfied());
    EXPECT_EQ(rule._firstEvaluatedTime, Utc(2024, 6, 1));
}

TEST_F(BoundRequirementTest, BoundsWriteAndReadTheirXml)
{
    pugi::xml_document document;
    const auto root = document.append_child("root");
    NoEarlierThanRelative(Days(1), Utc(2024, 6, 1, 12)).ToXml(root);
    NoLaterThanRelative(TimeSpan::FromSeconds(1800)).ToXml(root);
    NoLaterThanAbsolute(Utc(2024, 7, 1)).ToXml(root);
    const auto xml = XmlSerializer::SerializeObject(NoEarlierThanAbsolute(Utc(2024, 3, 1)), false, false);
    EXPECT_EQ(xml, "<NoEarlierThanAbsolute date=\"03/01/2024 00:00:00\"/>");

    const auto children = root.children();
    // The nodes are read in the order in which they were written above.
    auto node = children.begin();
    EXPECT_STREQ(node->attribute("time").value(), "1.00:00:00");
    EXPECT_STREQ(node->attribute("firstEvalTime").value(), "06/01/2024 12:00:00");
    EXPECT_EQ(NoEarlierThanRelative(*node)._firstEvaluatedTime, Utc(2024, 6, 1, 12));
    ++node;
    EXPECT_STREQ(node->attribute("time").value(), "00:30:00");
    // An attribute that is absent also reads as an empty string in pugixml. Either way the rule
    // read back has no first time and can still take one.
    EXPECT_STREQ(node->attribute("firstEvalTime").value(), "");
    EXPECT_FALSE(NoLaterThanRelative(*node)._firstEvaluatedTime);
    ++node;
    EXPECT_EQ(NoLaterThanAbsolute(*node).endDate, Utc(2024, 7, 1));
}

} // namespace
