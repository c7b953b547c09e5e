/*
 * Checks the base layer that the other systems stand on: singletons, the registries that
 * components enter, service lookup by interface, configurations filled from services, and named
 * locks. Many of these registries are static, while the components live in a world owned by the
 * fixture, so much of the checking is about when a destroyed object leaves a registry.
 * World::Destroy takes effect in two steps: the object counts as destroyed at once, and its
 * destruction hooks run with the next frame. The service tests register small stores under related
 * interfaces and tell them apart by their id.
 */
#include "runtime/ui/RectTransform.h"
#include "vantor/VantorTesting.h"
#include "vantor/advertisement/AdvertisementService.h"
#include "vantor/analytics/AnalyticsService.h"
#include "vantor/core/BehaviourSingleton.h"
#include "vantor/core/OperationLock.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/core/Singleton.h"
#include "vantor/messaging/Messenger.h"

#include <gtest/gtest.h>

using Vantor::ServiceException;
using Vantor::ServiceProvider;

namespace
{

class Keeper : public Vantor::BehaviourSingleton<Keeper>
{};

// Unlike Keeper it needs no scene object: GetOrConstruct makes it on first use and returns the
// same one afterwards, until Dispose takes it out of the registry.
class Manager : public Vantor::Singleton<Manager>
{};

// A component in every registry at once.
class Everywhere : public Vantor::BaseBehaviour,
                   public Vantor::IMessageObserver,
                   public Vantor::IRevenueEventConsumer,
                   public Vantor::ICustomEventConsumer,
                   public Vantor::IRewardedVideoProvider
{
public:
    void LogRevenueEvent(const Vantor::RevenueEvent&, const Vantor::EventProperties&) override {}
    void LogCustomEvent(const std::string&, const Vantor::EventProperties&) override {}
    // Always true, so the availability the advertisement service reports depends on whether this
    // provider is still registered.
    bool isRewardedVideoAvailable() const override { return true; }
    void ShowRewardedVideo(const std::shared_ptr<Vantor::RewardedVideoRequest>&) override {}
};

class IStore
{
public:
    virtual ~IStore() = default;
    virtual int Id() const = 0;
};
// ISaveStore and ICloudStore share the base IStore, so a lookup for IStore can be met by a service
// registered under either of them.
class ISaveStore : public IStore
{};
class ICloudStore : public IStore
{};
// One body for each of the interfaces; `id` lets a test see which of several stores a lookup
// returned.
template <class Interface>
class Store : public Base::Object, public Interface
{
public:
    explicit Store(int id) : id(id) {}
    int Id() const override { return id; }
    int id;
};
using SaveStore = Store<ISaveStore>;
using CloudStore = Store<ICloudStore>;

using PlainStore = Store<IStore>;

struct Configuration
{
    std::shared_ptr<ISaveStore> save;
    std::shared_ptr<ICloudStore> cloud;
    // Names the members that Build fills and their order: `save` comes before `cloud`, which is
    // why a missing cloud store still leaves `save` set.
    static constexpr auto serviceFields = std::tuple{&Configuration::save, &Configuration::cloud};
};

struct Core : testing::Test
{
    static void SetUpTestSuite()
    {
        VantorTesting::RegisterTypes();
        auto& registry = Runtime::TypeRegistry::Instance();
        // The type registry lives as long as the process, and this setup can run more than once,
        // for example when the tests are repeated. IStore is registered first and stands for the
        // whole group.
        if (registry.Find<IStore>())
            return;
        // Base interfaces are registered before the types that name them as a base. "Test" becomes
        // the prefix in messages such as "Test.IStore".
        registry.Register<IStore>("Test");
        registry.Register<ISaveStore, IStore>("Test");
        registry.Register<ICloudStore, IStore>("Test");
        registry.Register<CloudStore, ICloudStore>("Test");
    }

    ~Core() override { world.Shutdown(); }

    // Declared before the world and so destroyed after it: what the world logs while it goes down
    // is still captured.
    VantorTesting::LogCapture log;
    Runtime::World world;
};

} // namespace

