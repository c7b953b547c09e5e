/*
 * Tests how the state of its dependencies moves a system to waiting, ready to initialise or
 * failed. Dependencies are declared by the class (here through Probe), named or referenced on the
 * object, or given as required services. A typical test adds systems, runs one frame so that they
 * prepare and register, then sets a dependency's status by hand and checks the dependant, often
 * without another frame. The messenger and the default service provider are shared by the process,
 * so the fixture empties both after each test.
 */
#include "vantor/core/ServiceProvider.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/Probe.h"
#include "vantor/systems/SystemLoader.h"

#include <gtest/gtest.h>

using Vantor::SystemLoader;
using Vantor::SystemStatus;
using VantorTesting::Frame;
using VantorTesting::Probe;

namespace
{

class IClock
{
public:
    virtual ~IClock() = default;
    virtual double Now() const = 0;
};

class FixedClock : public Base::Object, public IClock
{
public:
    double Now() const override { return 1; }
};

// A component that is no loadable system, for the case of a reference that cannot serve as a
// dependency.
class Plain : public Runtime::Component
{};

// Depends on what scene data names.
class Named : public Vantor::BehaviourSystemWithExplicitDependencies<Named>
{
public:
    void InitializeSystem() override { SetSystemStatus(SystemStatus::ready); }
};

class DependencyTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The names used as dependencies below, such as "Test.IClock", are made of the "Test"
        // given at registration and the type's name, so they resolve only after this has run.
        VantorTesting::RegisterProbes();
        auto& registry = Runtime::TypeRegistry::Instance();
        if (!registry.Find<IClock>())
            registry.Register<IClock>("Test");
        if (!registry.Find<Named>())
            Vantor::LoadableSystemTypes::Register<Named, Vantor::BaseBehaviour>("Test");
    }
    ~DependencyTest() override
    {
        world.Shutdown();
        Vantor::Messenger::RemoveAllObservers();
        Vantor::ServiceProvider::ResetDefaultProvider();
    }

    // Gives each system an object of its own; the callback is where a test sets dependencies and
    // the start mode.
    template <class T, class Configure>
    std::shared_ptr<T> Add(Configure configure)
    {
        return world.CreateObject("system")->AddComponent<T>(configure);
    }

    VantorTesting::LogCapture log;
    Runtime::World world;
    std::shared_ptr<SystemLoader> loader = world.CreateObject("loader")->AddComponent<SystemLoader>();
};

} // namespace

TEST_F(DependencyTest, ASystemWithoutDependenciesRegistersReadyToInitialize)
{
    auto probe = Add<Probe<1>>([](auto&) {});
    Frame(world);
    EXPECT_EQ(probe->systemStatus(), SystemStatus::waitingToInitialize);
    // No observer is made when there is nothing to observe, so a reader of it has to allow for
    // null.
    EXPECT_EQ(probe->DependencyObserver(), nullptr);
}

TEST_F(DependencyTest, WaitsForAStrongDependencyAndNotForAnAbsentWeakOne)
{
    // In this mode the probe does not set a status itself, so the test alone decides when the
    // dependency becomes ready.
    auto a = Add<Probe<1>>([](auto& probe) { probe.startMode = Probe<1>::neverReport; });
    auto dependant = Add<Probe<2>>([](auto& probe) {
        probe.dependsOn = {"Test.Probe<1>"};
        // Probe<3> is not in the world. An absent weak dependency is ignored, while an absent
        // strong one would be waited for.
        probe.weakDependsOn = {"Test.Probe<3>"};
    });
    Frame(world);
    EXPECT_EQ(dependant->systemStatus(), SystemStatus::waitingForDependencies);
    a->SetSystemStatus(SystemStatus::ready);
    EXPECT_EQ(dependant->systemStatus(), SystemStatus::waitingToInitialize) << "within the same status write";
    EXPECT_EQ(loader->GetSystemsCountByStatus(SystemStatus::waitingToInitialize), 1u);
}

