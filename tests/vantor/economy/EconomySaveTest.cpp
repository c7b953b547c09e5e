// The economy across a save and a fresh start: purchases, unlocks, repeating rewards and mail, on a stepped trusted
// clock, with the saved JSON checked member by member.
#include "base/Files.h"
#include "base/Json.h"
#include "vantor/economy/EconomyFixture.h"
#include "vantor/economy/RepeatingAwardablesSystem.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/time/TimeSystem.h"
#include "vantor/unlocks/LockedContentSystem.h"

#include <boost/json.hpp>

namespace
{

using namespace Vantor;

// Has no content of its own; the registration needs an observer object to belong to.
struct Observer : IMessageObserver
{};

const Base::DateTime start = Base::DateTime::FromParts({2026, 3, 1, 12}, Base::DateTimeKind::Utc);
constexpr std::int64_t second = Base::TimeSpan::TicksPerSecond;
constexpr const char* claimedGuid = "00000000-0000-0000-0000-0000000000c1";
constexpr const char* keptGuid = "00000000-0000-0000-0000-0000000000c2";

class EconomySaveTest : public EconomyTesting::EconomyFixture
{
protected:
    /// One run of the game: every economy system, a save system writing plain JSON, and the trusted clock at `now`.
    void Run(Base::DateTime now)
    {
        clock = std::make_shared<FixedTimeProvider>();
        clock->fixedTime = now;
        // The balance is set afresh in each run, so it says nothing about what was saved.
        wallet->Set("coins", 25);
        StartEconomy([this] {
            // Without compression the file can be parsed directly as JSON by SavedFile.
            saves = Add<SaveSystem>([](SaveSystem& system) { system.shouldCompressSaveData = false; });
            unlocks = Add<LockedContentSystem>();
            mail = Add<MailSystem>();
            repeating = Add<RepeatingAwardablesSystem>();
            auto time = Add<TimeSystem>([](TimeSystem& system) { system._activeTimeProviderName = "Fixed"; });
            time->AddTimeProvider(clock);
            // Registered before the first frame, because a payout due after time away is made
            // while the systems start.
            Messenger::RegisterObserver(
                RepeatingAwardablesSystem::MESSAGE_REPEATING_AWARDABLES_PAYOUT, observer,
                [this](SmartDictionary& parameters) { payouts.push_back(parameters.GetValue<int>("cycles")); });
        });
        ASSERT_EQ(saves->systemStatus(), SystemStatus::ready);
        ASSERT_EQ(repeating->systemStatus(), SystemStatus::ready);
    }
    // Takes down the application, the observers and the services but leaves the folder, so the
    // next Run finds the save file. The logs are emptied so that later checks see just the new
    // run.
    void EndRun()
    {
        application.reset();
        Messenger::RemoveAllObservers();
        ServiceProvider::ResetDefaultProvider();
        granted.clear();
        payouts.clear();
    }
    /// Moves the trusted clock and plays a frame.
    void Step(std::int64_t seconds)
    {
        // Run must have set the clock before. The seconds are converted to ticks and the frame
        // lets the systems notice the new time.
        clock->fixedTime = Base::DateTime{clock->fixedTime->ticks + seconds * second, Base::DateTimeKind::Utc};
        Frames(1);
    }
    boost::json::object SavedFile() const
    {
        return Base::ParseJson(Base::ReadFile(folder / "home/files/saveData.dat")).as_object();
    }
    // The extra text is pasted in after the awardables, so it must begin with a comma, as in
    // ,"timeWindowRules":[...].
    static std::shared_ptr<BasicMailLetter> Letter(const char* guid, const char* extra = "")
    {
        return BasicMailLetter::FromJson(Base::ParseJson(
            std::string(R"({"guid":")") + guid + R"(","awardables":[{"kind":"gem","quantity":2}])" + extra + "}"));
    }

    std::shared_ptr<FixedTimeProvider> clock;
    std::shared_ptr<SaveSystem> saves;
    std::shared_ptr<LockedContentSystem> unlocks;
    std::shared_ptr<MailSystem> mail;
    std::shared_ptr<RepeatingAwardablesSystem> repeating;
    Observer observer;
    std::vector<int> payouts;
};

TEST_F(EconomySaveTest, EverythingBoughtUnlockedPaidAndReadComesBackAfterAFreshStart)
{
    Run(start);
    // The sword takes the balance from 25 to 15 and the starter is free.
    system->StartPurchase(Request("sword"));
    system->StartPurchase(Request("starter"));
    EXPECT_EQ(wallet->Get("coins"), 15);
    unlocks->UnlockContent("levels/*");
    unlocks->TemporarilyLockContent("levels/3");
    // Repeats the starter's items for three cycles of 60 seconds. With immediate set to false the
    // first payout waits for a full cycle, so one step of 60 seconds pays exactly one.
    ASSERT_TRUE(repeating->RegisterRepeatingAwardableGroup(repeating->ConstructRepeatingAwardableGroup(
        *SmartDictionary::ConstructFromQuery("fromPurchasable?id=starter&cycleDuration=60&cycles=3&immediate=false"))));
    Step(60);
    EXPECT_EQ(payouts, std::vector<int>{1});

    ASSERT_TRUE(mail->AddPersistentLetter(Letter(claimedGuid)));
    ASSERT_TRUE(mail->AddPersistentLetter(
        Letter(keptGuid, R"(,"timeWindowRules":[{"kind":"NoLaterThanRelative","arg":"1.00:00:00"}])")));
    // The two letters take different paths: this one is read but kept, while the other is claimed
    // and leaves the mailbox, so that its guid has to be remembered as deleted.
    mail->MarkLetterAsRead(*mail->FindLetterWithGUID(keptGuid));
    mail->FindLetterWithGUID(claimedGuid)->Claim({});
    ASSERT_TRUE(saves->Save("test"));

    const auto saved = SavedFile();
    const auto& statistics = saved.at("purchasableStatistics").as_array();
    // Purchasables that were not bought have no entry, and the two that were stand in the order of
    // purchase.
    ASSERT_EQ(statistics.size(), 2u);
    EXPECT_EQ(statistics[0].at("id"), "sword");
    EXPECT_EQ(statistics[0].at("buys"), 1);
    EXPECT_EQ(statistics[0].at("views"), 0);
    EXPECT_EQ(statistics[0].at("owned"), false);
    EXPECT_TRUE(statistics[0].at("lastBuy").is_string());
    // A date that was never set is left out instead of being written as null.
    EXPECT_FALSE(statistics[0].as_object().contains("lastView"));
    EXPECT_EQ(statistics[1].at("id"), "starter");
    // One purchase of the starter gives 2, as its tag list names "pack" twice.
    EXPECT_EQ(saved.at("purchasesPerTag"), boost::json::object({{"pack", 2}}));
    EXPECT_EQ(saved.at("iapTransactionRecords"), boost::json::array());
    EXPECT_EQ(saved.at("unlockedContent"), boost::json::array({"levels/*"}));
    EXPECT_EQ(saved.at("tempLockedContent"), boost::json::array({"levels/3"}));
    const auto& group = saved.at("repeatingAwardableGroups").as_array().at(0).as_object();
    EXPECT_EQ(group.at("id"), "starter");
    // One of three cycles is paid, which leaves 2, and the step ended exactly on the cycle, so
    // nothing has elapsed of the next.
    EXPECT_EQ(group.at("cyclesRemaining"), 2);
    EXPECT_EQ(group.at("cycleDuration"), 60.0);
    EXPECT_EQ(group.at("cycleElapsed"), 0.0);
    EXPECT_EQ(group.at("exceededCyclesAreLost"), true);
    EXPECT_EQ(group.at("maxCyclesDuringPayout"), 1);
    EXPECT_EQ(group.at("items").as_array().at(0).at("kind"), "gem");
    EXPECT_FALSE(group.contains("awardOnCreation"));
    // Noon plus the 60 seconds stepped. Time away is measured from this moment in the next run.
    EXPECT_EQ(saved.at("repeatingAwardableGroupLastEvalTime"), "2026-03-01T12:01:00Z");
    EXPECT_EQ(saved.at("mailDeletedGUIDs"), boost::json::array({claimedGuid}));
    EXPECT_EQ(saved.at("mailReadGUIDs"), boost::json::array({keptGuid}));
    const auto& letters = saved.at("mailLetters").as_array();
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0].at("guid"), keptGuid);
    EXPECT_EQ(letters[0].at("isUserClaimable"), true);
    EXPECT_EQ(saved.at("mailReadDates"), boost::json::object({{keptGuid, "2026-03-01T12:01:00Z"}}));
    EndRun();

