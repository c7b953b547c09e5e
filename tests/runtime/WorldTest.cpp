/*
 * Checks a scene world mainly through the hooks that its components receive. Components append
 * their mark and the hook's name to a string owned by the test, the test drives the frames by
 * hand, and the whole string is compared, so a missing, repeated or misplaced hook shows up. The
 * last test leaves the hooks aside and checks how transforms combine with those of their parents.
 */
#include "runtime/scene/World.h"

#include "runtime/io/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Writes each hook that it receives into a shared journal.
class Journal : public Runtime::Component
{
public:
    // Not owned. It must be set in the callback given to AddComponent, because awake and enable
    // are noted before that call returns. It must also outlive the component, whose last hooks may
    // run only when the world is destroyed, so the tests declare the string before the world.
    std::string* journal = nullptr;
    std::string mark;
    bool failInUpdate = false;

protected:
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override
    {
        Note("update");
        // Thrown after the note, so the journal shows the call even when it fails.
        if (failInUpdate)
            throw std::runtime_error("broken");
    }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* hook) { *journal += mark + ":" + hook + " "; }
};

// Runs the stages of one frame in order. A test that has to act between two stages calls them
// itself.
void Frame(Runtime::World& world)
{
    world.BeginFrame(1.0 / 60);
    world.Update();
    world.LateUpdate();
}

} // namespace

TEST(World, CallsTheHooksInTheirOrderAndTheDestructionHooksAtTheEndOfTheFrame)
{
    std::string journal;
    Runtime::World world;
    auto object = world.CreateObject("unit");
    auto component = object->AddComponent<Journal>([&](Journal& j) {
        j.journal = &journal;
        j.mark = "a";
    });
    // Awake and enable belong to the adding; start waits for the first frame.
    EXPECT_EQ(journal, "a:awake a:enable ");

    Frame(world);
    EXPECT_EQ(journal, "a:awake a:enable a:start a:update a:late ");

    journal.clear();
    // The stages are called singly so that the destruction falls between Update and LateUpdate.
    world.BeginFrame(1.0 / 60);
    world.Update();
    const Runtime::Ref<Runtime::SceneObject> objectRef(object);
    const Runtime::Ref<Journal> componentRef(component);
    world.Destroy(*object);
    EXPECT_FALSE(objectRef) << "reads as none from the moment of the destruction";
    EXPECT_THROW(objectRef->Name(), Base::InvalidStateError);
    EXPECT_EQ(world.Find("unit"), nullptr);
    EXPECT_FALSE(componentRef);
    world.LateUpdate();
    // There is no "late" here: a destroyed component gets only its disable and destroy hooks by
    // the end of the frame.
    EXPECT_EQ(journal, "a:update a:disable a:destroy ");
}

TEST(World, AnInactiveObjectWakesItsComponentsWhenActivated)
{
    std::string journal;
    Runtime::World world;
    auto parent = world.CreateObject("parent");
    // Deactivated before the component is added, so even awake has to wait for the activation.
    parent->SetActive(false);
    auto child = world.CreateObject("child", parent.get());
    child->AddComponent<Journal>([&](Journal& j) {
        j.journal = &journal;
        j.mark = "c";
    });
    Frame(world);
    EXPECT_EQ(journal, "");
    EXPECT_EQ(world.Find("child"), nullptr);

    parent->SetActive(true);
    EXPECT_EQ(world.Find("parent/child"), child.get());
    Frame(world);
    parent->SetActive(false);
    // Deactivating brings the disable hook without a further frame, and it does not destroy the
    // component.
    EXPECT_EQ(journal, "c:awake c:enable c:start c:update c:late c:disable ");
}