TEST_F(Core, ASecondSingletonCopyIsReportedAndKeepsRunningUnregistered)
{
    auto first = world.CreateObject("first")->AddComponent<Keeper>();
    auto second = world.CreateObject("second")->AddComponent<Keeper>();
    EXPECT_EQ(log.Lines(Runtime::LogType::Error),
              std::vector<std::string>{"There exists two copies of Keeper in the scene. `first and second`"});
    EXPECT_EQ(Keeper::instance(), first);
    EXPECT_EQ(Vantor::SingletonUtility::Singletons().size(), 1u);

    // Removing the unregistered copy must not empty the slot, since its hook runs for an object
    // that was never the instance.
    world.Destroy(second->Owner());
    VantorTesting::Frame(world);
    EXPECT_EQ(Keeper::instance(), first);
    EXPECT_TRUE(Keeper::exists());

    world.Destroy(first->Owner());
    EXPECT_FALSE(Keeper::exists()) << "at once, before the destruction hooks";
    // `third` takes the slot while the hook of `first` is still pending. When the frame runs that
    // hook, it must find that the slot is no longer its own and leave it.
    auto third = world.CreateObject("third")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::instance(), third) << "a copy made after the instance was destroyed takes its place";
    VantorTesting::Frame(world);
    EXPECT_EQ(Keeper::instance(), third) << "the old instance's hook leaves the new one alone";
}

TEST_F(Core, TheSingletonRegistryDropsWhatIsDestroyedAndKeepsPlainObjects)
{
    auto keeper = world.CreateObject("keeper")->AddComponent<Keeper>();
    auto manager = Manager::GetOrConstruct();
    EXPECT_EQ(Manager::GetOrConstruct(), manager);
    EXPECT_EQ(Vantor::SingletonUtility::Singletons().size(), 2u);
    world.Destroy(keeper->Owner());
    // The keeper's object is destroyed, so its entry goes without waiting for a frame. The manager
    // has no scene object that could be destroyed and stays.
    Vantor::SingletonUtility::RemoveDeadSingletons();
    EXPECT_EQ(Vantor::SingletonUtility::Singletons(), std::vector<std::shared_ptr<Base::Object>>{manager});
    manager->Dispose();
    EXPECT_FALSE(Manager::exists());
    EXPECT_TRUE(Vantor::SingletonUtility::Singletons().empty());
}

TEST_F(Core, ADestroyedComponentLeavesEveryRegistry)
{
    auto everywhere = world.CreateObject("unit")->AddComponent<Everywhere>();
    // One call enters the component in both the revenue and the custom event list, and both are
    // checked after the destruction.
    Vantor::AnalyticsService::RegisterConsumer(*everywhere);
    Vantor::AdvertisementService::AddProvider(*everywhere);
    int heard = 0;
    Vantor::Messenger::RegisterObserver("m", *everywhere, [&] { ++heard; });
    ASSERT_EQ(Vantor::AnalyticsService::revenueEventConsumers().size(), 1u);

    // `everywhere` still owns the C++ object after this, so the registries must let go because the
    // scene object was destroyed, not because the memory was released.
    world.Destroy(everywhere->Owner());
    VantorTesting::Frame(world);
    Vantor::Messenger::Dispatch("m");
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(Vantor::AnalyticsService::revenueEventConsumers().empty());
    EXPECT_TRUE(Vantor::AnalyticsService::customEventConsumers().empty());
    EXPECT_FALSE(Vantor::AdvertisementService::isRewardedVideoAvailable());
    EXPECT_FALSE(Vantor::AnalyticsService::RemoveConsumer(*everywhere)) << "a second removal finds nothing";
}

TEST_F(Core, AComponentSeesItsObjectsUIRectOrNone)
{
    auto plain = world.CreateObject("plain")->AddComponent<Keeper>();
    EXPECT_FALSE(plain->rectTransform());
    auto panel = world.CreateObject("panel");
    const auto rect = panel->AddComponent<Runtime::RectTransform>();
    EXPECT_EQ(panel->AddComponent<Everywhere>()->rectTransform(), rect);
}

