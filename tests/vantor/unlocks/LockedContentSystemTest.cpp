#include "vantor/unlocks/LockedContentSystem.h"

#include "vantor/assets/SystemFixture.h"
#include "vantor/unlocks/ContentLock.h"

namespace
{

using namespace Vantor;

// Carries no state; it serves only as the identity under which the handler is registered.
struct Observer : IMessageObserver
{};

class LockedContentTest : public VantorTesting::SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        Start();
        system = Add<LockedContentSystem>();
        Frames(1);
        Messenger::RegisterObserver(
            LockedContentSystem::MESSAGE_CONTENT_STATE_CHANGED, observer,
            [this](SmartDictionary& parameters) { changes.push_back(parameters.GetValue<std::string>("contentID")); });
    }

    /// The ids of `ids` that read as unlocked, joined by blanks.
    std::string Unlocked(std::initializer_list<const char*> ids) const
    {
        std::string text;
        for (const char* id : ids)
            if (system->IsContentUnlocked(id))
                text += (text.empty() ? "" : " ") + std::string(id);
        return text;
    }

    std::shared_ptr<LockedContentSystem> system;
    Observer observer;
    std::vector<std::string> changes;
};

TEST_F(LockedContentTest, CategoriesCoverThePathsBelowTheirSlash)
{
    system->UnlockContent("weapons/*");
    // "weapons" has no slash and so lies outside its own category, while deeper paths are inside.
    EXPECT_EQ(Unlocked({"weapons/sword", "weapons/swords/excalibur", "armor/helmet", "weapons"}),
              "weapons/sword weapons/swords/excalibur");

    // A temporary lock on one id outweighs the unlocked category, and the rest of the category
    // stays open.
    system->TemporarilyLockContent("weapons/sword");
    EXPECT_EQ(Unlocked({"weapons/sword", "weapons/bow"}), "weapons/bow");
    system->UnlockContent("weapons/sword");
    EXPECT_EQ(Unlocked({"weapons/sword"}), "weapons/sword");
    system->TemporarilyLockContent("weapons/sword");
    system->UnlockContent("weapons/*");
    EXPECT_EQ(Unlocked({"weapons/sword"}), "weapons/sword") << "a category lifts the locks inside it";

    system->UnlockContent("weapons/sword");
    system->UnlockContent("weapons/sword");
    EXPECT_EQ(changes.back(), "weapons/sword");
    // Five unlocks or locks above and the two repeated unlocks make 7.
    EXPECT_EQ(changes.size(), 7u) << "every call is told, also one that changed nothing";
}

TEST_F(LockedContentTest, OnlyWholeSegmentsOfAStarAreWildcards)
{
    system->UnlockContent("weapons/sword");
    // The star is only part of a segment here, so "weap*" is an ordinary id and opens neither
    // "weapons/bow" nor anything else.
    system->UnlockContent("weap*");
    system->UnlockContent("*x");
    EXPECT_EQ(Unlocked({"weapons/sword", "weap*", "weapons/bow", "*x", "ax"}), "weapons/sword weap* *x");
    EXPECT_EQ(system->unlockedContentIDs().size(), 3u);

    system->TemporarilyLockContent("weapons/*");
    system->TemporarilyLockContent("weap*");
    // The category lock covers the sword although it was unlocked by its own id; "*x" was not
    // locked and stays open.
    EXPECT_EQ(Unlocked({"weapons/sword", "weap*", "*x"}), "*x");
}

TEST_F(LockedContentTest, TheGlobalWildcardKeepsOrLiftsTemporaryLocks)
{
    system->TemporarilyLockContent("*");
    system->UnlockContent("weapons/*");
    // Unlocking a category does not lift a lock on "*"; only unlocking "*" itself does.
    EXPECT_EQ(Unlocked({"weapons/sword"}), "");
    system->UnlockContent("*");
    EXPECT_EQ(Unlocked({"weapons/sword", "anything"}), "weapons/sword anything");

    system->TemporarilyLockContent("weapons/sword");
    system->UnlockContent("*");
    // Unlike a category, "*" leaves the locks on single ids in place.
    EXPECT_EQ(Unlocked({"weapons/sword", "weapons/bow"}), "weapons/bow") << "unlocking \"*\" keeps temporary locks";
}

TEST_F(LockedContentTest, RequestsByMessageAndContentLocksFollowTheState)
{
    auto lockObject = World().CreateObject("lock");
    std::vector<bool> states;
    auto lock = lockObject->AddComponent<ContentLock>([&](ContentLock& added) {
        added.contentID = "levels/2";
        // Connected in the initializer to catch the first report, which is false. Release lets the
        // connection outlast this statement.
        added.onStateChanged.Connect([&](bool unlocked) { states.push_back(unlocked); }).Release();
    });
    int unlockedCalls = 0;
    auto connection = lock->onUnlocked.Connect([&] { ++unlockedCalls; });
    Frames(1);
    EXPECT_EQ(states, std::vector<bool>{false});

    Messenger::Dispatch("requestContentUnlock?contentID=levels/*");
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_EQ(unlockedCalls, 1);
    Messenger::Dispatch("requestContentTemporarilyLocked?contentID=levels/2");
    // Without a contentID the request changes nothing, so the last state stays false.
    Messenger::Dispatch("requestContentUnlock");
    EXPECT_EQ(states, (std::vector<bool>{false, true, false}));

    system->GetWorld().Destroy(system->Owner());
    Frames(1);
    // With the system gone, a lock reads as locked.
    EXPECT_FALSE(lock->IsUnlocked());
}

} // namespace
