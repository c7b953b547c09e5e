/*
 * Checks how AnalyticsService delivers events to its consumers, and how its history,
 * preprocessors, common properties and resets behave. An event is stored first; then, for each
 * consumer, the common properties are set over a copy of the caller's body, the preprocessors of
 * custom events may change or veto it, and the consumer is called. A consumer registered later is
 * first given the stored events. Recorder and its narrower relatives keep what they hear as text.
 * The service is static and the tests use no fixture to reset it, so they count on its initial
 * state.
 */
#include "vantor/analytics/AnalyticsService.h"

#include "vantor/VantorTesting.h"
#include "vantor/core/AnalyticsLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace
{

using Vantor::AnalyticsService;
using Vantor::EventProperties;

/// "name a=1 b=x", one line an event heard.
std::string Line(const std::string& name, const EventProperties& properties)
{
    // Follows the order of the dictionary, so comparing lines also checks the order in which
    // properties were set.
    std::string line = name;
    for (const auto& [key, value] : properties)
        line += " " + key + "=" + value.ToString();
    return line;
}

class Recorder : public Base::Object, public Vantor::ICustomEventConsumer, public Vantor::IRevenueEventConsumer
{
public:
    void LogCustomEvent(const std::string& eventName, const EventProperties& eventProperties) override
    {
        // Recorded before onEvent runs, so an event logged from inside onEvent stands after the
        // one that caused it.
        heard.push_back(Line(eventName, eventProperties));
        if (onEvent)
            onEvent(eventName);
    }
    void LogRevenueEvent(const Vantor::RevenueEvent& revenueEvent, const EventProperties& eventProperties) override
    {
        heard.push_back(Line("revenue:" + revenueEvent.purchaseItemID.ToString(), eventProperties));
        if (onEvent)
            onEvent("revenue:" + revenueEvent.purchaseItemID.ToString());
    }

    std::vector<std::string> heard;
    std::function<void(const std::string&)> onEvent;
};

// Implements one interface only, and throws on "bad" before recording it, so a failed delivery
// leaves no trace in heard.
class CustomOnly : public Base::Object, public Vantor::ICustomEventConsumer
{
public:
    void LogCustomEvent(const std::string& name, const EventProperties&) override
    {
        if (name == "bad")
            throw std::runtime_error("refused");
        heard.push_back(name);
    }
    std::vector<std::string> heard;
};

class RevenueOnly : public Base::Object, public Vantor::IRevenueEventConsumer
{
public:
    void LogRevenueEvent(const Vantor::RevenueEvent&, const EventProperties&) override {}
};

// Shared, because the service keeps the body it is given in its record. A key given twice keeps
// its last value.
std::shared_ptr<EventProperties> Body(std::initializer_list<std::pair<std::string, Base::Value>> pairs)
{
    auto body = std::make_shared<EventProperties>();
    for (const auto& [key, value] : pairs)
        body->insert_or_assign(key, value);
    return body;
}

std::shared_ptr<Vantor::RevenueEvent> Revenue(const char* item)
{
    auto revenue = std::make_shared<Vantor::RevenueEvent>();
    revenue->purchaseItemID = item;
    return revenue;
}

} // namespace