TEST_F(Core, FindsAServiceUnderTheInterfacesItsRegisteredTypeDerivesFrom)
{
    const auto& store = ServiceProvider::TypeOf<IStore>();
    const auto& save = ServiceProvider::TypeOf<ISaveStore>();
    const auto& cloud = ServiceProvider::TypeOf<ICloudStore>();

    ServiceProvider provider;
    // Counts changes that took place: two additions and one removal make 3, and the refused
    // addition in between does not count.
    int changes = 0;
    const auto connection = provider.onServicesChanged.Connect([&] { ++changes; });
    provider.AddService<ISaveStore>(std::make_shared<SaveStore>(1));
    provider.AddService<ICloudStore>(std::make_shared<CloudStore>(2));
    ASSERT_NE(provider.TryGetService<IStore>(), nullptr);
    EXPECT_EQ(provider.TryGetService<IStore>()->Id(), 1) << "the first registered";
    EXPECT_EQ(provider.GetService<ICloudStore>()->Id(), 2);
    try
    {
        // Nothing is registered under IStore itself, but the save store already answers for it,
        // and that is enough to refuse a second one.
        provider.AddService<IStore>(std::make_shared<PlainStore>(3));
        ADD_FAILURE() << "a second service under IStore was added";
    }
    catch (const ServiceException& error)
    {
        EXPECT_STREQ(error.what(), "Service of type Test.IStore already exists");
    }
    // Removes the service a lookup for IStore would find, here the save store with id 1. The cloud
    // store with id 2 then answers for IStore.
    EXPECT_TRUE(provider.RemoveService<IStore>());
    EXPECT_EQ(provider.GetService<IStore>()->Id(), 2);
    EXPECT_EQ(changes, 3);

    // Registered under the base, an implementation is not found under a derived interface it also implements.
    ServiceProvider other;
    other.AddService<IStore>(std::make_shared<PlainStore>(4));
    EXPECT_EQ(other.TryGetService<ISaveStore>(), nullptr);
    EXPECT_FALSE(other.IsServiceRegistered(save));
    // The plain store under IStore does not answer for ISaveStore, so this place is free, while
    // another IStore is refused with false instead of an exception.
    EXPECT_TRUE(other.TryAddService<ISaveStore>(std::make_shared<SaveStore>(5)));
    EXPECT_FALSE(other.TryAddService<IStore>(std::make_shared<PlainStore>(6)));
    try
    {
        ServiceProvider().GetService(cloud);
        ADD_FAILURE() << "an unknown service was found";
    }
    catch (const ServiceException& error)
    {
        EXPECT_STREQ(error.what(), "Unknown service of type Test.ICloudStore");
    }
    // A null service is a caller's error and throws even from the Try form; false is kept for a
    // place already taken.
    EXPECT_THROW(other.TryAddService<IStore>(std::shared_ptr<PlainStore>()), Base::ArgumentError);
    EXPECT_TRUE(other.IsServiceRegistered(store));

    // By type value alone, an object that is not of the interface is never found.
    ServiceProvider byValue;
    // The type is given as a value here, so the compiler cannot check that Manager is an IStore,
    // and the call accepts it.
    EXPECT_TRUE(byValue.TryAddService(store, std::make_shared<Manager>()));
    EXPECT_EQ(byValue.TryGetService(store), nullptr);
    // The mismatched entry does not count as an IStore, so it neither blocks this addition nor
    // hides the store from the lookup after it.
    EXPECT_TRUE(byValue.TryAddService(store, std::make_shared<CloudStore>(7)));
    EXPECT_EQ(std::dynamic_pointer_cast<CloudStore>(byValue.GetService(store))->id, 7);
}

TEST_F(Core, BuildsConfigurationsFromServices)
{
    ServiceProvider provider;
    provider.AddService<ISaveStore>(std::make_shared<SaveStore>(1));
    Configuration configuration;
    // `save` is filled first, then the missing cloud store stops the build. A caller that catches
    // the exception holds a half-filled configuration.
    EXPECT_THROW(provider.Build(configuration), ServiceException);
    EXPECT_EQ(configuration.save->Id(), 1) << "what was filled before the failure stays";
    provider.AddService<ICloudStore>(std::make_shared<CloudStore>(2));
    const auto built = provider.Build<Configuration>();
    EXPECT_EQ(built->cloud->Id(), 2);
    EXPECT_EQ(ServiceProvider::GetServiceFields<Configuration>(),
              (std::vector<const Runtime::TypeInfo*>{&ServiceProvider::TypeOf<ISaveStore>(),
                                                     &ServiceProvider::TypeOf<ICloudStore>()}));

    // Holding the old provider keeps its address in use, so the comparison after the reset cannot
    // meet a new provider at the same address.
    const auto before = ServiceProvider::DefaultProvider();
    before->AddService<IStore>(std::make_shared<PlainStore>(3));
    ServiceProvider::ResetDefaultProvider();
    EXPECT_NE(ServiceProvider::DefaultProvider(), before);
    EXPECT_FALSE(ServiceProvider::DefaultProvider()->IsServiceRegistered<IStore>());
}

TEST_F(Core, AnOperationLockCountsANameOnce)
{
    Vantor::OperationLock lock;
    EXPECT_TRUE(lock.isUnlocked());
    EXPECT_TRUE(lock.Add("a"));
    // Names are held once and not counted: after two calls of Add("a") a single Remove("a") opens
    // the lock.
    EXPECT_FALSE(lock.Add("a"));
    EXPECT_EQ(lock.Count(), 1u);
    EXPECT_TRUE(lock.Remove("a"));
    EXPECT_TRUE(lock.isUnlocked());
    EXPECT_FALSE(lock.Remove("a"));
}
