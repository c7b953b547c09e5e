#pragma once

// The sample's side of the economy, which the framework leaves to the game: the wallet and where it is saved, the
// handlers that grant coins and items into it, the listener that pays repeating rewards, and a shop that, once the
// save has loaded, buys a sword for coins, unlocks the second level and claims the welcome letter, each only once,
// and tells what it found.

#include "vantor/core/BehaviourSingleton.h"
#include "vantor/economy/Awardable.h"
#include "vantor/economy/Wallet.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/save/IPersistentDataSource.h"

#include <memory>
#include <string>

namespace Sample
{

/// The player's coins and items, one wallet key each, saved under "sampleWallet" in its masked form. A new player
/// starts with 100 coins.
class SampleWallet : public Vantor::BehaviourSingleton<SampleWallet>, public Vantor::IPersistentDataSource
{
public:
    static inline const Vantor::HashedString SAVE_KEY{"sampleWallet"};
    static constexpr double STARTING_COINS = 100;

    void SaveData(Vantor::PersistentData& persistentData) override;
    Vantor::PersistentLoadResolution LoadData(Vantor::PersistentData& persistentData) override;

    std::shared_ptr<Vantor::Wallet> wallet = std::make_shared<Vantor::Wallet>();

protected:
    void Start() override;
};

/// Grants its kind into the sample's wallet.
class WalletHandler : public Vantor::BaseAwardableHandler
{
public:
    using BaseAwardableHandler::BaseAwardableHandler;
    void Award(const Vantor::Awardable& awardable, const Vantor::AwardContext& context) override;
    double GetAmountOwned(const Vantor::Awardable& awardable) const override;
};

class CoinsHandler : public WalletHandler
{
public:
    CoinsHandler() : WalletHandler("coins") {}
};

class GemHandler : public WalletHandler
{
public:
    GemHandler() : WalletHandler("gem") {}
};

class SwordHandler : public WalletHandler
{
public:
    SwordHandler() : WalletHandler("sword") {}
};

/// Grants a repeating group's items once for every cycle that a payout announces.
class SamplePayoutListener : public Vantor::BaseBehaviour, public Vantor::IMessageObserver
{
protected:
    void Awake() override;
};

/// Plays the sample's economy once the systems have started.
class SampleShop : public Vantor::BaseBehaviour, public Vantor::IMessageObserver
{
public:
    static constexpr const char* WELCOME_LETTER = "5a3e0c1e-7d2b-4c8e-9f10-000000000001";

protected:
    void Awake() override;

private:
    void Play();

    bool m_played = false;
};

void RegisterEconomyTypes();

} // namespace Sample
