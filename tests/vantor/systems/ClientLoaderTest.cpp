/*
 * Covers three ways a ClientLoader gets its client: making it with a configuration, finding a
 * component in the scene and handing it the configuration, and making one that needs no
 * configuration. The fixture sets up a world with a SystemLoader, and frames of 0.25 s take each
 * loader through its statuses. Services are looked up in the process-wide default provider, so a
 * test adds the wallet there and the fixture resets the provider afterwards.
 */
#include "vantor/systems/ClientLoader.h"

#include "vantor/VantorTesting.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/SystemLoader.h"

#include <gtest/gtest.h>

using Vantor::ServiceProvider;
using Vantor::SystemStatus;

namespace
{

class IWallet
{
public:
    virtual ~IWallet() = default;
    virtual int Coins() const = 0;
};

class Wallet : public Base::Object, public IWallet
{
public:
    int Coins() const override { return 40; }
};

struct AwardConfiguration
{
    std::shared_ptr<IWallet> wallet;
    int bonus = 0;
    // Names the members to be filled from services. The bonus is not among them and has to come
    // from PopulateConfigurationObject.
    static constexpr auto serviceFields = std::tuple{&AwardConfiguration::wallet};
};

// Made with its configuration.
class Awards
{
public:
    explicit Awards(std::shared_ptr<AwardConfiguration> configuration) : configuration(std::move(configuration)) {}
    std::shared_ptr<AwardConfiguration> configuration;
};

class AwardLoader : public Vantor::ClientLoader<Awards, AwardConfiguration>
{
protected:
    // Without this override the bonus would stay 0, as no service supplies it.
    void PopulateConfigurationObject(AwardConfiguration& configuration) override { configuration.bonus = 2; }
};

// A client that is a scene component of its own.
class Board : public Runtime::Component, public Vantor::IMonoClient<AwardConfiguration>
{
public:
    void SetConfiguration(std::shared_ptr<AwardConfiguration> configuration) override
    {
        received = std::move(configuration);
    }
    // Null until a loader has called SetConfiguration, which is how the test sees that the
    // hand-over took place.
    std::shared_ptr<AwardConfiguration> received;
};

class BoardLoader : public Vantor::ClientLoader<Board, AwardConfiguration>
{};

struct Counter
{
    int value = 7;
};

class CounterLoader : public Vantor::ClientLoader<Counter>
{};

struct ClientLoaders : testing::Test
{
    static void SetUpTestSuite()
    {
        VantorTesting::RegisterTypes();
        // The registry is shared by the process and outlives the suite, so the interface is
        // registered only if it is not there yet.
        if (!Runtime::TypeRegistry::Instance().Find<IWallet>())
            Runtime::TypeRegistry::Instance().Register<IWallet>("Test");
    }
    // Observers and the default provider outlive the world; left in place, a wallet added by one
    // test would already satisfy the next.
    ~ClientLoaders() override
    {
        world.Shutdown();
        Vantor::Messenger::RemoveAllObservers();
        ServiceProvider::ResetDefaultProvider();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            VantorTesting::Frame(world, 0.25);
    }

    VantorTesting::LogCapture log;
    Runtime::World world;
    // Has to stay below `world`: members are initialised in the order of declaration, and this one
    // is created in that world.
    std::shared_ptr<Vantor::SystemLoader> loader = world.CreateObject("loader")->AddComponent<Vantor::SystemLoader>();
};

} // namespace

TEST_F(ClientLoaders, MakesTheClientOnceTheConfigurationsServicesExist)
{
    auto awards = world.CreateObject("awards")->AddComponent<AwardLoader>();
    // One second is past the loader's start delay, so what holds the system back is the missing
    // wallet and not the delay.
    Frames(4);
    EXPECT_EQ(awards->systemStatus(), SystemStatus::waitingForDependencies);
    EXPECT_EQ(awards->Client, nullptr);

    ServiceProvider::DefaultProvider()->AddService<IWallet>(std::make_shared<Wallet>());
    // The status changes inside AddService, with no frame in between. Making the client still
    // takes a step of the loader, hence the frame that follows.
    EXPECT_EQ(awards->systemStatus(), SystemStatus::waitingToInitialize);
    Frames(1);
    ASSERT_EQ(awards->systemStatus(), SystemStatus::ready);
    ASSERT_NE(awards->Client, nullptr);
    EXPECT_EQ(awards->Client->configuration->wallet->Coins(), 40);
    EXPECT_EQ(awards->Client->configuration->bonus, 2);
}

TEST_F(ClientLoaders, HandsTheConfigurationToAClientInTheScene)
{
    ServiceProvider::DefaultProvider()->AddService<IWallet>(std::make_shared<Wallet>());
    auto board = world.CreateObject("board")->AddComponent<Board>();
    auto boards = world.CreateObject("boards")->AddComponent<BoardLoader>();
    auto counter = world.CreateObject("counter")->AddComponent<CounterLoader>();
    Frames(4);
    // The client is the very component already in the scene, not a second Board.
    EXPECT_EQ(boards->Client, board);
    ASSERT_NE(board->received, nullptr);
    EXPECT_EQ(board->received->wallet->Coins(), 40);
    // This loader has no configuration type, so its client is simply made with its own initial
    // values.
    ASSERT_NE(counter->Client, nullptr);
    EXPECT_EQ(counter->Client->value, 7);
}

TEST_F(ClientLoaders, AMissingSceneClientFailsTheStart)
{
    ServiceProvider::DefaultProvider()->AddService<IWallet>(std::make_shared<Wallet>());
    auto boards = world.CreateObject("boards")->AddComponent<BoardLoader>();
    Frames(4);
    // The wallet is present, so the dependencies are met and the failure comes from the absent
    // Board alone.
    EXPECT_EQ(boards->systemStatus(), SystemStatus::failed);
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "There is no Board in the scene"));
}