TEST(Analytics, CommonPropertiesAreSetOverTheCallersInEveryConsumersOwnDictionary)
{
    int asked = 0;
    const auto first = AnalyticsService::onGetCommonEventProperties().Connect([&](auto& pairs) {
        ++asked;
        pairs.emplace_back("platform", "Android");
        pairs.emplace_back("level", 1);
    });
    const auto second =
        AnalyticsService::onGetCommonEventProperties().Connect([](auto& pairs) { pairs.emplace_back("level", 2); });
    // Runs after the common properties are in place, which is why client_event_name ends each line
    // expected below.
    const auto amend =
        AnalyticsService::AddCustomEventPreprocessor([](auto*, const std::string& name, auto& properties) {
            properties.insert_or_assign("client_event_name", name);
            return true;
        });
    auto one = std::make_shared<Recorder>();
    auto two = std::make_shared<Recorder>();
    AnalyticsService::RegisterConsumer(*one);
    AnalyticsService::RegisterConsumer(*two);

    // The caller's level, 9, collides with both handlers, which add 1 and then 2. The last one set
    // wins, so consumers hear 2.
    const auto body = Body({{"level", 9}, {"score", 1.5f}});
    AnalyticsService::LogCustomEvent("levelUp", body);
    AnalyticsService::LogCustomEvent("nothing", nullptr);

    // A key that is set again keeps its place: level came first in the caller's body and stays
    // first with its new value. The event without a body starts empty, so there platform, added
    // first, leads.
    const std::vector<std::string> expected{"levelUp level=2 score=1.5 platform=Android client_event_name=levelUp",
                                            "nothing platform=Android level=2 client_event_name=nothing"};
    EXPECT_EQ(one->heard, expected);
    EXPECT_EQ(two->heard, expected);
    // Two events to two consumers make four deliveries.
    EXPECT_EQ(asked, 4) << "asked anew for every delivery";
    EXPECT_EQ(body->at("level"), Base::Value(9)) << "the caller's dictionary is left alone";

    const auto& record = dynamic_cast<Vantor::CustomEventRecord&>(*AnalyticsService::eventRecords().front());
    EXPECT_EQ(record.originalEventBody, body) << "held, not copied";
    ASSERT_EQ(record.consumerRecords.size(), 2u);
    EXPECT_EQ(record.consumerRecords[0].consumer, "Recorder");
    // Each consumer has a dictionary of its own, so a change made for one cannot show up in the
    // other's.
    EXPECT_NE(record.consumerRecords[0].eventBody, record.consumerRecords[1].eventBody);
    EXPECT_EQ(record.consumerRecords[1].eventBody->at("level").As<int>(), 2);
}

TEST(Analytics, APreprocessorOrAConsumerThatFailsCostsOnlyThatDelivery)
{
    auto vetoed = std::make_shared<CustomOnly>();
    auto kept = std::make_shared<Recorder>();
    const auto veto = AnalyticsService::AddCustomEventPreprocessor(
        [&](Vantor::ICustomEventConsumer* consumer, const std::string& name, auto&) {
            if (name == "boom")
                throw std::runtime_error("preprocessor");
            // A veto is given per consumer: false drops the event for this one, and the next is
            // still asked about.
            return consumer != vetoed.get();
        });
    AnalyticsService::RegisterConsumer(*vetoed);
    AnalyticsService::RegisterConsumer(*kept);
    VantorTesting::LogCapture log;

    AnalyticsService::LogCustomEvent("a", nullptr);
    AnalyticsService::LogCustomEvent("boom", nullptr);
    AnalyticsService::LogRevenueEvent(Revenue("gems"), nullptr);
    // For "a" the veto stops the first consumer only. For "boom" the preprocessor throws before
    // either is reached. The revenue event skips preprocessors, and the first consumer does not
    // take revenue, so only the second hears it.
    EXPECT_TRUE(vetoed->heard.empty());
    EXPECT_EQ(kept->heard, (std::vector<std::string>{"a", "revenue:gems"})) << "preprocessors never see revenue";
    // Both errors come from "boom", one for each of the two consumers. A veto is no failure and
    // logs nothing.
    EXPECT_EQ(log.Lines(Runtime::LogType::Error).size(), 2u);
    // The oldest record is "a", which reached one of the two consumers.
    const auto& record = dynamic_cast<Vantor::CustomEventRecord&>(*AnalyticsService::eventRecords().front());
    EXPECT_EQ(record.consumerRecords.size(), 1u) << "no record of a vetoed delivery";

    auto failing = std::make_shared<CustomOnly>();
    // Drops the consumers and the history as well, so both are registered anew and the count of
    // records at the end starts from zero.
    AnalyticsService::ResetService(true, true);
    // Registered ahead of the other one, so its exception comes first and would cut off the rest
    // if it were not caught for each consumer.
    AnalyticsService::RegisterConsumer(*failing);
    AnalyticsService::RegisterConsumer(*kept);
    AnalyticsService::LogCustomEvent("bad", nullptr);
    EXPECT_EQ(kept->heard.back(), "bad") << "the next consumer is still served";

    // Common properties are gathered outside that protection: unlike a throwing preprocessor or
    // consumer, a throwing handler here ends the call with its exception.
    const auto broken = AnalyticsService::onGetCommonEventProperties().Connect(
        [](auto&) -> void { throw std::runtime_error("provider"); });
    EXPECT_THROW(AnalyticsService::LogCustomEvent("lost", nullptr), std::runtime_error)
        << "a provider's failure reaches the producer";
    // The two are "bad" and "lost"; the second was stored although nobody heard it.
    EXPECT_EQ(AnalyticsService::eventRecords().size(), 2u) << "stored before the delivery";
}