TEST(World, AComponentStartsWhateverStartedOrWasDestroyedBeforeIt)
{
    std::string journal;
    Runtime::World world;
    const auto Add = [&](Runtime::SceneObject& object, const char* mark) {
        return object.AddComponent<Journal>([&](Journal& j) {
            j.journal = &journal;
            j.mark = mark;
        });
    };
    auto first = world.CreateObject("first");
    Add(*first, "a");
    auto sleeping = world.CreateObject("sleeping");
    sleeping->SetActive(false);
    Add(*sleeping, "b");
    auto early = world.CreateObject("early");
    Add(*early, "c");
    // This object has been awake but never started, while the first one goes after its start.
    // Neither removal may cost the remaining components their own start, or give them a second
    // one.
    world.Destroy(*early); // before its start
    Frame(world);
    world.Destroy(*first); // after its start
    Frame(world);

    journal.clear();
    auto late = world.CreateObject("late");
    Add(*late, "d");
    Frame(world);
    sleeping->SetActive(true);
    Frame(world);
    // "b" wakes last but updates before "d", since its object was created first: the order of
    // waking does not decide the order of updates. "d" does not start again.
    EXPECT_EQ(journal,
              "d:awake d:enable d:start d:update d:late b:awake b:enable b:start b:update d:update b:late d:late ");
}

TEST(World, AnErrorInAHookIsLoggedAndTheFrameGoesOn)
{
    Runtime::Log::SetEcho(false);
    std::vector<std::string> errors;
    const auto connection = Runtime::Log::ConnectEntryLogged([&](const Runtime::LogEntry& entry) {
        if (entry.type == Runtime::LogType::Exception)
            errors.push_back(std::string(entry.text) + " | " + std::string(entry.stackTrace));
    });
    std::string journal;
    Runtime::World world;
    auto object = world.CreateObject("unit");
    object->AddComponent<Journal>([&](Journal& j) {
        j.journal = &journal;
        j.mark = "a";
        j.failInUpdate = true;
    });
    object->AddComponent<Journal>([&](Journal& j) {
        j.journal = &journal;
        j.mark = "b";
    });
    journal.clear();
    Frame(world);
    // The error costs only the hook that threw it. "b" still gets its update, and "a" itself goes
    // on to its late hook.
    EXPECT_EQ(journal, "a:start b:start a:update b:update a:late b:late ");
    ASSERT_EQ(errors.size(), 1u);
    // The C++ error's type and message stand in for the trace that C++ does not keep.
    EXPECT_EQ(errors[0], "Journal.Update: broken | std.runtime_error: broken");
}

namespace
{
// At the end it still finds its sibling, which has not been torn down yet.
class Sibling : public Runtime::Component
{
public:
    std::string* journal = nullptr;

protected:
    void OnDestroy() override
    {
        // The owner must still be reachable from within this hook for the question to be asked at
        // all.
        const auto other = Owner().GetComponent<Journal>();
        *journal += other ? "sibling found " : "sibling gone ";
    }
};
} // namespace

TEST(World, ShutdownDestroysEverythingAndEachPartStaysReachableUntilItsOwnHooks)
{
    std::string journal;
    {
        Runtime::World world;
        auto object = world.CreateObject("unit");
        // The order of adding matters: this component's destroy hook runs while the journal's
        // component still has both of its last hooks ahead.
        object->AddComponent<Sibling>([&](Sibling& s) { s.journal = &journal; });
        object->AddComponent<Journal>([&](Journal& j) {
            j.journal = &journal;
            j.mark = "a";
        });
        // Leaves in the journal only what the world's destruction at the end of the scope adds.
        journal.clear();
    }
    EXPECT_EQ(journal, "sibling found a:disable a:destroy ");
}

TEST(World, TransformsComposeWithTheirParents)
{
    Runtime::World world;
    auto parent = world.CreateObject("parent");
    auto child = world.CreateObject("child", parent.get());
    parent->GetTransform().localPosition = {10, 0, 0};
    parent->GetTransform().localScale = {2, 2, 2};
    parent->GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    child->GetTransform().localPosition = {1, 0, 0};

    // Scale comes first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), a
    // quarter turn about y makes it (0, 0, -2), and the parent's place moves it to (10, 0, -2).
    const glm::vec3 position = child->Position();
    EXPECT_NEAR(position.x, 10, 1e-5);
    EXPECT_NEAR(position.z, -2, 1e-5);

    // The way back: less the parent's place this is (0, 0, -4), turned back (4, 0, 0), and halved
    // by the scale (2, 0, 0).
    child->SetPosition({10, 0, -4});
    EXPECT_NEAR(child->GetTransform().localPosition.x, 2, 1e-5);
}
