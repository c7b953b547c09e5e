/*
 * Drives number conditions, their groups and the dynamic numbers behind them through purchases,
 * bus messages and content unlocks, then checks the values and change signals that result. The
 * fixture builds a condition from a model of two typed operands and a comparison, and counts its
 * signals by address. Tests that need the purchase system call StartEconomy first, while others
 * dispatch straight on the static Messenger. Because numbers register on that bus, observer counts
 * show whether they have left it again.
 */
#include "vantor/economy/NumberConditions.h"

#include "base/Json.h"
#include "vantor/economy/EconomyFixture.h"
#include "vantor/unlocks/LockedContentSystem.h"

#include <cmath>

namespace
{

using namespace Vantor;

// Takes the comparison between the two operands so that a call reads like the expression, although
// the model stores it last.
NumberConditionModel Model(const char* lhsType, const char* lhsArguments, MathComparisonOperator comparison,
                           const char* rhsType, const char* rhsArguments)
{
    return {lhsType, lhsArguments, rhsType, rhsArguments, comparison};
}

class NumberConditionsTest : public EconomyTesting::EconomyFixture
{
protected:
    // Counts are keyed by the ICondition address, which is the same address the signal passes to
    // the handler, so a test can look up its own condition with get().
    std::shared_ptr<NumberCondition> Condition(const NumberConditionModel& model)
    {
        auto condition = std::make_shared<NumberCondition>(model);
        changes[condition.get()] = 0;
        connections.push_back(
            condition->onSatisfactionChanged().Connect([this](ICondition& changed) { ++changes[&changed]; }));
        return condition;
    }

