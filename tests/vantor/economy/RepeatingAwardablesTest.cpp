/*
 * Steps a repeating awardables system through hand-picked times and checks what it pays and what
 * its groups keep. An observer writes each payout message into payouts as "id xN" and then calls
 * the optional onPayout hook, through which a test throws, saves or registers more groups in the
 * middle of an evaluation. Elapsed time is measured from the last evaluated time, so a test that
 * expects timed payouts first gives the system one.
 */
#include "base/Errors.h"
#include "base/Json.h"
#include "vantor/economy/EconomyFixture.h"
#include "vantor/economy/RepeatingAwardablesSystem.h"

namespace
{

using namespace Vantor;

struct Observer : IMessageObserver
{};

constexpr std::int64_t second = Base::TimeSpan::TicksPerSecond;
const Base::DateTime start{Base::DateTime::FromParts({2026, 3, 1, 12}, Base::DateTimeKind::Utc)};

// Seconds may be fractional or negative: At(10.5) is ten and a half seconds after start, At(-3600)
// an hour before it. The product is cut to whole ticks.
Base::DateTime At(double seconds)
{
    return {start.ticks + static_cast<std::int64_t>(seconds * second), Base::DateTimeKind::Utc};
}

class RepeatingAwardablesTest : public EconomyTesting::EconomyFixture
{
protected:
    void SetUp() override
    {
        EconomyFixture::SetUp();
        StartEconomy([this] { repeating = Add<RepeatingAwardablesSystem>(); });
        Messenger::RegisterObserver(RepeatingAwardablesSystem::MESSAGE_REPEATING_AWARDABLES_PAYOUT, observer,
                                    [this](SmartDictionary& parameters) {
                                        const auto group = parameters.At("group").AsObject<RepeatingAwardableGroup>();
                                        const auto cycles = parameters.GetValue<int>("cycles");
                                        // The record is written before the hook runs, so a hook
                                        // that throws still leaves its payout in the list, and one
                                        // that copies payouts includes the current one.
                                        payouts.push_back(group->id.ToString() + " x" + std::to_string(cycles));
                                        if (onPayout)
                                            onPayout(*group);
                                    });
    }

    std::shared_ptr<RepeatingAwardableGroup> Group(const std::string& query)
    {
        return repeating->ConstructRepeatingAwardableGroup(*SmartDictionary::ConstructFromQuery(query));
    }

    std::shared_ptr<RepeatingAwardablesSystem> repeating;
    Observer observer;
    std::vector<std::string> payouts;
    std::function<void(RepeatingAwardableGroup&)> onPayout;
};

TEST_F(RepeatingAwardablesTest, PaysACycleAtATimeUntilTheGroupEnds)
{
    // This evaluation pays nothing and sets the time to measure from; without it each payout below
    // would come a second late.
    repeating->Evaluate(At(0));
    ASSERT_TRUE(repeating->RegisterRepeatingAwardableGroup(
        Group("fromPurchasable?id=starter&cycleDuration=60&cycles=3&immediate=false")));
    std::vector<int> paidAt;
    onPayout = [&](RepeatingAwardableGroup&) {
        paidAt.push_back(static_cast<int>(repeating->lastEvaluatedTime().ticks / second - start.ticks / second));
    };
    // One evaluation a second: three cycles of 60 s end at 60, 120 and 180, and the 20 evaluations
    // left over find no group.
    for (int t = 1; t <= 200; ++t)
        repeating->Evaluate(At(t));
    EXPECT_EQ(paidAt, (std::vector<int>{60, 120, 180}));
    EXPECT_TRUE(repeating->repeatingGroups().empty());
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "The group \"starter\" has reached end of life and has been removed."));
}

TEST_F(RepeatingAwardablesTest, AnAbsencePaysUpToTheCap)
{
    struct Case
    {
        const char* options;
        std::vector<std::string> payouts;
        std::int32_t remaining;
    };
    // 600 s hold ten cycles of 60 s. With a cap of 1 and the excess lost, one is paid but ten are
    // used up, so 20 - 10 = 10 remain; with the excess kept, just the paid one counts and 19
    // remain. A cap of 0 means no cap: ten are paid in a single message.
    const Case cases[] = {
        {"&maxCycles=1&excessLost=true", {"starter x1"}, 10},
        {"&maxCycles=1&excessLost=false", {"starter x1"}, 19},
        {"&maxCycles=0", {"starter x10"}, 10},
    };
    for (const auto& [options, expected, remaining] : cases)
    {
        payouts.clear();
        const auto group =
            Group(std::string("fromPurchasable?id=starter&cycleDuration=60&cycles=20&immediate=false") + options);
        // Loading replaces the group of the case before, which would otherwise pay again once the
        // time is set back.
        repeating->LoadGroups(boost::json::array{group->ToJson()});
        repeating->SetLastEvaluatedTime(At(0));
        repeating->Evaluate(At(600));
        EXPECT_EQ(payouts, expected) << options;
        EXPECT_EQ(repeating->repeatingGroups().front()->cyclesRemaining, remaining) << options;
    }
}