    // A fresh start two minutes later.
    Run(Base::DateTime{start.ticks + 180 * second, Base::DateTimeKind::Utc});
    EXPECT_EQ(system->GetPurchasableStatistics("sword", false)->timesPurchased, 1);
    EXPECT_EQ(system->GetTimesTagPurchased("pack"), 2);
    EXPECT_TRUE(unlocks->IsContentUnlocked("levels/2"));
    // The wildcard opens every level, but the saved temporary lock on this one still wins after
    // the restart.
    EXPECT_FALSE(unlocks->IsContentUnlocked("levels/3"));
    // Two minutes away: two cycles, of which the cap pays one; the other is lost and the group has run its course.
    EXPECT_EQ(payouts, std::vector<int>{1});
    EXPECT_TRUE(repeating->repeatingGroups().empty());

    EXPECT_FALSE(mail->AddNonPersistentLetter(Letter(claimedGuid))) << "a claimed letter is never accepted again";
    const auto kept = mail->FindLetterWithGUID(keptGuid);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(mail->IsLetterRead(*kept));
    // The relative window keeps counting from when the letter was added, 60 seconds after the
    // start. Taking the time of loading instead would extend the one-day limit with each launch.
    EXPECT_EQ(kept->timeWindow()->evaluatedDate(), (Base::DateTime{start.ticks + 60 * second}));
    kept->Claim({});
    // The group's payout of gems came during startup, before the logging handler was added, so the
    // letter is the sole entry.
    EXPECT_EQ(granted, std::vector<std::string>{"gem, x2 letter BasicMailLetter"});
}

} // namespace