    std::map<const ICondition*, int> changes;
    // Declared after the map, so on destruction the connections go first and the counters their
    // handlers write to go last.
    std::vector<Base::Connection> connections;
};

TEST_F(NumberConditionsTest, APurchaseCountReachesItsTarget)
{
    StartEconomy();
    const auto owned =
        Condition(Model("ItemsOwned", "starter", MathComparisonOperator::greaterThanEquals, "Constant", "1"));
    // The starter purchasable carries this tag twice, so its first purchase moves the number from
    // 0 to 2 and its second to 4. Equality with 2 therefore holds once and then fails.
    const auto tagged = Condition(Model("TagsOwned", "pack", MathComparisonOperator::equals, "Constant", "2"));
    EXPECT_FALSE(owned->isSatisfied());
    // The sword costs 10 coins, so the purchase goes through and the unchanged count below is not
    // merely the result of a refused purchase.
    wallet->Set("coins", 10);
    system->StartPurchase(Request("sword"));
    EXPECT_EQ(changes[owned.get()], 0) << "another purchasable changes nothing";
    system->StartPurchase(Request("starter"));
    EXPECT_TRUE(owned->isSatisfied());
    EXPECT_TRUE(tagged->isSatisfied());
    EXPECT_EQ(changes[owned.get()], 1);
    // The owned count goes from 1 to 2, which still satisfies "at least 1". The signal reports a
    // change of satisfaction, not of the number, so it stays silent.
    system->StartPurchase(Request("starter"));
    EXPECT_EQ(changes[owned.get()], 1);
    EXPECT_FALSE(tagged->isSatisfied());
}

TEST_F(NumberConditionsTest, AConditionWhoseComparisonIsUnknownLeavesNoNumberOnTheMessageBus)
{
    // Both operands listen to the same message, so if either stayed registered after the
    // constructor throws, the count would be higher than this one.
    const auto before = Messenger::ObserverCount(HashedString("levelUp"));
    EXPECT_THROW(
        NumberCondition(Model("Message", "levelUp", static_cast<MathComparisonOperator>(99), "Message", "levelUp")),
        Base::NotSupportedError);
    EXPECT_EQ(Messenger::ObserverCount(HashedString("levelUp")), before);
}

TEST_F(NumberConditionsTest, GroupsCombineTheirMembersAndPropagateChanges)
{
    const auto message =
        Condition(Model("Message", "levelUp", MathComparisonOperator::greaterThanEquals, "Constant", "2"));
    const auto constant = Condition(Model("Constant", "1", MathComparisonOperator::equals, "Constant", "1"));
    // No operation is given, and the group is unsatisfied although the constant member holds, so
    // the default is that all members must hold.
    auto inner = std::make_shared<ConditionGroup>(std::vector<std::shared_ptr<ICondition>>{message, constant});
    // The null member is tolerated and adds nothing, so the outer group follows the inner one
    // alone.
    auto outer = std::make_shared<ConditionGroup>(std::vector<std::shared_ptr<ICondition>>{inner, nullptr},
                                                  ConditionGroup::Operation::or_);
    int outerChanges = 0;
    auto connection = outer->onSatisfactionChanged().Connect([&](ICondition&) { ++outerChanges; });
    EXPECT_FALSE(outer->isSatisfied());
    // The first message gives 1 >= 2, which is false, and the second gives 2 >= 2. Satisfaction
    // flips once and travels through both groups, hence a single outer change.
    Messenger::Dispatch("levelUp");
    Messenger::Dispatch("levelUp");
    EXPECT_TRUE(inner->isSatisfied());
    EXPECT_TRUE(outer->isSatisfied());
    EXPECT_EQ(outerChanges, 1);

    // A group without members has to get its result from somewhere: here from the argument, and
    // for a plain and_ group it is true.
    EXPECT_TRUE(ConditionGroup::ConstructEmptyConditionGroup(true)->isSatisfied());
    EXPECT_FALSE(ConditionGroup::ConstructEmptyConditionGroup(false)->isSatisfied());
    EXPECT_TRUE(ConditionGroup({}, ConditionGroup::Operation::and_).isSatisfied());

    // A disposed group leaves its members: it tells nothing more, and its numbers leave the bus.
    outer->Dispose();
    // Disposing twice must be harmless, so the checks below follow the second call.
    outer->Dispose();
    EXPECT_TRUE(outer->conditions().empty());
    // Disposal reaches down through the inner group to the number of the message condition. That
    // condition had counted to 2, yet it reads unsatisfied afterwards, even for a holder of its
    // own pointer such as this test.
    EXPECT_EQ(Messenger::ObserverCount("levelUp"), 0u);
    EXPECT_FALSE(message->isSatisfied());
}

TEST_F(NumberConditionsTest, ComparisonsAreExactAndUnknownKindsStayFalse)
{
    // The two constants are neighbouring doubles, the first being what 0.1 + 0.2 yields. A
    // comparison with a tolerance would call them equal.
    const auto equal =
        Condition(Model("Constant", "0.30000000000000004", MathComparisonOperator::equals, "Constant", "0.3"));
    const auto different =
        Condition(Model("Constant", "0.30000000000000004", MathComparisonOperator::notEquals, "Constant", "0.3"));
    EXPECT_FALSE(equal->isSatisfied());
    EXPECT_TRUE(different->isSatisfied());

    // An unknown kind is logged and does not throw. Reading the missing operand as 0 would give 0
    // < 2 and satisfy the condition, so the false result shows that it is not treated as 0.
    const auto unknown = Condition(Model("Nope", "1", MathComparisonOperator::lessThan, "Constant", "2"));
    EXPECT_FALSE(unknown->isSatisfied());
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "Unknown DynamicNumber type \"Nope\""));
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "[NumberCondition] This number condition was incorrectly"));
    // Bad text for a known kind is handled differently from an unknown kind: the error leaves the
    // constructor.
    EXPECT_THROW(Condition(Model("Constant", "x", MathComparisonOperator::equals, "Constant", "1")), Base::FormatError);

    // A number without its argument reads 0.
    for (const char* kind :
         {"ItemsOwned", "TagsOwned", "Constant", "Message", "MessageWithArguments", "UnlockedContent"})
    {
        const auto number = DynamicNumber::CreateInstance(kind);
        ASSERT_TRUE(number) << kind;
        EXPECT_EQ(number->value(), 0) << kind;
        number->Dispose();
    }
}

TEST_F(NumberConditionsTest, MessagesWithArgumentsCountOnlyMatchingParameters)
{
    // Of the three messages only the first carries tab=gems. The second has another value and the
    // third no parameter at all, so the count ends at 1.
    const auto gems = DynamicNumber::CreateInstance("MessageWithArguments", "shopOpened?tab=gems");
    Messenger::Dispatch("shopOpened?tab=gems");
    Messenger::Dispatch("shopOpened?tab=coins");
    Messenger::Dispatch("shopOpened");
    EXPECT_EQ(gems->value(), 1);

    log.Clear();
    // An argument without a parameter part is reported as an error, yet the number still works and
    // counts the message whatever its parameters are.
    const auto every = DynamicNumber::CreateInstance("MessageWithArguments", "shopOpened");
    EXPECT_EQ(log.Lines(Runtime::LogType::Error),
              std::vector<std::string>{"[MessageWithArguments] Could not parse the argument [shopOpened]. Please make "
                                       "sure it is in the format [ARG_KEY=ARG_VALUE]"});
    Messenger::Dispatch("shopOpened?tab=coins");
    EXPECT_EQ(every->value(), 1);

    // The name ends at the last question mark, so this argument means message "a?b" with c equal
    // to 1.
    const auto nested = DynamicNumber::CreateInstance("MessageWithArguments", "a?b?c=1");
    Messenger::DispatchWithNamedParameters("a?b", {Base::Value("c"), Base::Value("1")});
    EXPECT_EQ(nested->value(), 1);
    EXPECT_EQ(MessageWithArgumentsNumber::ParseMessageName("test?message?hi?key=id"), "test?message?hi");
}

