/*
 * Checks how awards travel from a request to the handler of their kind, how bundles are expanded
 * and like items merged, and how a message reaches the service. The direct tests add handlers to a
 * service of their own and compare the grants as text. The bootstrap test instead registers a
 * handler type, runs a world for some frames and sends messages, so the handler is found without
 * being added by the test.
 */
#include "runtime/types/TypeRegistry.h"
#include "vantor/VantorMoreTypes.h"
#include "vantor/VantorTesting.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/economy/AwardableServiceBootstrap.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/SystemLoader.h"

#include <gtest/gtest.h>

using Vantor::Awardable;
using Vantor::AwardableService;
using Vantor::HashedString;

namespace
{

/// Grants into a log of its own; a bundle kind expands into the items it was given.
class Recorder : public Vantor::BaseAwardableHandler
{
public:
    // The base is initialised before the members, so kind is still intact when it is hashed and is
    // moved into m_name afterwards. The log is held by reference and must outlive the handler.
    Recorder(std::string kind, std::vector<std::string>& log, std::vector<Awardable> contents = {})
        : BaseAwardableHandler(HashedString(kind)), m_name(std::move(kind)), m_log(log), m_contents(std::move(contents))
    {}
    // Writes kind:item:source, for example "gem:gem, x5:shop", with "-" when no source was given.
    void Award(const Awardable& item, const Vantor::AwardContext& context) override
    {
        m_log.push_back(m_name + ":" + item.ToString() + ":" + context.source.value_or("-"));
    }
    bool IsExpandable(const Awardable&) const override { return !m_contents.empty(); }
    std::vector<Awardable> Expand(const Awardable&) override { return m_contents; }
    double GetAmountOwned(const Awardable&) const override { return 0; }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    std::vector<Awardable> m_contents;
};

std::string Texts(const std::vector<Awardable>& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : " | ") + item.ToString() + (item.origin ? " @" + *item.origin : "");
    return text;
}

// The service is declared last and so destroyed first, while the log its handlers refer to still
// exists.
struct Awards : testing::Test
{
    VantorTesting::LogCapture log;
    std::vector<std::string> granted;
    AwardableService service;
};

} // namespace

TEST_F(Awards, TheFirstHandlerOfAKindGrantsAndAnUnknownKindIsLoggedButStillAnnounced)
{
    auto first = std::make_shared<Recorder>("gem", granted);
    service.AddHandler(first);
    // Both handlers write the same text to the same log, so one entry for an award proves that
    // just one of them ran. Once the first is removed, the second takes over the kind.
    service.AddHandler(std::make_shared<Recorder>("gem", granted));
    std::vector<Awardable> announced;
    std::optional<std::string> source;
    const auto connection =
        service.Awarded().Connect([&](const std::vector<Awardable>& items, const auto&, const auto& from, const auto&) {
            announced = items;
            source = from;
        });
    const std::vector<Awardable> items{{"gem", 5}, {"coin", 1}};
    service.Award(items, std::nullopt, "shop", std::nullopt);
    EXPECT_EQ(granted, std::vector<std::string>{"gem:gem, x5:shop"});
    EXPECT_EQ(log.Lines(Runtime::LogType::Error),
              std::vector<std::string>{"Could not find handler for awardable item \"coin, x1\""});
    // The announcement carries the whole request, including the coin that no handler granted.
    EXPECT_EQ(Texts(announced), "gem, x5 | coin, x1");
    EXPECT_EQ(source, "shop");

    service.RemoveHandler(first);
    granted.clear();
    service.Award({{"gem", 1}}, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(granted, std::vector<std::string>{"gem:gem, x1:-"});
}

TEST_F(Awards, BundlesExpandDepthFirstAndUnknownKindsDropOut)
{
    service.AddHandler(std::make_shared<Recorder>("gem", granted));
    service.AddHandler(std::make_shared<Recorder>("coin", granted));
    service.AddHandler(std::make_shared<Recorder>("B", granted, std::vector<Awardable>{{"coin", 10}, {"ghost", 1}}));
    // A opens into gem x5 and B, and B into coin x10 and a ghost without a handler. The nested
    // contents take the place of B, and the ghost is logged and left out.
    service.AddHandler(std::make_shared<Recorder>("A", granted, std::vector<Awardable>{{"gem", 5}, {"B", 1}}));
    EXPECT_EQ(Texts(service.Expand({{"A", 1}})), "gem, x5 | coin, x10");
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "Could not find handler for awardable item \"ghost, x1\""));
}