TEST_F(RepeatingAwardablesTest, AFirstEvaluationWithoutAnEarlierTimePaysNothing)
{
    // Without a cap, an evaluation that took the missing time for a long absence would pay both
    // cycles and end the group.
    ASSERT_TRUE(repeating->RegisterRepeatingAwardableGroup(
        Group("fromPurchasable?id=starter&cycleDuration=60&cycles=2&maxCycles=0&immediate=false")));
    repeating->Evaluate(At(0));
    EXPECT_TRUE(payouts.empty());
    EXPECT_EQ(repeating->repeatingGroups().front()->cyclesRemaining, 2) << "the group's life is not used up";
    EXPECT_EQ(repeating->lastEvaluatedTime(), At(0));

    // The clock going back pays nothing, and later evaluations measure from the earlier time.
    repeating->Evaluate(At(-3600));
    // 59 s after the earlier time is one short of a cycle; at 61 s one of the two cycles is paid.
    repeating->Evaluate(At(-3600 + 59));
    EXPECT_TRUE(payouts.empty());
    repeating->Evaluate(At(-3600 + 61));
    EXPECT_EQ(payouts, std::vector<std::string>{"starter x1"});
    repeating->Evaluate(std::nullopt);
    EXPECT_EQ(repeating->lastEvaluatedTime(), At(-3600 + 61));
}

TEST_F(RepeatingAwardablesTest, AnImmediateGroupPaysAtRegistrationToo)
{
    repeating->Evaluate(At(0));
    ASSERT_TRUE(repeating->RegisterRepeatingAwardableGroup(
        Group("FROMPURCHASABLE?id=starter&cycleDuration=60&immediate=true&cycles=1")));
    // The payment at registration does not count against cycles=1, so the group still pays at 60 s
    // and ends then: two payouts in all.
    EXPECT_EQ(payouts, std::vector<std::string>{"starter x1"});
    repeating->Evaluate(At(60));
    EXPECT_EQ(payouts.size(), 2u);
    EXPECT_TRUE(repeating->repeatingGroups().empty());
}

TEST_F(RepeatingAwardablesTest, UnknownQueriesPurchasablesAndUnusableCyclesBuildNoGroup)
{
    EXPECT_FALSE(Group("fromProduct?id=starter&cycleDuration=60"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Error,
                        "[RepeatingAwardablesSystem] Unknown query method: \"fromProduct\". Did you mean "
                        "\"fromPurchasable\"?"));
    EXPECT_FALSE(repeating->ConstructRepeatingAwardableGroup(SmartDictionary()));
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "[RepeatingAwardablesSystem] Unknown query method: \"\"."));
    EXPECT_FALSE(Group("fromPurchasable?id=nothing&cycleDuration=60"));
    EXPECT_TRUE(
        log.Has(Runtime::LogType::Error, "[RepeatingAwardableSystem] Could not find a purchasable for nothing"));
    EXPECT_FALSE(Group("fromPurchasable?id=starter"));
    EXPECT_FALSE(Group("fromPurchasable?id=starter&cycleDuration=-1"));
    EXPECT_FALSE(Group("fromPurchasable?id=starter&cycleDuration=NaN"));

    // A group built by hand has not passed through the query, so registration has to refuse the
    // endless cycle itself.
    auto group = std::make_shared<RepeatingAwardableGroup>();
    group->cycleDuration = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(repeating->RegisterRepeatingAwardableGroup(group));
    // Unusable records are dropped one by one and the good one still loads. 1e12 and -3000000000
    // do not fit in 32 bits, and their records are refused rather than read with a wrapped count.
    repeating->LoadGroups(
        Base::ParseJson(R"([null,{"id":"zero","cycleDuration":0,"cyclesRemaining":3},{"cycleDuration":5},
        {"id":"huge","cycleDuration":5,"cyclesRemaining":1e12},
        {"id":"uncapped","cycleDuration":5,"cyclesRemaining":3,"maxCyclesDuringPayout":-3000000000},
        {"id":"good","cycleDuration":5,"cyclesRemaining":3}])"));
    ASSERT_EQ(repeating->repeatingGroups().size(), 1u);
    EXPECT_EQ(repeating->repeatingGroups().front()->id.ToString(), "good");
}