TEST_F(NumberConditionsTest, SavedCountsComeBackIntoAFreshLazyGroup)
{
    // The group is built from ConditionInits when Conditions() is called. After Dispose the next
    // call builds a new one with its counts at zero.
    LazyNumberConditionGroup lazy;
    lazy.ConditionInits = {Model("Message", "win", MathComparisonOperator::greaterThanEquals, "Constant", "3"),
                           Model("Constant", "1", MathComparisonOperator::equals, "Message", "lose")};
    // Created while the counts are zero, yet its JSON further down shows later counts, so the save
    // data follows the live numbers.
    const auto saved = NumberConditionGroupSaveData::CreateForConditionGroup(*lazy.Conditions());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->IsZeroOrEmpty());
    Messenger::Dispatch("win");
    Messenger::Dispatch("win");
    Messenger::Dispatch("lose");
    // Positions match the order of the conditions. In rhs the constant 3 is written as 0.0 so that
    // the "lose" count keeps index 1, while the trailing constant in lhs is left out.
    EXPECT_EQ(Base::WriteJson(saved->ToJson()), R"({"lhs":[2.0],"rhs":[0.0,1.0]})");

    // Has to be taken before Dispose, while the numbers still hold their counts.
    const auto json = saved->ToJson();
    lazy.Dispose();
    const auto& fresh = lazy.Conditions();
    EXPECT_EQ(dynamic_cast<NumberCondition&>(*fresh->conditions()[0]).lhs()->value(), 0);
    NumberConditionGroupSaveData::FromJson(json).Apply(*fresh);
    // The restored 2 plus this message gives 3 >= 3, and the restored "lose" count gives 1 == 1,
    // so both conditions hold.
    Messenger::Dispatch("win");
    EXPECT_TRUE(fresh->isSatisfied());
    // A group made of constants alone has nothing to save, so no save data is created.
    EXPECT_FALSE(NumberConditionGroupSaveData::CreateForConditionGroup(ConditionGroup(
        {std::make_shared<NumberCondition>(Model("Constant", "1", MathComparisonOperator::equals, "Constant", "1"))})));
}

TEST_F(NumberConditionsTest, UnlockedContentFollowsTheUnlocks)
{
    Start();
    const auto unlocks = Add<LockedContentSystem>();
    Frames(1);
    const auto number = DynamicNumber::CreateInstance("UnlockedContent", "levels/2");
    unlocks->UnlockContent("levels/*");
    EXPECT_EQ(number->value(), 1);
    unlocks->TemporarilyLockContent("*");
    EXPECT_EQ(number->value(), 0);

    // The unlock names its content as a hashed name; the condition's argument is a text of the same hash.
    const auto changed = DynamicNumber::CreateInstance("MessageWithArguments", "contentStateChanged?contentID=a/b");
    const auto other = DynamicNumber::CreateInstance("MessageWithArguments", "contentStateChanged?contentID=a/c");
    unlocks->UnlockContent("a/b");
    EXPECT_EQ(changed->value(), 1);
    EXPECT_EQ(other->value(), 0);
}

TEST_F(NumberConditionsTest, AListenerMayDisposeWhatItListensTo)
{
    // Both conditions must hold, so the group signals only once the second of them handles the
    // message, while the dispatch is still running.
    auto group = std::make_shared<ConditionGroup>(std::vector<std::shared_ptr<ICondition>>{
        std::make_shared<NumberCondition>(
            Model("Message", "tick", MathComparisonOperator::greaterThan, "Constant", "0")),
        std::make_shared<NumberCondition>(
            Model("Message", "tick", MathComparisonOperator::greaterThan, "Constant", "0"))});
    auto connection = group->onSatisfactionChanged().Connect([&](ICondition&) {
        group->Dispose();
        // Drops the test's own reference in the middle of the group's signal, so the code still on
        // the call stack must not rely on this pointer to keep the group alive.
        group.reset();
    });
    Messenger::Dispatch("tick");
    EXPECT_FALSE(group);
    // A number left on the bus by the disposed group would be reached here after its owner has
    // gone.
    Messenger::Dispatch("tick");
}

} // namespace
