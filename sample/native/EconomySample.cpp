/*
 * Keeps the sample's coins and items in one Wallet object, owned by SampleWallet and worked on by
 * the handlers, the purchase processor and the save. SampleWallet::Start has to run before the
 * save is loaded, since it registers the wallet as a data source. The shop acts when the system
 * loader reports that it has finished: Play goes through purchase, unlock, letter and gift, and
 * ends with one summary line. Repeating rewards take a separate path, from the payout message
 * through the awarder service.
 */
#include "native/EconomySample.h"

#include "base/Errors.h"
#include "runtime/io/Log.h"
#include "runtime/random/Random.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/economy/PurchaseProcessors.h"
#include "vantor/economy/PurchaseSystem.h"
#include "vantor/economy/RepeatingAwardablesSystem.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/systems/SystemLoader.h"
#include "vantor/unlocks/LockedContentSystem.h"

#include <boost/json.hpp>

namespace Sample
{

void RegisterEconomyTypes()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    // The award service finds the sample's handlers among the importable classes of this module.
    Vantor::ImportMarks::MarkAssembly("Sample");
    registry.Register<SampleWallet, Vantor::BaseBehaviour, Vantor::IPersistentDataSource>("Sample");
    // Registered ahead of the three handlers that name it as their base. A new kind of item needs
    // a subclass in the header and a line here.
    registry.Register<WalletHandler, Vantor::BaseAwardableHandler>("Sample");
    registry.Register<CoinsHandler, WalletHandler>("Sample");
    registry.Register<GemHandler, WalletHandler>("Sample");
    registry.Register<SwordHandler, WalletHandler>("Sample");
    registry.Register<SamplePayoutListener, Vantor::BaseBehaviour>("Sample");
    registry.Register<SampleShop, Vantor::BaseBehaviour>("Sample");
}

// --- wallet -------------------------------------------------------------------------------------------------------

void SampleWallet::Start()
{
    // Set before the wallet is registered as a data source, so that a loaded wallet replaces these
    // coins. Set after a load, it would overwrite the player's saved amount.
    wallet->Set("coins", STARTING_COINS);
    if (const auto processor = Vantor::VirtualCurrencyPurchaseProcessor::instance())
        processor->wallet = wallet;
    // Before the system loader starts the save system, which gives the loaded copy to its sources.
    if (Vantor::SaveSystem::exists())
        Vantor::SaveSystem::instance()->RegisterDataSource(Base::Share<Vantor::IPersistentDataSource>(*this));
}

void SampleWallet::SaveData(Vantor::PersistentData& persistentData)
{
    persistentData.SaveObject(SAVE_KEY, Base::Value(wallet->ToJson()));
}

Vantor::PersistentLoadResolution SampleWallet::LoadData(Vantor::PersistentData& persistentData)
{
    const auto stored = persistentData.LoadObject<boost::json::value>(SAVE_KEY, nullptr);
    // A save without a wallet is a new player's: the load succeeds and the 100 coins from Start
    // stay.
    if (stored.is_null())
        return Vantor::PersistentLoadResolution::successful;
    // The loaded wallet is assigned into the existing object, not put in its place, because the
    // purchase processor was given that object in Start. When FromJson throws, the assignment is
    // not reached and the wallet keeps what it had.
    try
    {
        *wallet = Vantor::Wallet::FromJson(stored);
    }
    catch (const Base::FormatError& error)
    {
        // Coins that cannot be read are not replaced by a fresh start: the save is the other copy's to give.
        Runtime::Log::Error(std::string("[SampleWallet] ") + error.what());
        return Vantor::PersistentLoadResolution::useAlternate;
    }
    return Vantor::PersistentLoadResolution::successful;
}

// The awardable's kind serves as the wallet key, so {"gem", 5} adds 5 under "gem". The subclasses
// differ only in the kind they pass to the constructor. With no SampleWallet in the scene nothing
// is granted, and GetAmountOwned answers 0.
void WalletHandler::Award(const Vantor::Awardable& awardable, const Vantor::AwardContext&)
{
    if (const auto owner = SampleWallet::instance())
        owner->wallet->AddPositive(awardable.kind, awardable.quantity);
}

double WalletHandler::GetAmountOwned(const Vantor::Awardable& awardable) const
{
    const auto owner = SampleWallet::instance();
    return owner ? owner->wallet->Get(awardable.kind) : 0;
}

// --- repeating rewards --------------------------------------------------------------------------------------------

