/*
 * Checks how the facade registers managers, drives them through its passes and copes with failures
 * in the middle of one. Noting writes a mark for the steps it goes through into a shared journal,
 * which the fixture clears, so an expected order is one string. RegisterManager puts a manager on
 * the root object and in the facade's list; the passes then walk that list in order of
 * registration. Apart from the first test, which boots the whole set, the tests initialize the
 * facade and add the managers they need.
 */
#include "EngineFixture.h"

using namespace CorvaneEngine;
using Testing::Engine;

namespace
{

std::string journal;

// Notes each pass under its mark; can fail once in `Execute`, or run an action there.
class Noting : public Manager
{
public:
    // Given after registration, so whatever a manager journals while it is being registered cannot
    // carry it.
    std::string mark = "?";
    bool initializeAnswer = true;
    bool failOnce = false;
    std::function<void()> duringExecute;

    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override
    {
        Manager::Initialize(facade);
        return initializeAnswer;
    }
    void Startup() override { journal += mark + ".startup "; }
    void Execute() override
    {
        // The base drains the event queue here, so events appear in the journal before ".execute",
        // and an event that throws keeps that mark from being written.
        Manager::Execute();
        journal += mark + ".execute ";
        // The flag is cleared before the throw, so the next pass succeeds.
        if (std::exchange(failOnce, false))
            throw Base::Error("broken");
        if (duringExecute)
            duringExecute();
        journal += mark + ".done ";
    }
    void LateExecute() override { journal += mark + ".late "; }
    void Shutdown() override { journal += mark + ".shutdown "; }
    void Dump() override { journal += mark + ".dump "; }

protected:
    void OnLoaded() override { journal += "loaded "; }
    void OnEventNotify(const std::string& eventID, const Base::Value& data) override
    {
        journal += eventID + "=" + data.ToString() + " ";
        if (eventID == "fail")
            throw Base::Error("bad event");
        // Queues while the queue is being drained; the new event goes behind those already
        // waiting.
        if (eventID == "again")
            AddEvent("queued", 1);
    }
};

// Different numbers make different classes, so two managers in one test are not of the same type.
template <int Mark>
class NotingAt : public Noting
{};

struct FacadeTest : Engine
{
    FacadeTest() { journal.clear(); }

    template <class T = Noting>
    std::shared_ptr<T> Add(const std::string& key, const std::string& mark)
    {
        auto manager = facade->RegisterManager<T>(key);
        // RegisterManager returns null when the manager refused to initialize; a taken key raises
        // instead.
        if (manager)
            manager->mark = mark;
        return manager;
    }
};

} // namespace

TEST_F(FacadeTest, BootsWithEveryManagerAndHandsEachOutByItsKey)
{
    Boot();
    EXPECT_EQ(Facade::SharedInstance(), facade);
    EXPECT_TRUE(facade->DeviceManager());
    EXPECT_TRUE(facade->LogManager());
    EXPECT_TRUE(facade->LuaManager());
    EXPECT_TRUE(facade->GuiManager());
    EXPECT_TRUE(facade->SceneManager());
    EXPECT_TRUE(facade->ObjectManager());
    EXPECT_TRUE(facade->TouchManager());
    EXPECT_TRUE(facade->TimerManager());
    EXPECT_TRUE(facade->ThreadManager());
    EXPECT_TRUE(facade->TaskManager());
    EXPECT_TRUE(facade->NetworkManager());
    EXPECT_TRUE(facade->SoundManager());
    EXPECT_TRUE(facade->SdkManager());
    EXPECT_TRUE(facade->ResourceManager());
    EXPECT_TRUE(facade->DatastreamManager());
    EXPECT_TRUE(facade->DatabaseManager());
    EXPECT_EQ(root->GetComponents<Manager>().size(), 16u) << "beside what the managers add themselves";

    const auto timers = facade->TimerManager();
    EXPECT_EQ(timers->Facade(), facade);
    EXPECT_EQ(timers->LuaManager(), facade->LuaManager());
    EXPECT_EQ(SdkManager::Instance.Get(), facade->SdkManager().get());

    Frame();
    Frame();
    EXPECT_EQ(Lua().Functions(), (std::vector<std::string>{"CE.Director.OnUpdate()", "CE.Director.OnLateUpdate()",
                                                           "CE.Director.OnUpdate()", "CE.Director.OnLateUpdate()"}));

    // Shutdown needs the managers still registered, and the commands go before Cleanup, after
    // which the facade refuses to register or send.
    facade->Shutdown();
    RemoveDirectorCommands();
    facade->RemoveAll();
    facade->Cleanup();
    EXPECT_THROW(Facade::SharedInstance(), AssertError);
    // The local pointer keeps the object alive, but its link to the facade is gone.
    EXPECT_FALSE(timers->Facade());
    EXPECT_THROW(timers->LuaManager(), Base::InvalidStateError);
}