TEST_F(DependencyTest, AFailedDependencyFailsTheDependantAtOnce)
{
    Add<Probe<1>>([](auto& probe) { probe.startMode = Probe<1>::neverReport; });
    auto c = Add<Probe<3>>([](auto& probe) { probe.startMode = Probe<3>::failAtOnce; });
    // A single frame of 0.6 s passes the loader's default delay of 0.5 s, so Probe<3> is started
    // here and fails.
    Frame(world, 0.6);
    ASSERT_EQ(c->systemStatus(), SystemStatus::failed);
    // One dependency is still undecided and the other has already failed. The failure decides,
    // since no later status of Probe<1> could make the dependant startable.
    auto dependant = Add<Probe<2>>([](auto& probe) { probe.dependsOn = {"Test.Probe<1>", "Test.Probe<3>"}; });
    Frame(world);
    EXPECT_EQ(dependant->systemStatus(), SystemStatus::failed) << "without waiting for Probe<1>";

    // A weak dependency that has registered and then fails fails its dependant as well.
    auto four = Add<Probe<4>>([](auto& probe) { probe.startMode = Probe<4>::neverReport; });
    auto weak = Add<Probe<5>>([](auto& probe) { probe.weakDependsOn = {"Test.Probe<4>"}; });
    Frame(world);
    // Once it is registered, a weak dependency is waited for just like a strong one.
    EXPECT_EQ(weak->systemStatus(), SystemStatus::waitingForDependencies);
    four->SetSystemStatus(SystemStatus::failed);
    EXPECT_EQ(weak->systemStatus(), SystemStatus::failed);
}

TEST_F(DependencyTest, ASystemThatRegistersFailedFailsItsWaitingDependantsAndTheLoaderFinishes)
{
    int finished = 0;
    struct Observer : Vantor::IMessageObserver
    {
    } observer;
    Vantor::Messenger::RegisterObserver(SystemLoader::MESSAGE_SYSTEM_LOADER_FINISHED, observer, [&] { ++finished; });
    auto broken = Add<Probe<3>>([](auto& probe) { probe.startMode = Probe<3>::failAtOnce; });
    Frame(world, 0.6);
    ASSERT_EQ(broken->systemStatus(), SystemStatus::failed);
    // Drops any finish that the first round brought, so that the count below belongs to the two
    // new systems.
    finished = 0;
    // The dependant prepares first and waits; its dependency then fails at its own preparation, before it registers.
    auto dependant = Add<Probe<2>>([](auto& probe) { probe.dependsOn = {"Test.Probe<1>"}; });
    auto middle = Add<Probe<1>>([](auto& probe) { probe.dependsOn = {"Test.Probe<3>"}; });
    // The failure runs down the chain in this one frame: Probe<3> has failed, so Probe<1> fails
    // while preparing, and Probe<2>, waiting for Probe<1>, fails with it.
    Frame(world);
    EXPECT_EQ(middle->systemStatus(), SystemStatus::failed);
    EXPECT_EQ(dependant->systemStatus(), SystemStatus::failed);
    // Gives the loader a step in which nothing is left to wait for. Failed systems count as
    // completed, so the finish is announced, and only once.
    Frame(world);
    EXPECT_EQ(finished, 1);
}

TEST_F(DependencyTest, AStrongDependencyOnAMissingSystemWaitsForever)
{
    bool finished = false;
    struct Observer : Vantor::IMessageObserver
    {
    } observer;
    Vantor::Messenger::RegisterObserver(SystemLoader::MESSAGE_SYSTEM_LOADER_FINISHED, observer,
                                        [&] { finished = true; });
    auto dependant = Add<Probe<2>>([](auto& probe) { probe.dependsOn = {"Test.Probe<1>"}; });
    // Probe<1> is never added. No timeout ends the wait during these frames, and the waiting
    // system also holds back the finish message.
    for (int i = 0; i < 50; ++i)
        Frame(world);
    EXPECT_EQ(dependant->systemStatus(), SystemStatus::waitingForDependencies);
    EXPECT_FALSE(finished);
}

TEST_F(DependencyTest, ResolvesNamedDependenciesAndReportsTheUnknown)
{
    auto a = Add<Probe<1>>([](auto& probe) { probe.startMode = Probe<1>::neverReport; });
    auto named = Add<Named>([](Named& system) {
        // In turn: a weak dependency in another letter case, an unknown name, an empty entry, and
        // a known type that is no loadable system. Only the first becomes a dependency.
        system.namedDependencies = {"weak:TEST.probe<1>", "NoSuchType", std::nullopt, "Vantor.SystemLoader"};
    });
    Frame(world);
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "Named depends on the type \"NoSuchType\", but that type is either "
                                                 "unknown or does not implement ILoadableSystem"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "depends on the type \"Vantor.SystemLoader\""));
    // The two bad names are reported and left out, and the empty entry is skipped; the system
    // itself does not fail because of them.
    ASSERT_EQ(named->DependencyObserver()->dependencies().size(), 1u);
    EXPECT_EQ(named->systemStatus(), SystemStatus::waitingForDependencies) << "Probe<1> is registered: it waits";
    a->SetSystemStatus(SystemStatus::ready);
    EXPECT_EQ(named->systemStatus(), SystemStatus::waitingToInitialize);

    // The same field from scene data.
    const auto* field = Runtime::TypeRegistry::Instance().Find<Named>()->FindField("namedDependencies");
    ASSERT_NE(field, nullptr);
    Named fresh;
    // A JSON null becomes nullopt and keeps its place in the list.
    field->set(fresh, boost::json::array{"weak:Test.Probe<1>", nullptr});
    ASSERT_EQ(fresh.namedDependencies.size(), 2u);
    EXPECT_EQ(fresh.namedDependencies[1], std::nullopt);
}