TEST_F(Awards, CollapseMergesLikeItemsInPlaceWithTheNewestOrigin)
{
    using C = Awardable::Components;
    // 5 + 3 gems become x8 at the position of the first, with the origin "b" of the later one.
    EXPECT_EQ(Texts(service.Collapse({{"gem", 5, "a"}, {"coin", 1}, {"gem", 3, "b"}})), "gem, x8 @b | coin, x1");
    EXPECT_EQ(Texts(service.Collapse({{"gem", 1, std::nullopt, C{"red"}}, {"gem", 1, std::nullopt, C{"blue"}}})),
              "gem, red, x1 | gem, blue, x1");
    // Two unset components count as equal, so 1 + 2 merge into x3.
    EXPECT_EQ(Texts(service.Collapse({{"gem", 1, std::nullopt, C{"red", std::nullopt}},
                                      {"gem", 2, std::nullopt, C{"red", std::nullopt}}})),
              "gem, red, null, x3");
    // An empty component list is not the same as none: both print alike, yet they stay separate.
    EXPECT_EQ(Texts(service.Collapse({{"gem", 1, std::nullopt, C{}}, {"gem", 2}})), "gem, x1 | gem, x2");
}

namespace
{

// The handler type takes no constructor arguments, so its log is reached through this pointer,
// which must be set before anything is granted.
std::vector<std::string>* importedLog = nullptr;

class GemHandler : public Vantor::BaseAwardableHandler
{
public:
    GemHandler() : BaseAwardableHandler("gem") {}
    // The transaction id is noted by its length, 0 when absent, because its text cannot be
    // predicted by the test.
    void Award(const Awardable& item, const Vantor::AwardContext& context) override
    {
        importedLog->push_back(item.ToString() + "|" + context.source.value_or("-") + "|" +
                               std::to_string(context.transactionID.value_or("").size()));
    }
    double GetAmountOwned(const Awardable&) const override { return 0; }
};

} // namespace

TEST(AwardableServiceBootstrap, OffersTheServiceWithTheImportedHandlersAndGrantsByMessage)
{
    VantorTesting::RegisterTypes();
    Vantor::RegisterMoreTypes();
    Runtime::TypeRegistry::Instance().Register<GemHandler, Vantor::BaseAwardableHandler>("Vantor");
    std::vector<std::string> granted;
    importedLog = &granted;
    VantorTesting::LogCapture log;
    Runtime::World world;
    world.CreateObject("loader")->AddComponent<Vantor::SystemLoader>();
    world.CreateObject("awards")->AddComponent<Vantor::AwardableServiceBootstrap>();
    for (int i = 0; i < 4; ++i)
        VantorTesting::Frame(world, 0.25);
    ASSERT_NE(Vantor::ServiceProvider::DefaultProvider()->TryGetService<Vantor::IAwarder>(), nullptr);

    // Both separators split the components and the gap between them is kept: "a,b;;c" gives a, b,
    // an empty one and c. The second message has no kind and grants nothing.
    Vantor::Messenger::Dispatch("giveReward?kind=gem&quantity=5&components=a,b;;c");
    Vantor::Messenger::Dispatch("giveReward?kind=&quantity=5");
    EXPECT_EQ(granted, std::vector<std::string>{"gem, a, b, , c, x5|OnGiveReward|36"});
    world.Shutdown();
}