TEST_F(FacadeTest, PassesVisitTheManagersInRegistrationOrder)
{
    facade->Initialize();
    // Key "B" goes in before "A", so the expected string shows registration order, not key order.
    Add<NotingAt<1>>("B", "b");
    Add<NotingAt<2>>("A", "a");
    facade->Startup();
    facade->Update();
    facade->LateUpdate();
    facade->Dump();
    facade->Shutdown();
    EXPECT_EQ(journal, "loaded loaded b.startup a.startup b.execute b.done a.execute a.done b.late a.late b.dump "
                       "a.dump b.shutdown a.shutdown ");
}

TEST_F(FacadeTest, ASecondManagerUnderAKeyFailsAndTheFirstStays)
{
    facade->Initialize();
    const auto first = Add("K", "first");
    try
    {
        Add("K", "second");
        FAIL();
    }
    catch (const AssertError& error)
    {
        EXPECT_STREQ(error.what(), "目标管理器K已被注册到容器中，不能重复添加相同的组件！");
    }
    // The refused manager leaves no component behind on the root.
    EXPECT_EQ(root->Components().size(), 1u);
    EXPECT_EQ(facade->GetManager<Noting>("K"), first);
}

TEST_F(FacadeTest, AManagerThatFailsToInitializeStaysOnTheRootButNowhereElse)
{
    facade->Initialize();
    struct Refusing : SoundManager
    {
        int executed = 0;
        bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>&) override { return false; }
        void Execute() override { ++executed; }
    };
    EXPECT_EQ(facade->RegisterManager<Refusing>(Constant::SOUND_MANAGER), nullptr);
    EXPECT_EQ(log.Of(Runtime::LogType::Error),
              std::vector<std::string>{"目标管理器SOUND_MANAGER初始化失败，请检查参数后重新构建该管理器实例！"});
    EXPECT_EQ(facade->SoundManager(), nullptr);
    // The component remains on the root although the accessor above reads null and the pass below
    // does not reach it.
    const auto refusing = root->GetComponent<Refusing>();
    ASSERT_TRUE(refusing);
    facade->Update();
    EXPECT_EQ(refusing->executed, 0);
}

TEST_F(FacadeTest, ARemovedManagerReadsNoneAndThePassesSkipIt)
{
    facade->Initialize();
    struct Sound : SoundManager
    {
        int executed = 0;
        void Execute() override { ++executed; }
    };
    const auto sound = facade->RegisterManager<Sound>(Constant::SOUND_MANAGER);
    EXPECT_EQ(facade->SoundManager(), sound);
    facade->Update();
    facade->RemoveManager(Constant::SOUND_MANAGER);
    EXPECT_EQ(facade->SoundManager(), nullptr);
    facade->Update();
    // One run from the Update before the removal, none from the one after.
    EXPECT_EQ(sound->executed, 1);
    EXPECT_FALSE(sound->IsAlive());

    try
    {
        facade->RemoveManager(Constant::SOUND_MANAGER);
        FAIL();
    }
    catch (const AssertError& error)
    {
        EXPECT_STREQ(error.what(), "目标管理器SOUND_MANAGER尚未被注册到容器中，卸载对应组件失败！");
    }
}

TEST_F(FacadeTest, AManagerOfAnotherClassUnderAKeyIsAnError)
{
    facade->Initialize();
    Add(Constant::TIMER_MANAGER, "t");
    // The accessor casts what it finds under the key; a Noting is no TimerManager, which raises
    // rather than reads null.
    EXPECT_THROW(facade->TimerManager(), Base::CastError);
}

