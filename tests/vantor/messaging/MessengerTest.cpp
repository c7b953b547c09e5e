#include "vantor/messaging/Messenger.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using Vantor::HashedString;
using Vantor::Messenger;
using Vantor::SmartDictionary;

namespace
{

struct Observer : Vantor::IMessageObserver
{};

class MessengerTest : public ::testing::Test
{
protected:
    ~MessengerTest() override { Messenger::RemoveAllObservers(); }

    std::string journal;
    Observer a, b, c;
};

} // namespace

TEST_F(MessengerTest, CallsEachObserversSlotsInOrderWithOneDictionary)
{
    SmartDictionary* seen = nullptr;
    Messenger::RegisterOneTimeObserver("m", a, [&] { journal += "a-once "; });
    Messenger::RegisterObserver("m", a, [&](SmartDictionary& parameters) {
        journal += "a-params ";
        seen = &parameters;
    });
    Messenger::RegisterObserver("m", a, [&] { journal += "a "; });
    Messenger::RegisterObserver("m", b, [&](SmartDictionary& parameters) {
        journal += "b-params ";
        EXPECT_EQ(&parameters, seen);
        EXPECT_EQ(parameters.Count(), 0u);
    });
    Messenger::Dispatch("m");
    EXPECT_EQ(journal, "a a-params a-once b-params ");
    journal.clear();
    Messenger::Dispatch("m");
    EXPECT_EQ(journal, "a a-params b-params ");
}

TEST_F(MessengerTest, ParsesAQueryOnlyWhenNoParametersAreGiven)
{
    Messenger::RegisterObserver("buy", a, [&](SmartDictionary& parameters) {
        journal += "buy:" + parameters.GetValue<std::string>("item") + " ";
    });
    Messenger::RegisterObserver("buy?item=sword", b, [&] { journal += "whole "; });
    Messenger::Dispatch("buy?item=sword");
    Messenger::Dispatch("buy?item=sword", std::make_shared<SmartDictionary>());
    EXPECT_EQ(journal, "buy:sword whole ");
}

TEST_F(MessengerTest, CollidingNamesReachTheSameObservers)
{
    Messenger::RegisterObserver("Aa", a, [&] { journal += "a "; });
    Messenger::Dispatch("B@");
    EXPECT_EQ(journal, "a ");
}

TEST_F(MessengerTest, OneTimeListenersAddedDuringADispatch)
{
    // A's permanent listener adds to B's entry, which this dispatch has not reached: it runs now.
    bool first = true;
    Messenger::RegisterObserver("m", a, [&] {
        journal += "a ";
        if (std::exchange(first, false))
            Messenger::RegisterOneTimeObserver("m", b, [&] { journal += "b-once "; });
    });
    Messenger::RegisterObserver("m", b, [&] { journal += "b "; });
    // A's one-time listener adds another to A's own entry, whose one-time slots are taken: it waits.
    Messenger::RegisterOneTimeObserver("m", a, [&] {
        journal += "a-once ";
        Messenger::RegisterOneTimeObserver("m", a, [&] { journal += "a-again "; });
    });
    Messenger::Dispatch("m");
    EXPECT_EQ(journal, "a a-once b b-once ");
    journal.clear();
    Messenger::Dispatch("m");
    EXPECT_EQ(journal, "a a-again b ");
}

TEST_F(MessengerTest, AOneTimeListenerRegisteredTwiceRunsTwiceOnce)
{
    int calls = 0;
    const Vantor::MessageListener listener = [&] { ++calls; };
    Messenger::RegisterOneTimeObserver("m", a, listener);
    Messenger::RegisterOneTimeObserver("m", a, listener);
    Messenger::Dispatch("m");
    Messenger::Dispatch("m");
    EXPECT_EQ(calls, 2);
}

TEST_F(MessengerTest, ObserversRemovedDuringADispatchStillHearIt)
{
    bool first = true;
    Messenger::RegisterObserver("m", a, [&] {
        journal += "a ";
        if (!std::exchange(first, false))
            return;
        Messenger::RemoveObserver(b);
        Messenger::RegisterObserver("m", c, [&] { journal += "c "; });
    });
    Messenger::RegisterObserver("m", b, [&] { journal += "b "; });
    Messenger::Dispatch("m");
    EXPECT_EQ(journal, "a b ") << "c registered during the dispatch and waits for the next";
    journal.clear();
    Messenger::Dispatch("m");
    EXPECT_EQ(journal, "a c ") << "c took the place that b left";

    journal.clear();
    Messenger::RegisterObserver("n", a, [&] {
        journal += "a ";
        Messenger::RemoveAllObservers();
    });
    Messenger::RegisterObserver("n", b, [&] { journal += "b "; });
    Messenger::Dispatch("n");
    Messenger::Dispatch("n");
    EXPECT_EQ(journal, "a b ");
}