void SamplePayoutListener::Awake()
{
    Vantor::Messenger::RegisterObserver(
        Vantor::RepeatingAwardablesSystem::MESSAGE_REPEATING_AWARDABLES_PAYOUT, *this,
        [](Vantor::SmartDictionary& parameters) {
            const auto group = parameters.GetValue<Base::Value>("group").AsObject<Vantor::RepeatingAwardableGroup>();
            const auto cycles = parameters.GetValue<int>("cycles");
            const auto awarder = Vantor::ServiceProvider::DefaultProvider()->TryGetService<Vantor::IAwarder>();
            if (!group || !awarder)
                return;
            // The group's items are repeated once per cycle and handed over as a single award
            // under one new GUID. A group of 10 coins announced with 3 cycles becomes three
            // entries of 10, 30 coins in all.
            std::vector<Vantor::Awardable> items;
            for (int cycle = 0; cycle < cycles; ++cycle)
                items.insert(items.end(), group->items.begin(), group->items.end());
            awarder->Award(items, std::string("repeating reward"), group->id.Text(), Runtime::Random::NewGuid());
        });
}

// --- shop -----------------------------------------------------------------------------------------------------------

void SampleShop::Awake()
{
    Vantor::Messenger::RegisterObserver(Vantor::SystemLoader::MESSAGE_SYSTEM_LOADER_FINISHED, *this, [this] {
        if (!m_played)
            Play();
    });
}

void SampleShop::Play()
{
    // Set before the systems are looked up, so a run that lacks one of them logs the error once
    // and does not try again when the loader's message is repeated.
    m_played = true;
    const auto purchases = Vantor::PurchaseSystem::instance();
    const auto unlocks = Vantor::LockedContentSystem::instance();
    const auto mail = Vantor::MailSystem::instance();
    const auto owner = SampleWallet::instance();
    if (!purchases || !unlocks || !mail || !owner)
    {
        Runtime::Log::Error("[SampleShop] The economy systems are missing from the scene");
        return;
    }
    std::vector<std::string> done;

    const auto bought = purchases->GetPurchasableStatistics("sword", false);
    // No record at all and a record with a count of zero both lead to a purchase.
    const bool firstVisit = !bought || bought->timesPurchased == 0;
    bool boughtNow = false;
    if (firstVisit)
    {
        auto request = std::make_shared<Vantor::PurchaseRequest>();
        request->purchasable = purchases->GetPurchasable("sword");
        request->callback = [&done, &boughtNow](const std::shared_ptr<Vantor::PurchaseResult>& result) {
            boughtNow = result->isSuccessful();
            done.push_back(result->isSuccessful()
                               ? "bought the sword"
                               : "could not buy the sword (" + std::to_string(result->errorCode) + ")");
        };
        purchases->StartPurchase(request);
    }
    // The unlock system is asked, not a flag of the shop, so content that is already unlocked is
    // left alone and stays out of the summary.
    if (!unlocks->IsContentUnlocked("levels/2"))
    {
        unlocks->UnlockContent("levels/2");
        done.push_back("unlocked levels/2");
    }
    if (!mail->IsDeleted(WELCOME_LETTER))
    {
        auto letter = std::make_shared<Vantor::BasicMailLetter>();
        // The letter must carry the same fixed GUID that IsDeleted is asked about, here and in the
        // summary. With a fresh GUID for each run the letter would never be found deleted, and its
        // five gems would be offered again.
        letter->guid = WELCOME_LETTER;
        letter->SetTitleText("Welcome");
        letter->awardables = std::vector<Vantor::Awardable>{{"gem", 5}};
        if (mail->AddPersistentLetter(letter))
            letter->Claim([&done](bool claimed) {
                if (claimed)
                    done.push_back("claimed the welcome letter");
            });
    }
    // With the first sword comes a gift of ten coins a second for three seconds, paid as the trusted clock moves. A
    // purchase that failed is tried again on the next run, and the gift waits for it: it is never started twice.
    if (const auto repeating = Vantor::RepeatingAwardablesSystem::instance(); repeating && boughtNow)
        if (repeating->RegisterRepeatingAwardableGroup(repeating->ConstructRepeatingAwardableGroup(
                *Vantor::SmartDictionary::ConstructFromQuery("fromPurchasable?id=daily_coins&cycleDuration=1&cycles=3&"
                                                             "immediate=false"))))
            done.push_back("started the daily coins");

    // A reference to the live wallet, so the summary shows the amounts as they stand when the line
    // is built, after the steps above.
    const auto& wallet = *owner->wallet;
    // The cast drops any fraction: 12.9 coins would be shown as 12.
    const auto amount = [&](const char* key) { return std::to_string(static_cast<long long>(wallet.Get(key))); };
    // The first part lists this run's events, for example "bought the sword, unlocked levels/2",
    // or "nothing new" when done is empty. The rest is asked of the systems again, so it gives the
    // current state even when this run changed nothing.
    Runtime::Log::Plain("economy: " + (done.empty() ? std::string("nothing new") : [&] {
        std::string text;
        for (const auto& each : done)
            text += (text.empty() ? "" : ", ") + each;
        return text;
    }()) + "; coins " + amount("coins") + ", swords " + amount("sword") + ", gems " + amount("gem") + ", levels/2 " +
                        (unlocks->IsContentUnlocked("levels/2") ? "unlocked" : "locked") + ", welcome letter " +
                        (mail->IsDeleted(WELCOME_LETTER) ? "claimed" : "waiting"));
}

} // namespace Sample
