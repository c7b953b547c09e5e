// The sample's side of the economy (its wallet, handlers, payout listener and shop) over the framework's systems,
// across a save and a fresh start on a stepped trusted clock.
#include "base/Files.h"
#include "native/EconomySample.h"
#include "support/Paths.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/assets/SystemFixture.h"
#include "vantor/economy/AwardableServiceBootstrap.h"
#include "vantor/economy/PurchaseProcessors.h"
#include "vantor/economy/PurchaseSystem.h"
#include "vantor/economy/RepeatingAwardablesSystem.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/time/TimeSystem.h"
#include "vantor/unlocks/LockedContentSystem.h"

namespace
{

using namespace Vantor;

const Base::DateTime start = Base::DateTime::FromParts({2026, 3, 1, 12}, Base::DateTimeKind::Utc);

class SampleEconomyTest : public VantorTesting::SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        static const bool registered = (Sample::RegisterEconomyTypes(), true);
        (void)registered;
        folder.Write("package/resources/StaticData/Purchasables.json",
                     Base::ReadFile(Testing::SourcePath("sample/content/resources/StaticData/Purchasables.json")));
    }

    /// One run of the sample: the framework's economy systems, the sample's components and the trusted clock at
    /// `now`, played until the shop has told what it found. Without `canPay` the scene has no processor for coins.
    void Run(Base::DateTime now, bool canPay = true)
    {
        clock = std::make_shared<FixedTimeProvider>();
        clock->fixedTime = now;
        Start();
        Add<LocalAssetLoader>();
        Add<AwardableServiceBootstrap>();
        Add<FreePurchaseProcessor>();
        if (canPay)
            Add<VirtualCurrencyPurchaseProcessor>();
        Add<PurchaseSystem>();
        saves = Add<SaveSystem>([](SaveSystem& system) { system.shouldCompressSaveData = false; });
        Add<LockedContentSystem>();
        Add<MailSystem>();
        Add<RepeatingAwardablesSystem>();
        Add<TimeSystem>([](TimeSystem& system) { system._activeTimeProviderName = "Fixed"; })->AddTimeProvider(clock);
        wallet = Add<Sample::SampleWallet>();
        Add<Sample::SamplePayoutListener>();
        Add<Sample::SampleShop>();
        Frames(8);
        ASSERT_TRUE(loader->isLoadingComplete());
    }
    /// Saves, as the application does when it ends, and ends the run.
    void EndRun()
    {
        ASSERT_TRUE(saves->Save("test"));
        application->GetWorld().Shutdown();
        application.reset();
        Messenger::RemoveAllObservers();
        ServiceProvider::ResetDefaultProvider();
        log.Clear();
    }
    /// Moves the trusted clock a second and plays a frame, `count` times.
    void Seconds(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            clock->fixedTime = Base::DateTime{clock->fixedTime->ticks + Base::TimeSpan::TicksPerSecond};
            Frames(1);
        }
    }
    std::string Told() const
    {
        const auto lines = log.Lines(Runtime::LogType::Plain);
        for (const auto& line : lines)
            if (line.starts_with("economy: "))
                return line;
        return "";
    }
    double Coins() const { return wallet->wallet->Get("coins"); }

    std::shared_ptr<FixedTimeProvider> clock;
    std::shared_ptr<SaveSystem> saves;
    std::shared_ptr<Sample::SampleWallet> wallet;
};

TEST_F(SampleEconomyTest, ANewPlayerBuysUnlocksAndClaimsOnceAndFindsItAllOnTheNextRun)
{
    Run(start);
    EXPECT_EQ(Told(), "economy: bought the sword, unlocked levels/2, claimed the welcome letter, started the daily "
                      "coins; coins 70, swords 1, gems 5, levels/2 unlocked, welcome letter claimed");
    Seconds(5);
    EXPECT_EQ(Coins(), 100) << "three cycles of ten coins";
    EndRun();

    Run(Base::DateTime{start.ticks + 60 * Base::TimeSpan::TicksPerSecond});
    EXPECT_EQ(Told(), "economy: nothing new; coins 100, swords 1, gems 5, levels/2 unlocked, welcome letter claimed");
    Seconds(5);
    EXPECT_EQ(Coins(), 100);
}

TEST_F(SampleEconomyTest, TheGiftOfCoinsWaitsForTheFirstSwordAndComesOnce)
{
    Run(start, false);
    EXPECT_TRUE(Told().starts_with("economy: could not buy the sword (1004), unlocked levels/2")) << Told();
    EndRun();

    // The next run buys the sword; the gift comes with it, once.
    Run(start);
    EXPECT_TRUE(Told().starts_with("economy: bought the sword, started the daily coins; coins 70")) << Told();
    Seconds(5);
    EXPECT_EQ(Coins(), 100);
}

} // namespace
