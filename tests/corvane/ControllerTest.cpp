/*
 * Checks how a Controller keeps, runs and drops the command registered under a message name. The
 * commands used here write what happens to them into one journal string, so a test states a whole
 * sequence of calls as one literal. Send wraps a name and a body in a Message and hands it to the
 * controller, which the fixture has already initialized along with a cleared journal.
 */
#include "corvane/core/Controller.h"

#include "LogCapture.h"
#include "corvane/core/Debugger.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string journal;

// Notes its calls; a mark tells the instances apart.
class Noting : public Base::Object, public CorvaneEngine::ICommand
{
public:
    // Numbers start at 1 with the first instance after the fixture's reset, so "init2" in the
    // journal proves that a second object was made.
    Noting() : m_mark(std::to_string(++made)) {}
    static inline int made = 0;
    static inline bool initializeAnswer = true;

    bool Initialize() override
    {
        journal += "init" + m_mark + " ";
        return initializeAnswer;
    }
    void Execute(CorvaneEngine::IMessage& message) override
    {
        journal += "run" + m_mark + ":" + message.Body().ToString() + " ";
    }
    void Destroy() override { journal += "destroy" + m_mark + " "; }

private:
    std::string m_mark;
};

// Removes itself while it runs, then still uses its own members.
class SelfRemoving : public Base::Object, public CorvaneEngine::ICommand
{
public:
    // Static because the controller makes the command itself, without arguments; the test sets it
    // before the message is sent.
    static inline CorvaneEngine::Controller* registry = nullptr;
    bool Initialize() override { return true; }
    void Execute(CorvaneEngine::IMessage&) override
    {
        // The controller's entry is gone after this line, so reading m_text next relies on the
        // controller holding the command until Execute returns.
        registry->RemoveCommand("self");
        journal += m_text;
    }
    void Destroy() override {}

private:
    std::string m_text = "still here";
};

class NotACommand : public Base::Object
{};

struct ControllerTest : testing::Test
{
    ControllerTest()
    {
        journal.clear();
        Noting::made = 0;
        registry->Initialize();
    }

    void Send(const std::string& name, Base::Value body = {})
    {
        CorvaneEngine::Message message(name, std::move(body));
        registry->ExecuteCommand(message);
    }

    std::shared_ptr<CorvaneEngine::Controller> registry = std::make_shared<CorvaneEngine::Controller>();
    Testing::LogCapture log;
};

} // namespace

TEST_F(ControllerTest, RunsTheOneCommandOfAMessageNameAndIgnoresOtherNames)
{
    registry->RegisterCommand<Noting>("a");
    Send("a", 1);
    Send("a", 2);
    // No command is registered under "b": the message leaves neither a journal entry nor a log
    // line.
    Send("b", 3);
    EXPECT_EQ(journal, "init1 run1:1 run1:2 ");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ControllerTest, ASecondCommandUnderATakenNameFailsAndTheFirstStays)
{
    registry->RegisterCommand<Noting>("a");
    try
    {
        registry->RegisterCommand<Noting>("a");
        // FAIL returns from the test instead of throwing, so the catch below sees only the
        // controller's error.
        FAIL();
    }
    catch (const CorvaneEngine::AssertError& error)
    {
        EXPECT_STREQ(error.what(), "目标消息a已被注册到指令容器中，不能重复绑定相同的消息处理逻辑！");
    }
    Send("a", "x");
    EXPECT_EQ(journal, "init1 run1:x ");
}

TEST_F(ControllerTest, RemovingDestroysOnceAndANewRegistrationMakesAFreshCommand)
{
    registry->RegisterCommand<Noting>("a");
    registry->RemoveCommand("a");
    // Removing a name twice, or one never registered, changes nothing: a single "destroy1" appears
    // in the journal.
    registry->RemoveCommand("a");
    registry->RemoveCommand("unknown");
    EXPECT_FALSE(registry->IsCommandExists("a"));
    Send("a");
    registry->RegisterCommand<Noting>("a");
    Send("a", 5);
    EXPECT_EQ(journal, "init1 destroy1 init2 run2:5 ");
}

TEST_F(ControllerTest, CleanupDropsTheCommandsWithoutDestroyingThem)
{
    registry->RegisterCommand<Noting>("a");
    registry->RegisterCommand<Noting>("b");
    registry->Cleanup();
    EXPECT_EQ(journal, "init1 init2 ");
    // After Cleanup the question itself raises; it does not answer false.
    EXPECT_THROW(registry->IsCommandExists("a"), Base::InvalidStateError);
}

TEST_F(ControllerTest, ACommandThatFailsToInitializeOrIsNoCommandIsNotKept)
{
    Noting::initializeAnswer = false;
    registry->RegisterCommand<Noting>("a");
    // This object is no ICommand and is dropped without a log line: the one expected error belongs
    // to "a".
    registry->RegisterCommand("b", [] { return std::make_shared<NotACommand>(); });
    EXPECT_FALSE(registry->IsCommandExists("a"));
    EXPECT_FALSE(registry->IsCommandExists("b"));
    EXPECT_EQ(log.Of(Runtime::LogType::Error),
              (std::vector<std::string>{"目标消息a初始化过程发生异常，创建该指令实例对象失败！"}));
    EXPECT_THROW(registry->RegisterCommand("c", nullptr), Base::ArgumentError);
}

TEST_F(ControllerTest, ACommandThatRemovesItselfFinishesItsRun)
{
    SelfRemoving::registry = registry.get();
    registry->RegisterCommand<SelfRemoving>("self");
    Send("self");
    EXPECT_EQ(journal, "still here");
    EXPECT_FALSE(registry->IsCommandExists("self"));
}