TEST(Analytics, ALateConsumerHearsTheLastHundredEventsFirst)
{
    // With the revenue event 151 events are logged and 100 are kept, so the oldest 51, e0 to e50,
    // fall out. What remains is e51 to e149, which is 99 events, and "gems".
    for (int i = 0; i < 150; ++i)
        AnalyticsService::LogCustomEvent("e" + std::to_string(i), Body({{"i", i}}));
    AnalyticsService::LogRevenueEvent(Revenue("gems"), nullptr);
    // Connected after the events were logged, so late=True in a replayed line shows that the
    // properties are gathered at delivery and not stored with the event.
    const auto common =
        AnalyticsService::onGetCommonEventProperties().Connect([](auto& pairs) { pairs.emplace_back("late", true); });
    ASSERT_EQ(AnalyticsService::eventRecords().size(), 100u);

    auto late = std::make_shared<Recorder>();
    // Logging while the history is replayed changes the history under the replay.
    late->onEvent = [](const std::string& name) {
        if (name == "e60")
            AnalyticsService::LogCustomEvent("echo", nullptr);
    };
    AnalyticsService::RegisterConsumer(*late);
    AnalyticsService::LogCustomEvent("new", nullptr);

    ASSERT_GE(late->heard.size(), 3u);
    EXPECT_EQ(late->heard.front(), "e51 i=51 late=True") << "the common properties as they stand at registration";
    // The replay starts at e51, so index 9 is e60, the event that sets off the echo.
    EXPECT_EQ(late->heard[9], "e60 i=60 late=True");
    EXPECT_EQ(late->heard[10], "echo late=True") << "heard at once, as a registered consumer";
    EXPECT_EQ(late->heard[11], "e61 i=61 late=True") << "the replay goes on where it was";
    EXPECT_EQ(late->heard[late->heard.size() - 2], "revenue:gems late=True");
    EXPECT_EQ(late->heard.back(), "new late=True");
    // The 99 custom events, "gems", the echo and "new". The echo entered the history during the
    // replay and still counts once: the replay covers only what was stored when it began.
    EXPECT_EQ(late->heard.size(), 99u + 1u + 1u + 1u);

    AnalyticsService::RegisterConsumer(*late);
    // Taken after the registration, so lines that a replay adds are not counted.
    const auto before = late->heard.size();
    AnalyticsService::LogCustomEvent("twice", nullptr);
    EXPECT_EQ(late->heard.size(), before + 2) << "a second registration hears every event again";
    EXPECT_TRUE(AnalyticsService::RemoveConsumer(*late));
    AnalyticsService::LogCustomEvent("once", nullptr);
    // One removal undoes one of the two registrations: the event is heard, and the line before it
    // is a different one.
    EXPECT_EQ(late->heard.back(), "once late=True");
    EXPECT_NE(late->heard[late->heard.size() - 2], "once late=True");
}

TEST(Analytics, ARecordThatLeavesTheHistoryWhileItIsDeliveredStillReachesEveryConsumerWhole)
{
    // With room for a single record, any event logged during a delivery displaces the one being
    // delivered.
    AnalyticsService::maximumEventRecords = 1;
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    // The first consumer's own event pushes the one it hears out of the history before the second hears it.
    first->onEvent = [](const std::string& name) {
        if (name != "echo")
            AnalyticsService::LogCustomEvent("echo", nullptr);
    };
    AnalyticsService::RegisterConsumer(*first);
    AnalyticsService::RegisterConsumer(*second);

    AnalyticsService::LogCustomEvent("levelUp", Body({{"level", 3}}));
    AnalyticsService::LogRevenueEvent(Revenue("gems"), Body({{"price", 2}}));
    // The second consumer hears the echo first, because the first consumer logs it from within its
    // own delivery and it goes out to both at once. Only then does the outer delivery reach the
    // second consumer, with its properties intact.
    EXPECT_EQ(second->heard, (std::vector<std::string>{"echo", "levelUp level=3", "echo", "revenue:gems price=2"}));

    // A late consumer whose own events push the rest of the history out while it is replayed still hears all of it.
    AnalyticsService::maximumEventRecords = 2;
    // Also removes the first consumer, whose echoes would otherwise fill the two places of the
    // history.
    AnalyticsService::ResetService(true, true);
    AnalyticsService::LogCustomEvent("a", Body({{"n", 1}}));
    AnalyticsService::LogRevenueEvent(Revenue("gems"), Body({{"n", 2}}));
    auto late = std::make_shared<Recorder>();
    late->onEvent = [](const std::string& name) {
        if (name == "a")
        {
            // With two places, "x" pushes out "a" and "y" pushes out "gems", which has not been
            // replayed yet.
            AnalyticsService::LogCustomEvent("x", nullptr);
            AnalyticsService::LogCustomEvent("y", nullptr);
        }
    };
    AnalyticsService::RegisterConsumer(*late);
    // The new events are heard at once, in the middle of the replay, and "gems" follows although
    // it has left the history.
    EXPECT_EQ(late->heard, (std::vector<std::string>{"a n=1", "x", "y", "revenue:gems n=2"}));
}

