/*
 * Runs the game's cloud features together against the loopback back end and records what they load
 * and grant. StartGame builds a run whose systems wait for one another: the player cloud data
 * comes first, then the support system if asked for, and the save system last. It runs no frames
 * itself, so a test follows it with RunUntilSettled and finishes with EndRun before starting the
 * next device. Bag stands in for the game's state, while awards and transactions collect what the
 * award service announces.
 */
#pragma once

#include "services/playfab/PlayFabClientAPI.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/cloud/CloudFixture.h"
#include "vantor/cloud/PlayerCloudDataSystem.h"
#include "vantor/cloud/TitleCloudDataSystem.h"
#include "vantor/device/Identity.h"
#include "vantor/economy/AwardableService.h"
#include "vantor/economy/PurchaseProcessors.h"
#include "vantor/economy/PurchaseSystem.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/save/SaveFixture.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/support/PlayerSupportSystem.h"
#include "vantor/support/SupportGivers.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CloudTesting
{

/// A data source of named values: saves them all and keeps every copy it is given.
class Bag : public Base::Object, public Vantor::IPersistentDataSource
{
public:
    std::map<std::string, Base::Value> values;
    // Null until the first load, then replaced by each later one.
    std::shared_ptr<Vantor::PersistentData> loaded;

    void SaveData(Vantor::PersistentData& data) override
    {
        for (const auto& [key, value] : values)
            data.SaveObject(key, value);
    }
    Vantor::PersistentLoadResolution LoadData(Vantor::PersistentData& data) override
    {
        // Copied because the data belongs to the caller, while tests read it after the load has
        // ended.
        loaded = std::make_shared<Vantor::PersistentData>(data);
        return Vantor::PersistentLoadResolution::successful;
    }
    // Answers -1 both when nothing was loaded and when the loaded data lacks the key.
    std::int64_t Loaded(const char* key) const { return loaded ? loaded->LoadObject<std::int64_t>(key, -1) : -1; }
};

/// Grants nothing itself: the award service's `Awarded` tells the tests what was granted. It raises for the kind
/// "broken", as a faulty game handler would.
class QuietHandler : public Vantor::BaseAwardableHandler
{
public:
    using BaseAwardableHandler::BaseAwardableHandler;
    void Award(const Vantor::Awardable& item, const Vantor::AwardContext&) override
    {
        if (item.kind == Vantor::HashedString("broken"))
            throw Base::InvalidStateError("The handler of broken things broke");
    }
    double GetAmountOwned(const Vantor::Awardable&) const override { return 0; }
};

/// Devices that play the game against the back end: the login, the save system waiting for the player cloud data,
/// the mailbox, the award service and, on request, the player support with its givers and a purchase system.
class CloudDataFixture : public CloudFixture
{
protected:
    // One item that can be had for free and one that needs an in-app purchase. The quantities 5
    // and 100 tell in the awards which of them was granted.
    static constexpr const char* purchasables = R"([
        {"id":"starter","cost":{"$type":"Vantor.FreeCost"},"items":[{"kind":"gem","quantity":5}]},
        {"id":"premium","cost":{"$type":"Vantor.InAppPurchaseCost","iapID":"gems_100"},"items":[{"kind":"gem","quantity":100}]}
    ])";

    void SetUp() override
    {
        CloudFixture::SetUp();
        folder.Write("package/resources/StaticData/Purchasables.json", purchasables);
    }

    /// A run on the home folder `home` of a device whose identifier (and so account) is `phone`.
    void StartGame(const std::string& home, const std::string& phone,
                   std::function<void(Vantor::PlayerCloudDataSystem&)> configure = {}, bool withSupport = false)
    {
        Runtime::ApplicationSettings settings;
        settings.packagePath = folder / "package";
        settings.homePath = folder / ("home-" + home);
        settings.device.uniqueIdentifier = phone;
        // Replaces the application of an earlier run, so what follows is added to a new scene.
        application.emplace(std::move(settings));
        Services::PlayFabSettings::staticPlayer.ForgetAllCredentials();
        messages.emplace();
        awards.clear();
        loader = Add<Vantor::SystemLoader>();
        // The award service is registered before the systems are added, so they can find it from
        // their first frame.
        awarder = std::make_shared<Vantor::AwardableService>();
        Vantor::ServiceProvider::DefaultProvider()->AddService<Vantor::IAwarder>(awarder);
        for (const auto* kind : {"coins", "gem", "broken"})
            awarder->AddHandler(std::make_shared<QuietHandler>(Vantor::HashedString(kind)));
        awarded = awarder->Awarded().Connect(
            [this](const std::vector<Vantor::Awardable>& items, const std::optional<std::string>& reason,
                   const std::optional<std::string>& source, const std::optional<std::string>& transaction) {
                // One announcement adds a line for each item but a single transaction. Two items
                // awarded together give two lines in awards and one entry in transactions.
                for (const auto& item : items)
                    awards.push_back(item.ToString() + " " + reason.value_or("-") + " " + source.value_or("-"));
                transactions.push_back(transaction.value_or(""));
            });
        login = AddLogin();
        mail = Add<Vantor::MailSystem>();
        // The caller's function runs last, so it can override the support setting made here.
        cloud = Add<Vantor::PlayerCloudDataSystem>([&](Vantor::PlayerCloudDataSystem& system) {
            system.attachToSupportSystem = withSupport;
            if (configure)
                configure(system);
        });
        // The save system waits for these, so it does not load before the player cloud data is
        // ready.
        std::vector<Runtime::Ref<Runtime::Component>> waitFor{Runtime::Ref<Runtime::Component>(cloud)};
        if (withSupport)
        {
            Add<Vantor::LocalAssetLoader>();
            Add<Vantor::FreePurchaseProcessor>();
            purchases = Add<Vantor::PurchaseSystem>();
            // At this point the list holds only the cloud data. The support system joins it
            // afterwards, so it never waits for itself, while the save system waits for both.
            support = Add<Vantor::PlayerSupportSystem>(
                [&](Vantor::PlayerSupportSystem& system) { system.referencedDependencies = waitFor; });
            waitFor.emplace_back(support);
            Add<Vantor::SupportAwardablesGiver>();
            Add<Vantor::SupportPurchasableGiver>();
            Add<Vantor::SupportMailGiver>();
            Add<Vantor::SupportMessageDispatcher>();
        }
        save = Add<Vantor::SaveSystem>([&](Vantor::SaveSystem& system) { system.referencedDependencies = waitFor; });
        // Registered before a frame has run, so the bag takes part in the first load.
        bag = std::make_shared<Bag>();
        save->RegisterDataSource(bag);
    }

    /// Runs until every system has started and every call has been answered.
    bool RunUntilSettled()
    {
        // Both conditions are needed: no call is pending before the login has sent its first, and
        // calls may still be out when loading is complete.
        return RunUntil([&] { return loader->isLoadingComplete() && Services::PlayFabClientAPI::PendingCalls() == 0; });
    }
    bool RunUntilAnswered()
    {
        // Returns at once, without running a frame, if no call is pending.
        return RunUntil([&] { return Services::PlayFabClientAPI::PendingCalls() == 0; });
    }

    std::string Account() const { return Vantor::Identity::cloudUserID().value_or(""); }
    /// A package as the stores write it.
    static std::string Package(const std::map<std::string, Base::Value>& values)
    {
        SaveTesting::MemoryStore store;
        // Must match the setting in Unpackage, or the text written here could not be read there.
        store.compressData = true;
        auto data = Vantor::PersistentData::CreateEmpty();
        for (const auto& [key, value] : values)
            data->SaveObject(key, value);
        store.StoreData(data);
        return *store.text;
    }
    static std::shared_ptr<Vantor::PersistentData> Unpackage(const std::string& text)
    {
        SaveTesting::MemoryStore store;
        store.compressData = true;
        return store.UnpackageAndDeserialize(text);
    }
    std::optional<std::string> PlayerData(const std::string& account, const std::string& key) const
    {
        const auto found = backEnd.FindAccount(account);
        // An unknown account and a missing key give the same empty answer. Only data is searched,
        // not readOnlyData, where the game's save is kept.
        if (!found || !found->data.contains(key))
            return std::nullopt;
        return found->data.at(key);
    }

    std::shared_ptr<Vantor::CloudAuthenticationSystem> login;
    std::shared_ptr<Vantor::MailSystem> mail;
    std::shared_ptr<Vantor::PlayerCloudDataSystem> cloud;
    std::shared_ptr<Vantor::PurchaseSystem> purchases;
    std::shared_ptr<Vantor::PlayerSupportSystem> support;
    std::shared_ptr<Vantor::SaveSystem> save;
    std::shared_ptr<Bag> bag;
    std::shared_ptr<Vantor::AwardableService> awarder;
    Base::Connection awarded;
    /// "kind, xN reason source", one line an item.
    std::vector<std::string> awards;
    // One entry for each announcement, empty when it named no transaction.
    std::vector<std::string> transactions;
};

} // namespace CloudTesting