TEST_F(DependencyTest, AReferencedSystemIsAStrongDependencyAndAnyOtherComponentIsReported)
{
    auto a = Add<Probe<1>>([](auto& probe) { probe.startMode = Probe<1>::neverReport; });
    auto plain = Add<Plain>([](auto&) {});
    auto named = Add<Named>([&](Named& system) {
        // Only `a` is a loadable system. The reference to `plain` is reported and dropped, so the
        // status of `a` alone decides below.
        system.referencedDependencies = {Runtime::Ref<Runtime::Component>(a), Runtime::Ref<Runtime::Component>(plain)};
    });
    Frame(world);
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "Named depends on the type \"" + Base::FullClassName(typeid(Plain)) +
                                                     "\", but that type is either unknown"));
    EXPECT_EQ(named->systemStatus(), SystemStatus::waitingForDependencies);
    a->SetSystemStatus(SystemStatus::ready);
    EXPECT_EQ(named->systemStatus(), SystemStatus::waitingToInitialize);
}

TEST_F(DependencyTest, AServiceDependencyIsMetWhenTheServiceIsAdded)
{
    // Probe looks the name up in the type registry, so IClock must have been registered by
    // SetUpTestSuite.
    auto dependant = Add<Probe<1>>([&](auto& probe) { probe.needsServices = {"Test.IClock"}; });
    Frame(world);
    EXPECT_EQ(dependant->systemStatus(), SystemStatus::waitingForDependencies);
    // Adding the service is enough to release the dependant: its status changes within the call,
    // with no frame in between.
    Vantor::ServiceProvider::DefaultProvider()->AddService<IClock>(std::make_shared<FixedClock>());
    EXPECT_EQ(dependant->systemStatus(), SystemStatus::waitingToInitialize);
}

TEST_F(DependencyTest, PreparingAgainMovesASystemToTheNewLoader)
{
    auto probe = Add<Probe<2>>([](auto& each) { each.dependsOn = {"Test.Probe<1>"}; });
    Frame(world);
    ASSERT_EQ(loader->totalSystemCount(), 1u);

    // The old loader has to be gone before a new one can become the instance, hence the frame
    // after Destroy. The fixture's pointer still holds the old component, so it can be queried at
    // the end.
    world.Destroy(loader->Owner());
    Frame(world);
    auto next = world.CreateObject("next")->AddComponent<SystemLoader>();
    ASSERT_EQ(SystemLoader::instance(), next);
    probe->PrepareSystemForLoader();
    EXPECT_EQ(next->totalSystemCount(), 1u);

    auto one = Add<Probe<1>>([](auto& each) { each.startMode = Probe<1>::neverReport; });
    Frame(world);
    one->SetSystemStatus(SystemStatus::ready);
    EXPECT_EQ(probe->systemStatus(), SystemStatus::waitingToInitialize);
    EXPECT_EQ(next->GetSystemsCountByStatus(SystemStatus::waitingToInitialize), 1u);
    // The old entry stays at the last status the loader heard, although the system has since moved
    // on in the new loader.
    EXPECT_EQ(loader->GetSystemsCountByStatus(SystemStatus::waitingForDependencies), 1u)
        << "the old loader no longer hears the system";
}

TEST_F(DependencyTest, AClassThatDependsOnAnUnknownTypeNeverRegisters)
{
    // An unknown name declared by the class raises while the system prepares, before it registers,
    // so the loader counts none. An unknown entry in namedDependencies is merely reported.
    auto probe = Add<Probe<1>>([](auto& each) { each.dependsOn = {"Test.Nowhere"}; });
    Frame(world);
    EXPECT_TRUE(log.Has(Runtime::LogType::Exception, "The system type \"Test.Nowhere\" is unknown"));
    EXPECT_EQ(loader->totalSystemCount(), 0u);
}

TEST_F(DependencyTest, PreparingWithoutALoaderRaises)
{
    world.Destroy(loader->Owner());
    Frame(world);
    auto probe = Add<Probe<1>>([](auto&) {});
    // The method is called directly, so the exception reaches the test instead of ending up in the
    // log as in the test above.
    EXPECT_THROW(probe->PrepareSystemForLoader(), Base::InvalidStateError);
}