TEST_F(FacadeTest, AnErrorInOneManagersStepSkipsTheRestForThatFrameOnly)
{
    facade->Initialize();
    Add<NotingAt<1>>("A", "a")->failOnce = true;
    Add<NotingAt<2>>("B", "b");
    journal.clear();
    EXPECT_THROW(facade->Update(), Base::Error);
    // The error leaves Update at once, so b has no entry; the next frame starts again from a.
    EXPECT_EQ(journal, "a.execute ");
    facade->Update();
    EXPECT_EQ(journal, "a.execute a.execute a.done b.execute b.done ");
}

TEST_F(FacadeTest, AManagerAddedOrRemovedDuringAPassEndsItAtTheNextStep)
{
    facade->Initialize();
    Add<NotingAt<1>>("A", "a")->duringExecute = [&] { facade->RemoveManager("A"); };
    Add<NotingAt<2>>("B", "b");
    journal.clear();
    // The manager that removed itself finishes its own step first.
    EXPECT_THROW(facade->Update(), Base::InvalidStateError);
    // The pass notices the changed list when it moves on and raises; b waits until the next
    // Update.
    EXPECT_EQ(journal, "a.execute a.done ");
    facade->Update();
    EXPECT_EQ(journal, "a.execute a.done b.execute b.done ");
}

TEST_F(FacadeTest, AFacadeDestroyedFromInsideAPassLivesUntilThePassIsOver)
{
    facade->Initialize();
    // The shared instance and the fixture's pointer both let go during the step, yet "a.done"
    // still follows, and the pass then raises InvalidStateError.
    Add("A", "a")->duringExecute = [&] {
        Facade::DestroyInstance();
        facade.reset();
    };
    EXPECT_THROW(Facade::SharedInstance()->Update(), Base::InvalidStateError);
    EXPECT_EQ(journal, "loaded a.execute a.done ");
    EXPECT_THROW(Facade::SharedInstance(), AssertError);
}

TEST_F(FacadeTest, InitializeNeedsTheRootObjectAndOnlyOnce)
{
    World().Destroy(*root);
    try
    {
        facade->Initialize();
        FAIL();
    }
    catch (const AssertError& error)
    {
        EXPECT_STREQ(error.what(), "管理器场景组件根节点载体容器‘MAIN_CONTROLLER’不能为空！");
    }
    // A failed Initialize leaves no shared instance behind.
    EXPECT_THROW(Facade::SharedInstance(), AssertError);

    root = World().CreateObject(Constant::FACADE_GONAME);
    facade->Initialize();
    // A second facade cannot initialize while the first holds the shared place.
    EXPECT_THROW(std::make_shared<Testing::TestFacade>()->Initialize(), AssertError);

    facade->Cleanup();
    EXPECT_THROW(facade->RegisterCommand<StartupCommand>("x"), AssertError);
    EXPECT_THROW(facade->SendMessageCommand("x", {}), AssertError);
}

TEST_F(FacadeTest, TheQueueIsDrainedEventByEventAlsoWithWhatTheHandlersQueue)
{
    facade->Initialize();
    const auto manager = Add("A", "a");
    journal.clear();
    manager->AddEvent("1", "one");
    manager->AddEvent("again", 2);
    manager->AddEvent("fail", 3);
    manager->AddEvent("4", 4);
    // The failing event has left the queue by the time its error gets out. "4" stays, followed by
    // "queued", which "again" added behind it, and the next Execute takes up there.
    EXPECT_THROW(manager->Execute(), Base::Error);
    EXPECT_EQ(journal, "1=one again=2 fail=3 ");
    journal.clear();
    manager->Execute();
    EXPECT_EQ(journal, "4=4 queued=1 a.execute a.done ");
}

TEST_F(FacadeTest, AManagerWithoutAFacadeTakesNoEventsAndSendsNothing)
{
    facade->Initialize();
    const auto manager = Add("A", "a");
    facade->RemoveManager("A");
    EXPECT_THROW(manager->AddEvent("1", {}), Base::InvalidStateError);
    EXPECT_THROW(manager->Execute(), Base::InvalidStateError);
    // Without a facade the calls differ: a query answers false, registering raises, and sending
    // below logs a warning and returns.
    EXPECT_FALSE(manager->IsCommandExists("x"));
    EXPECT_THROW(manager->RegisterCommand<StartupCommand>("x"), AssertError);

    manager->SendMessageCommand("x", {});
    EXPECT_EQ(log.Of(Runtime::LogType::Warning),
              std::vector<std::string>{"管理器实例Noting的控制器属性为null，发送消息指令失败！"});
}