TEST_F(RepeatingAwardablesTest, AFailingListenerCostsTheLaterGroupsNothing)
{
    repeating->Evaluate(At(0));
    for (const char* id : {"starter", "sword", "video"})
        ASSERT_TRUE(repeating->RegisterRepeatingAwardableGroup(
            Group(std::string("fromPurchasable?immediate=false&cycleDuration=10&cycles=5&id=") + id)));
    onPayout = [](RepeatingAwardableGroup& group) {
        if (group.id == HashedString("starter"))
            throw Base::InvalidStateError("the listener failed");
    };
    // The error reaches the caller after the walk has finished: the later groups are paid, and
    // starter's own cycle is spent too, 5 to 4, although its listener failed.
    EXPECT_THROW(repeating->Evaluate(At(10)), Base::InvalidStateError);
    EXPECT_EQ(payouts, (std::vector<std::string>{"starter x1", "sword x1", "video x1"}));
    for (const auto& group : repeating->repeatingGroups())
        EXPECT_EQ(group->cyclesRemaining, 4) << group->id.ToString();
}

TEST_F(RepeatingAwardablesTest, GroupsRegisteredByAListenerRunInTheSameWalk)
{
    repeating->Evaluate(At(0));
    ASSERT_TRUE(repeating->RegisterRepeatingAwardableGroup(
        Group("fromPurchasable?id=starter&immediate=false&cycleDuration=10&cycles=1")));
    // The new group joins the walk under way and is charged the same 10 s: 10 / 5 gives two cycles
    // and leaves one of three. starter has used its last cycle and is removed.
    onPayout = [&](RepeatingAwardableGroup& group) {
        if (group.id == HashedString("starter"))
            repeating->RegisterRepeatingAwardableGroup(
                Group("fromPurchasable?id=sword&immediate=false&cycleDuration=5&cycles=3&maxCycles=0"));
    };
    repeating->Evaluate(At(10));
    EXPECT_EQ(payouts, (std::vector<std::string>{"starter x1", "sword x2"}));
    ASSERT_EQ(repeating->repeatingGroups().size(), 1u);
    EXPECT_EQ(Base::WriteJson(repeating->GroupsToJson()),
              R"([{"id":"sword","items":[{"kind":"sword","quantity":1.0,"isHidden":false}],"cycleDuration":5.0,)"
              R"("cycleElapsed":0.0,"cyclesRemaining":1,"exceededCyclesAreLost":true,"maxCyclesDuringPayout":0}])");
}

TEST_F(RepeatingAwardablesTest, ASaveMadeByAPayoutListenerHoldsTheTimeOfTheGroupsNotYetPaid)
{
    repeating->Evaluate(At(0));
    for (const char* id : {"starter", "sword", "video"})
        ASSERT_TRUE(repeating->RegisterRepeatingAwardableGroup(
            Group(std::string("fromPurchasable?immediate=false&cycleDuration=10&cycles=5&id=") + id)));
    // The game grants each payout and saves at once; what it has granted then goes into the save with the groups.
    PersistentData saved;
    std::vector<std::string> granted;
    onPayout = [&](RepeatingAwardableGroup& group) {
        // Saving on the first payout alone keeps later ones from overwriting the save; at that
        // moment sword and video are still owed theirs.
        if (group.id != HashedString("starter"))
            return;
        repeating->SaveData(saved);
        granted = payouts;
    };
    repeating->Evaluate(At(10));
    ASSERT_EQ(payouts.size(), 3u);

    // The game ends before its next save: the next run starts from that save and pays what it did not hold.
    onPayout = nullptr;
    payouts = granted;
    repeating->LoadData(saved);
    // Just half a second after the evaluation that made the save. starter's cycle is already
    // booked there, so it does not pay again; sword and video pay because the save still counts
    // the 10 s they were owed. With the new time alone they would be 0.5 s into a cycle.
    repeating->Evaluate(At(10.5));
    EXPECT_EQ(payouts, (std::vector<std::string>{"starter x1", "sword x1", "video x1"}));
    for (const auto& group : repeating->repeatingGroups())
        EXPECT_EQ(group->cyclesRemaining, 4) << group->id.ToString();
}

} // namespace
