#include "EngineFixture.h"

using namespace CorvaneEngine;
using Testing::Engine;

namespace
{

struct Dispatch : Engine
{
    Dispatch()
    {
        Boot();
        threads = facade->ThreadManager();
    }

    std::shared_ptr<ThreadManager> threads;
    std::string ran;

    ThreadManager::Action Note(std::string mark)
    {
        return [this, mark] { ran += mark + " "; };
    }
    ThreadManager::Action Fail(std::string mark)
    {
        return [this, mark] {
            ran += mark + " ";
            throw Base::Error("broken");
        };
    }
};

// Steps once a frame, noting each step; the object is dropped by its caller right after `DoWork`.
class Steps : public Base::Object, public IRoutine
{
public:
    explicit Steps(std::string& journal) : m_journal(journal) {}
    ~Steps() override { m_journal += "gone "; }
    Runtime::Routine Work() override { return Run(this); }

private:
    static Runtime::Routine Run(Steps* self)
    {
        for (int step = 1; step <= 2; ++step)
        {
            self->m_journal += "step" + std::to_string(step) + " ";
            co_await Runtime::NextFrame();
        }
    }
    std::string& m_journal;
};

} // namespace

TEST_F(Dispatch, ActionsRunInTheNextFrameInOrderAndWhatTheyQueueAFrameLater)
{
    threads->QueueOnMainThread([&] {
        ran += "a ";
        threads->QueueOnMainThread(Note("c"));
    });
    threads->QueueOnMainThread(Note("b"));
    EXPECT_EQ(ran, "");
    Frame();
    EXPECT_EQ(ran, "a b ");
    Frame();
    EXPECT_EQ(ran, "a b c ");
}

TEST_F(Dispatch, DelayedActionsWaitForTheGameClock)
{
    World().GetClock().SetTimeScale(0);
    threads->QueueOnMainThread(Note("late"), 2);
    threads->QueueOnMainThread(Note("negative"), -1);
    Frame(5);
    EXPECT_EQ(ran, "negative ");
    World().GetClock().SetTimeScale(1);
    Frame(1.5);
    EXPECT_EQ(ran, "negative ");
    Frame(0.5);
    EXPECT_EQ(ran, "negative late ");
}

TEST_F(Dispatch, AFailingActionEndsTheStepAndTheRestOfItsBatchRunsFirstNextFrame)
{
    threads->QueueOnMainThread(Note("a"));
    threads->QueueOnMainThread(Fail("broken"));
    threads->QueueOnMainThread(Note("b"));
    threads->QueueOnMainThread(Note("due"), -1);
    EXPECT_THROW(facade->Update(), Base::Error);
    EXPECT_EQ(ran, "a broken ");
    threads->QueueOnMainThread(Note("newer"));
    threads->QueueOnMainThread(Note("newer due"), -1);
    facade->Update();
    EXPECT_EQ(ran, "a broken b newer due newer due ");
}

TEST_F(Dispatch, AFailingDueActionKeepsTheDueOnesBehindItAheadOfNewerOnes)
{
    threads->QueueOnMainThread(Fail("broken"), -1);
    threads->QueueOnMainThread(Note("behind"), -1);
    EXPECT_THROW(facade->Update(), Base::Error);
    threads->QueueOnMainThread(Note("newer"), -1);
    facade->Update();
    EXPECT_EQ(ran, "broken behind newer ");
}

TEST_F(Dispatch, WorkRunsAsARoutineThatKeepsItsObject)
{
    std::string journal;
    threads->DoWork(std::make_shared<Steps>(journal));
    EXPECT_EQ(journal, "step1 ");
    Frame();
    Frame();
    EXPECT_EQ(journal, "step1 step2 gone ");
    EXPECT_THROW(threads->DoWork(nullptr), AssertError);
    EXPECT_THROW(threads->QueueOnMainThread(nullptr), Base::ArgumentError);
}

TEST_F(Dispatch, TheTaskStepPumpsTheDownloadsEveryFrame)
{
    int pumped = 0;
    TaskManager::SetDownloadPump([&] { ++pumped; });
    Frame();
    Frame();
    TaskManager::SetDownloadPump(nullptr);
    Frame();
    EXPECT_EQ(pumped, 2);
}

TEST_F(Dispatch, PointerAndKeysDescribeOneFrame)
{
    const auto touch = facade->TouchManager();
    touch->MouseButtonPressed(1, 2, 3);
    touch->KeyboardButtonPressed(32);
    touch->KeyboardButtonPressed(32);
    touch->KeyboardButtonTouched(13);
    facade->Update();
    EXPECT_TRUE(touch->IsMousePressed());
    EXPECT_TRUE(touch->IsMouseInputed());
    EXPECT_FALSE(touch->IsMouseMoved());
    EXPECT_EQ(touch->GetMouseClickedCoordinateAxis(), glm::vec3(1, 2, 3));
    EXPECT_EQ(touch->GetAllKeyPressed(), std::vector<int>{32});
    EXPECT_TRUE(touch->IsKeyTouched(13));
    EXPECT_FALSE(touch->IsAnyKeyReleased());
    EXPECT_TRUE(touch->IsAnyKeyInputed());
    facade->LateUpdate();
    EXPECT_FALSE(touch->IsMouseInputed());
    EXPECT_EQ(touch->GetMouseClickedCoordinateAxis(), glm::vec3(0));
    EXPECT_FALSE(touch->IsAnyKeyInputed());
}