TEST_F(MessengerTest, ANewObserverTakesThePlaceFreedLast)
{
    for (auto* observer : {&a, &b, &c})
        Messenger::RegisterObserver("m", *observer, [&, observer] {
            journal += observer == &a ? "a " : observer == &b ? "b " : "c ";
        });
    Messenger::RemoveObserver(a);
    Messenger::RemoveObserver(c);
    Observer d;
    Messenger::RegisterObserver("m", d, [&] { journal += "d "; });
    Messenger::RegisterObserver("m", a, [&] { journal += "a "; });
    Messenger::Dispatch("m");
    EXPECT_EQ(journal, "a b d ");
    Messenger::RemoveObserver(d);
}

TEST_F(MessengerTest, AListenersErrorEndsTheDispatch)
{
    Messenger::RegisterOneTimeObserver("m", a, [&] { journal += "once "; });
    Messenger::RegisterOneTimeObserver("m", a, [&] { throw std::runtime_error("broken"); });
    Messenger::RegisterObserver("m", b, [&] { journal += "b "; });
    EXPECT_THROW(Messenger::Dispatch("m"), std::runtime_error);
    EXPECT_EQ(journal, "once ");
    journal.clear();
    Messenger::Dispatch("m");
    EXPECT_EQ(journal, "b ") << "the one-time listeners were taken before they ran";
    EXPECT_THROW(Messenger::Dispatch(HashedString()), Base::ArgumentError);
    EXPECT_THROW(Messenger::RegisterObserver("m", a, Vantor::MessageListener()), Base::ArgumentError);
}

TEST_F(MessengerTest, DispatchesNamedParametersInPairs)
{
    Messenger::RegisterObserver("m", a, [&](SmartDictionary& parameters) {
        EXPECT_EQ(parameters.Count(), 1u);
        EXPECT_EQ(parameters.GetValue<int>("a"), 1);
        journal += "a ";
    });
    Messenger::DispatchWithNamedParameters("m", {"a", 1, "b"});
    Messenger::DispatchWithNamedParameters("m?x=1", {"a", 1});
    EXPECT_EQ(journal, "a ") << "with a dictionary the name is not parsed";
    EXPECT_THROW(Messenger::DispatchWithNamedParameters("m", {Base::Value(), 1}), Base::ArgumentError);
}

TEST_F(MessengerTest, ASharedObserverStaysInMemoryUntilItLeaves)
{
    struct Shared : Base::Object, Vantor::IMessageObserver
    {};
    auto shared = std::make_shared<Shared>();
    const std::weak_ptr<Shared> weak = shared;
    int calls = 0;
    Messenger::RegisterObserver("m", a, [&] {
        if (calls == 1)
            Messenger::RemoveObserver(*weak.lock());
    });
    Messenger::RegisterObserver("m", *shared, [&] {
        ++calls;
        EXPECT_FALSE(weak.expired());
    });
    shared.reset();
    Messenger::Dispatch("m");
    EXPECT_EQ(calls, 1) << "it never left, so it still hears";
    ASSERT_FALSE(weak.expired());

    // It leaves while a dispatch of its message runs: that dispatch still reaches it, and then it goes.
    Messenger::Dispatch("m");
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(weak.expired());
    Messenger::Dispatch("m");
    EXPECT_EQ(calls, 2);
}

TEST_F(MessengerTest, TheDebugHistoryRecordsEveryDispatchWhileSwitchedOn)
{
    Messenger::Dispatch("before");
    Messenger::shouldCollectDebugMessages = true;
    Messenger::RegisterObserver("heard", a, [&](SmartDictionary& parameters) { parameters.Set("seen", true); });
    Messenger::Dispatch("unheard?x=1");
    Messenger::Dispatch("heard");
    Messenger::shouldCollectDebugMessages = false;
    Messenger::Dispatch("after");

    const auto& history = Messenger::messageHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].messageNumber, 0);
    EXPECT_EQ(history[0].messageName, "unheard");
    EXPECT_EQ(history[0].parameters->GetValue<std::string>("x"), "1");
    EXPECT_EQ(history[1].messageNumber, 1);
    EXPECT_EQ(history[1].messageName, "heard");
    EXPECT_TRUE(history[1].parameters->GetValue<bool>("seen")) << "the dictionary the listeners had";
    EXPECT_EQ(history[1].sentTime.kind, Base::DateTimeKind::Local);
    EXPECT_EQ(Messenger::nextMessageNumber(), 2);
}