TEST(Analytics, WithoutAHistoryNothingIsStoredOrReplayed)
{
    // No history does not mean no delivery: the consumer already registered still hears "a", and
    // only one that comes later has nothing to catch up on.
    AnalyticsService::maximumEventRecords = 0;
    auto first = std::make_shared<Recorder>();
    AnalyticsService::RegisterConsumer(*first);
    AnalyticsService::LogCustomEvent("a", nullptr);
    auto second = std::make_shared<Recorder>();
    AnalyticsService::RegisterConsumer(*second);
    EXPECT_EQ(first->heard, std::vector<std::string>{"a"});
    EXPECT_TRUE(second->heard.empty());
    EXPECT_TRUE(AnalyticsService::eventRecords().empty());

    AnalyticsService::maximumEventRecords = 100;
    // Here "b" may be stored, but the switch keeps it from being replayed to the third consumer.
    AnalyticsService::sendPreviousEventsOnNewConsumer = false;
    AnalyticsService::LogCustomEvent("b", nullptr);
    auto third = std::make_shared<Recorder>();
    AnalyticsService::RegisterConsumer(*third);
    EXPECT_TRUE(third->heard.empty());
}

TEST(Analytics, RemovalAndResetKeepWhatTheyShould)
{
    auto custom = std::make_shared<CustomOnly>();
    auto revenue = std::make_shared<RevenueOnly>();
    struct Plain : Base::Object
    {};
    auto plain = std::make_shared<Plain>();
    AnalyticsService::RegisterConsumer(*plain);
    EXPECT_TRUE(AnalyticsService::customEventConsumers().empty()) << "an object of neither interface is no consumer";
    // False, as it was never registered; true is for a consumer that was found and removed.
    EXPECT_FALSE(AnalyticsService::RemoveConsumer(*custom));
    AnalyticsService::RegisterConsumer(*revenue);
    EXPECT_TRUE(AnalyticsService::RemoveConsumer(*revenue));

    AnalyticsService::RegisterConsumer(*custom);
    const auto common =
        AnalyticsService::onGetCommonEventProperties().Connect([](auto& pairs) { pairs.emplace_back("c", 1); });
    bool preprocessed = false;
    const auto preprocessor = AnalyticsService::AddCustomEventPreprocessor([&](auto*, auto&, auto&) {
        preprocessed = true;
        return true;
    });
    AnalyticsService::LogCustomEvent("before", nullptr);
    // With false as the first argument the consumers stay registered, as "after" shows, while the
    // history, the common properties and the preprocessors go.
    AnalyticsService::ResetService(false, true);
    EXPECT_TRUE(AnalyticsService::eventRecords().empty());
    EXPECT_TRUE(AnalyticsService::GetAllCommonEventProperties().empty());
    // Cleared again, because "before" went through the preprocessor and had already set it.
    preprocessed = false;
    AnalyticsService::LogCustomEvent("after", nullptr);
    EXPECT_EQ(custom->heard, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(preprocessed);

    {
        // A consumer that goes from memory without signing off is passed over.
        auto gone = std::make_shared<CustomOnly>();
        AnalyticsService::RegisterConsumer(*gone);
    }
    AnalyticsService::LogCustomEvent("later", nullptr);
    EXPECT_EQ(custom->heard.back(), "later");
}

TEST(Analytics, TheCoreReachesTheServiceThroughItsLink)
{
    // Before the types are registered the link has an answer of its own, true. After that it
    // follows the service's flag, so the order of these lines matters.
    EXPECT_TRUE(Vantor::AnalyticsLink::CanRequestAdvertisingIdentifier());
    VantorTesting::RegisterTypes();
    AnalyticsService::canRequestAdvertisingIdentifier = false;
    EXPECT_FALSE(Vantor::AnalyticsLink::CanRequestAdvertisingIdentifier());
}
