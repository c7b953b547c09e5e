/*
 * Plays out the account conflict that arises when a second device links a Game Center player
 * already held by the first device's account. FirstDeviceLinksGameCenter creates that account and
 * ends its run, a test may then put a save into it, and SecondDeviceLinks drives the link until
 * the conflict has been decided. The tests then compare the account, the save and load locks, the
 * messages and the log. The last test swaps the in-memory cloud store for the game's own cloud
 * data system and makes the read of the other account's save fail.
 */
#include "services/GameCenter.h"
#include "services/playfab/PlayFabClientAPI.h"
#include "vantor/cloud/CloudDataFixture.h"
#include "vantor/cloud/CloudFixture.h"
#include "vantor/cloud/DefaultCloudConflictResolver.h"
#include "vantor/device/Identity.h"
#include "vantor/save/SaveFixture.h"

namespace
{

using namespace Vantor;
using Runtime::LogType;
using System = CloudAuthenticationSystem;

// Both devices are given this same answer, so they present the same player and the second link
// collides with the first.
constexpr const char* GAME_CENTER_ANSWER = R"({"successful":true,"id":"G:1234abcd5678"})";

/// Asks "the player" by answering as the test says, and notes what it was shown.
class PromptingResolver : public DefaultCloudConflictResolver
{
public:
    // While this is empty, a prompt only notes the coins and leaves the conflict undecided.
    std::optional<CloudConflictResolution> pick;
    // Stays empty unless the prompt ran, which is how tests tell that the player was not asked.
    std::optional<std::int64_t> shownLocalCoins;
    std::optional<std::int64_t> shownCloudCoins;

protected:
    void PromptUserToPickSave(std::shared_ptr<PersistentData> localSave,
                              std::shared_ptr<PersistentData> cloudSave) override
    {
        // The default of -1 tells a save without coins from one that holds 0.
        shownLocalCoins = localSave->LoadObject<std::int64_t>("coins", -1);
        shownCloudCoins = cloudSave->LoadObject<std::int64_t>("coins", -1);
        // The true marks the choice as the player's own, which the log reports as "user invoked:
        // True".
        if (pick)
            ResolveConflictWithResolution(*pick, true);
    }
};

/// Downloads the current account's "save_data" into the save system's cloud store, as the player cloud data does.
class BackEndRefresher : public ICloudDataStoreRefresher
{
public:
    // SecondDeviceLinks hands this same object to the save system, so setting its text changes the
    // cloud save that the save system sees.
    std::shared_ptr<SaveTesting::MemoryStore> store = std::make_shared<SaveTesting::MemoryStore>();

    void RefreshCloudDataStore(std::function<void(bool)> callback) override
    {
        // The success callback captures a bare this, so the refresher must live until the answer
        // arrives. The fixture's refresher member keeps it alive.
        Services::PlayFabClientAPI::GetUserData(
            {std::vector<std::string>{"save_data"}, std::nullopt},
            [this, callback](const Services::GetUserDataResult& result) {
                const auto found = result.Data.find("save_data");
                // An account without the key empties the store and still reports success, so "no
                // cloud save" stays distinct from "could not ask". On an error the text is left as
                // it was and the callback gets false.
                store->text = found == result.Data.end() ? std::nullopt : found->second.Value;
                callback(true);
            },
            [callback](const Services::PlayFabError&) { callback(false); });
    }
};

class CloudConflict : public CloudTesting::CloudFixture
{
protected:
    void SetUp() override
    {
        CloudFixture::SetUp();
        // A scene with a single marker object, by which a test can see that the game was
        // restarted.
        folder.Write("package/scenes/Reset.json", R"({"objects":[{"name":"RESET_MARKER","components":[]}]})");
    }

    /// Device A plays first, logs in and links its Game Center player; answers its account.
    std::string FirstDeviceLinksGameCenter()
    {
        StartDevice("A");
        auto system = AddLogin();
        // The ASSERT macros work only in functions that return void, so this helper, which returns
        // the account, uses EXPECT.
        EXPECT_TRUE(RunUntil([&] { return system->systemStatus() == SystemStatus::ready; }));
        system->StartRoutine(system->LinkOrLoginToAuthenticator(gameCenter));
        Services::GameCenter::Answer(GAME_CENTER_ANSWER);
        EXPECT_TRUE(RunUntil([&] { return messages->Count("cloudAuthenticationEvent:Linked") == 1; }));
        EXPECT_EQ(backEnd.CallCount("LoginWithGameCenter"), 0u) << "a free identity needs no login";
        // Copied out while the run is still alive, because EndRun destroys the application.
        auto account = *Identity::cloudUserID();
        EXPECT_EQ(backEnd.AccountOfGameCenterId("G:1234abcd5678"), account);
        EndRun();
        return account;
    }

    // Makes the text to put under an account's "save_data". It leaves the store's compression
    // setting at its default, as BackEndRefresher's store does, so that store can read the text
    // back.
    static std::string Package(std::int64_t coins)
    {
        SaveTesting::MemoryStore store;
        auto data = std::make_shared<PersistentData>();
        data->SaveObject("coins", coins);
        store.StoreData(data);
        return *store.text;
    }

    /// Device B logs in on an account of its own, with `localCoins` saved (none: nothing saved yet), and links the
    /// same Game Center player. Runs until the conflict is decided or `frames` have passed.
    void SecondDeviceLinks(std::optional<std::int64_t> localCoins, std::function<void(PromptingResolver&)> resolver,
                           bool withRefresher = true)
    {
        StartDevice("B");
        system = AddLogin();
        // Without local coins there is nothing to load. That case also skips the wait and the save
        // below, so the local side stays empty.
        saveSystem = Add<SaveSystem>([&](SaveSystem& save) { save.shouldLoadOnStart = localCoins.has_value(); });
        coins = std::make_shared<SaveTesting::Coins>();
        saveSystem->RegisterDataSource(coins);
        refresher = std::make_shared<BackEndRefresher>();
        saveSystem->cloudDataStore = refresher->store;
        // When this is skipped, the login has no way to fetch the other account's save.
        if (withRefresher)
            ICloudDataStoreRefresher::Attach(refresher);
        // The parameter hides the member of the same name, so the member needs this.
        if (resolver)
            this->resolver = Add<PromptingResolver>(resolver);
        recorder.emplace();
        ASSERT_TRUE(RunUntil([&] { return system->systemStatus() == SystemStatus::ready; }));
        // Taken before the link, which may move the identity to the other account.
        own = *Identity::cloudUserID();
        if (localCoins)
        {
            // The save system must be ready before the coins are set and saved, so that its
            // loading does not mix with this save.
            ASSERT_TRUE(RunUntil([&] { return saveSystem->systemStatus() == SystemStatus::ready; }));
            coins->coins = *localCoins;
            ASSERT_TRUE(saveSystem->Save(HashedString("test")));
        }
        // The save made just above is part of this baseline, so tests count only what the link
        // causes.
        savesBefore = recorder->Count("saveDataSaved");
        // Counting starts afresh for the link, so the messages of the login do not show up. The
        // stored parameters of earlier messages are kept.
        messages->names.clear();
        if (installResolver)
            system->cloudConflictResolver = installResolver;
        // The back end outlives the runs and keeps its counts, so the wait below looks for one
        // login more than before and not for a fixed number.
        const auto logins = backEnd.CallCount("LoginWithGameCenter");
        system->StartRoutine(system->LinkOrLoginToAuthenticator(gameCenter));
        Services::GameCenter::Answer(GAME_CENTER_ANSWER);
        // The login alone is not enough: its answer and the calls that follow from it must have
        // arrived too.
        ASSERT_TRUE(
            RunUntil([&] { return backEnd.CallCount("LoginWithGameCenter") == logins + 1 && PendingCalls() == 0; }));
        // Gives the routines two more frames to act on the last answer before the test looks at
        // the result.
        Frames(2);
    }
    static std::size_t PendingCalls() { return Services::PlayFabClientAPI::PendingCalls(); }
    // This is not the opposite of Unlocked. If the link holds just one of the two locks, both
    // methods answer false.
    bool Locked() const
    {
        return saveSystem->saveLock.Contains(System::SAVE_LOCK_LINKING_CLOUD_PROVIDER) &&
               saveSystem->loadLock.Contains(System::SAVE_LOCK_LINKING_CLOUD_PROVIDER);
    }
    bool Unlocked() const { return saveSystem->saveLock.isUnlocked() && saveSystem->loadLock.isUnlocked(); }

    std::shared_ptr<System> system;
    std::shared_ptr<SaveSystem> saveSystem;
    std::shared_ptr<SaveTesting::Coins> coins;
    std::shared_ptr<BackEndRefresher> refresher;
    std::shared_ptr<PromptingResolver> resolver;
    std::optional<SaveTesting::Recorder> recorder;
    // The account device B had before the link, to which an aborted conflict must return.
    std::string own;
    std::size_t savesBefore = 0;
    /// Installed in place of a scene resolver, when set.
    std::shared_ptr<ICloudConflictResolver> installResolver;
};

// The other account has no "save_data", so the refresher reports success with an empty store. The
// 7 local coins then win without a prompt, and the identity moves to the other account.
TEST_F(CloudConflict, AnEmptyCloudSaveKeepsTheLocalOneOnTheOtherAccountWithoutAsking)
{
    const auto other = FirstDeviceLinksGameCenter();
    SecondDeviceLinks(7, [](PromptingResolver&) {});
    EXPECT_EQ(Identity::cloudUserID(), other);
    ASSERT_EQ(messages->Count("cloudAuthenticationEvent:IdChanged"), 1u);
    // The message names the account that was left, which is device B's own.
    EXPECT_EQ(messages->Parameter("cloudAuthenticationEvent:IdChanged", "previousID"), own);
    EXPECT_EQ(messages->Count("cloudConflictResolved"), 0u) << "decided without the player";
    EXPECT_TRUE(Unlocked());
    // The save within SecondDeviceLinks is already in savesBefore, so the one extra save comes
    // from the resolution.
    EXPECT_EQ(recorder->Count("saveDataSaved"), savesBefore + 1) << "the local progress is saved again";
    EXPECT_FALSE(resolver->shownLocalCoins);
    EXPECT_TRUE(log.Has(LogType::Warning, "[CloudAuthenticationSystem] Failed to link GameCenter to " + own))
        << "the identity was taken";
}

// The mirror of the case above: 5 coins in the cloud and no local save. The cloud side wins
// without a prompt, and the reset scene replaces the running game.
TEST_F(CloudConflict, AnEmptyLocalSaveTakesTheCloudSaveAndRestartsTheGame)
{
    const auto other = FirstDeviceLinksGameCenter();
    backEnd.SetPlayerData(other, "save_data", Package(5));
    SecondDeviceLinks(std::nullopt, [](PromptingResolver&) {});
    EXPECT_EQ(Identity::cloudUserID(), other);
    EXPECT_TRUE(World().Find("RESET_MARKER")) << "the reset scene is loaded";
    // Here the locks stay held after the decision, unlike when the local save is kept.
    EXPECT_TRUE(Locked()) << "nothing of this run may overwrite the remote save";
    EXPECT_EQ(messages->Count("cloudConflictResolved"), 0u);
}

TEST_F(CloudConflict, TwoSavesAskThePlayerAndThePickIsAnnounced)
{
    const auto other = FirstDeviceLinksGameCenter();
    backEnd.SetPlayerData(other, "save_data", Package(5));
    // The pick is set while the component is being added, well before the conflict can ask for it.
    SecondDeviceLinks(7, [](PromptingResolver& resolver) { resolver.pick = CloudConflictResolution::useLocal; });
    // Coins of 7 and 5 show which save was passed as which, so swapped arguments would be noticed.
    EXPECT_EQ(resolver->shownLocalCoins, 7);
    EXPECT_EQ(resolver->shownCloudCoins, 5);
    ASSERT_EQ(messages->Count("cloudConflictResolved"), 1u);
    EXPECT_EQ(messages->Parameter("cloudConflictResolved", "resolution"), "useLocal");
    EXPECT_EQ(Identity::cloudUserID(), other);
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(log.Has(LogType::Info, "Resolved conflict with resolution useLocal, user invoked: True"));
}

TEST_F(CloudConflict, AnAbortReturnsToThePlayersOwnAccount)
{
    const auto other = FirstDeviceLinksGameCenter();
    backEnd.SetPlayerData(other, "save_data", Package(5));
    SecondDeviceLinks(7, [](PromptingResolver& resolver) { resolver.pick = CloudConflictResolution::abort; });
    EXPECT_TRUE(Unlocked());
    // The identity is back at once, while currentPlayFabID follows only after a new login has been
    // answered, hence the wait below.
    EXPECT_EQ(Identity::cloudUserID(), own);
    ASSERT_TRUE(RunUntil([&] { return system->currentPlayFabID() == own; })) << "logged back in";
    EXPECT_EQ(messages->Parameter("cloudConflictResolved", "resolution"), "abort");
    // The run ends on the account it began with, so no change of identity is announced.
    EXPECT_EQ(messages->Count("cloudAuthenticationEvent:IdChanged"), 0u);
}

TEST_F(CloudConflict, WithoutAResolverOrWhenItFailsTheConflictIsAborted)
{
    // Stands for a resolver that throws instead of calling back. The login must catch this and
    // abort, or the locks would stay held.
    struct Raising : ICloudConflictResolver
    {
        void ResolveCloudConflict(CloudConflictResolutionCallback) override
        {
            throw Base::InvalidStateError("no UI to ask with");
        }
        void ResetGame() override {}
    };
    const auto other = FirstDeviceLinksGameCenter();
    backEnd.SetPlayerData(other, "save_data", Package(5));
    // The first pass has no resolver at all, the second has one that throws. Both must end in the
    // same abort.
    for (const bool raising : {false, true})
    {
        installResolver = raising ? std::make_shared<Raising>() : nullptr;
        // The empty function adds no resolver to the scene, so installResolver alone decides what
        // the login finds.
        SecondDeviceLinks(7, {});
        EXPECT_TRUE(log.Has(LogType::Error, raising ? "The conflict resolver failed: no UI to ask with"
                                                    : "cloudConflictResolver cannot be null"));
        EXPECT_TRUE(Unlocked()) << raising;
        EXPECT_EQ(Identity::cloudUserID(), own) << raising;
        EXPECT_TRUE(RunUntil([&] { return system->currentPlayFabID() == own; })) << raising;
        // The next pass starts device B again, so this run has to end first. Clearing the log
        // keeps messages of the first pass from satisfying the second.
        EndRun();
        log.Clear();
    }
}

TEST_F(CloudConflict, WithoutCloudDataTheConflictIsAbortedUnseen)
{
    const auto other = FirstDeviceLinksGameCenter();
    backEnd.SetPlayerData(other, "save_data", Package(5));
    // Detaches the refresher, and the false below keeps SecondDeviceLinks from attaching its own.
    // The 5 coins exist but cannot be fetched, and that must not be taken for an empty cloud save,
    // which would let the local one win.
    ICloudDataStoreRefresher::Attach({});
    SecondDeviceLinks(
        7, [](PromptingResolver&) {}, false);
    EXPECT_FALSE(resolver->shownLocalCoins) << "not asked";
    EXPECT_EQ(Identity::cloudUserID(), own);
    EXPECT_TRUE(Unlocked());
    // The link routine ends with the failure, which its runner logs as an exception.
    EXPECT_TRUE(log.Has(LogType::Exception, "[CloudAuthenticationSystem] Could not link GameCenter"));
}

TEST_F(CloudConflict, ALoginThatStaysOnTheAccountResolvesLocallyAtOnce)
{
    const auto other = FirstDeviceLinksGameCenter();
    // The link is refused because the player is taken, and the login that follows it fails. The
    // device therefore never reaches the other account.
    backEnd.FailNext("LoginWithGameCenter", {1123});
    // Picking useRemote makes a mistaken prompt visible, as the outcome would then differ from
    // keeping the local save.
    SecondDeviceLinks(7, [](PromptingResolver& resolver) { resolver.pick = CloudConflictResolution::useRemote; });
    EXPECT_FALSE(resolver->shownLocalCoins);
    EXPECT_EQ(Identity::cloudUserID(), own);
    EXPECT_NE(own, other);
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(log.Has(LogType::Error, "Encountered error while logging in authenticator."));
}

} // namespace

namespace
{

TEST_F(CloudConflict, AForceLinkGroupTakesItsIdentityFromTheAccountThatHeldIt)
{
    const auto other = FirstDeviceLinksGameCenter();
    StartDevice("B");
    // Index 1 is the group AddLogin gives the Game Center authenticator; index 0 holds the device
    // identifier.
    auto system = AddLogin([](System& system) { system.authenticationGroups[1].forceLinkToAccount = true; });
    // Authenticated before the login, as an earlier pass of the run would have left it.
    gameCenter->Authenticate(false, {});
    Services::GameCenter::Answer(GAME_CENTER_ANSWER);
    // No link routine is started here: the login links the group by itself, since its
    // authenticator is already authenticated.
    ASSERT_TRUE(RunUntil([&] { return messages->Count("cloudAuthenticationEvent:Linked") == 1; }));
    const auto own = *Identity::cloudUserID();
    EXPECT_NE(own, other);
    // The player now belongs to device B's account, so the first account has lost it.
    EXPECT_EQ(backEnd.AccountOfGameCenterId("G:1234abcd5678"), own);
    EXPECT_EQ(backEnd.Bodies("LinkGameCenterAccount").back(), R"({"GameCenterId":"G:1234abcd5678","ForceLink":true})");
    EXPECT_EQ(backEnd.CallCount("LinkIOSDeviceID") + backEnd.CallCount("LinkCustomID"), 0u)
        << "the device is linked already";

    // Unlinking reports to the caller first, then announces.
    std::vector<std::string> order;
    system->StartRoutine(
        system->UnlinkAuthenticator(gameCenter, [&](const std::optional<Services::PlayFabError>& error) {
            order.push_back(error ? "error" : "callback");
        }));
    ASSERT_TRUE(RunUntil([&] { return messages->Count("cloudAuthenticationEvent:Unlinked") == 1; }));
    EXPECT_EQ(order, std::vector<std::string>{"callback"});
    EXPECT_FALSE(backEnd.AccountOfGameCenterId("G:1234abcd5678"));

    // The player is no longer linked, so this second attempt fails. The callback receives the
    // error and no message is sent.
    system->StartRoutine(
        system->UnlinkAuthenticator(gameCenter, [&](const std::optional<Services::PlayFabError>& error) {
            order.push_back(error ? "error" : "callback");
        }));
    ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order[1], "error");
    // Leaves time for a wrongly sent message to arrive before the count is checked.
    Frames(2);
    EXPECT_EQ(messages->Count("cloudAuthenticationEvent:Unlinked"), 1u);
    EXPECT_TRUE(log.Has(LogType::Error, "[CloudAuthenticationSystem] Failed to unlink GameCenter. Reason: "));
}

} // namespace

namespace
{

/// Links the authenticator and notes how the link ended: "linked", or the link failure's text.
Runtime::Routine LinkAndNote(std::shared_ptr<System> system, std::shared_ptr<PlayFabAuthenticator> authenticator,
                             std::shared_ptr<std::string> outcome)
{
    // The parameters are taken by value because the coroutine goes on after its caller has
    // returned. Only a link failure is caught; another exception passes on to the routine's
    // runner.
    try
    {
        auto link = system->LinkOrLoginToAuthenticator(std::move(authenticator));
        // A failure inside the link routine is thrown again at this point, where the catch below
        // can see it.
        co_await link;
        *outcome = "linked";
    }
    catch (const CloudLinkError& error)
    {
        *outcome = error.what();
    }
}

/// The account conflict with the game's own cloud data and save system on both devices.
class CloudConflictWithSaves : public CloudTesting::CloudDataFixture
{};

// Four ways of losing the answer are tried, and each must end alike: the link fails, device B
// returns to its own account with its 7 coins, and the other account's save is not touched.
TEST_F(CloudConflictWithSaves, WhenTheOtherAccountsSaveCannotBeReadTheLinkFailsAndThatSaveStaysAsItWas)
{
    // Device A's account holds the Game Center player and a save of 5 coins.
    StartGame("A", "phone-a");
    ASSERT_TRUE(RunUntilSettled());
    const auto other = Account();
    login->StartRoutine(login->LinkOrLoginToAuthenticator(gameCenter));
    Services::GameCenter::Answer(GAME_CENTER_ANSWER);
    ASSERT_TRUE(RunUntil([&] { return messages->Count("cloudAuthenticationEvent:Linked") == 1; }));
    bag->values["coins"] = std::int64_t(5);
    EndRun();
    // A copy of the stored save, compared after each case. The lookup throws if the account has
    // none, so the test cannot go on without something to compare.
    const auto otherSave = backEnd.FindAccount(other)->readOnlyData.at("save_data");

    struct Case
    {
        const char* name;
        // When empty, the answer is held back instead of being made to fail.
        std::optional<Devkit::PlayFabBackEnd::Failure> failure;
        bool resolverGoneFirst = false;
    };
    // Each case has its own home folder and device identifier, so it gets an account and a save
    // untouched by the cases before it.
    for (const auto& [name, failure, resolverGoneFirst] :
         {Case{"transport error", Devkit::PlayFabBackEnd::Failure::Transport()},
          Case{"error reply", Devkit::PlayFabBackEnd::Failure{1123}},
          Case{"unreadable reply", Devkit::PlayFabBackEnd::Failure::Unreadable()},
          Case{"reply after the resolver is gone", std::nullopt, true}})
    {
        // Device B plays on an account of its own, with 7 coins, and links the same Game Center player.
        StartGame(std::string("B-") + name, std::string("phone-b-") + name);
        auto prompt = Add<PromptingResolver>();
        ASSERT_TRUE(RunUntilSettled()) << name;
        const auto own = Account();
        bag->values["coins"] = std::int64_t(7);
        ASSERT_TRUE(save->Save(HashedString("test"))) << name;
        ASSERT_TRUE(RunUntilAnswered()) << name;
        // Set up only after the earlier calls have been answered, so that it strikes the read made
        // during the link and not one left over from the start or the save.
        if (failure)
            backEnd.FailNext("GetUserReadOnlyData", *failure);
        else
            backEnd.HoldAnswers("GetUserReadOnlyData");
        const auto outcome = std::make_shared<std::string>();
        login->StartRoutine(LinkAndNote(login, gameCenter, outcome));
        Services::GameCenter::Answer(GAME_CENTER_ANSWER);
        if (resolverGoneFirst)
        {
            // The load lock shows that the link is under way, and the pending call that its read
            // is still unanswered. Only then is the resolver removed.
            ASSERT_TRUE(RunUntil([&] {
                return save->loadLock.Contains(System::SAVE_LOCK_LINKING_CLOUD_PROVIDER) &&
                       backEnd.CallCount("GetUserReadOnlyData") > 0 && Services::PlayFabClientAPI::PendingCalls() > 0;
            })) << name;
            World().Destroy(prompt->Owner());
            // One frame lets the destruction take effect before the held reply is released, so the
            // reply finds no resolver.
            Frames(1);
            backEnd.ReleaseHeld();
        }
        // The outcome stays empty until the routine has ended, either way.
        ASSERT_TRUE(RunUntil([&] { return !outcome->empty(); })) << name;
        EXPECT_NE(outcome->find("[CloudAuthenticationSystem] Could not link GameCenter"), std::string::npos)
            << name << ": " << *outcome;
        // The local pointer keeps the resolver object alive even after its owner was destroyed, so
        // this can still be read.
        EXPECT_FALSE(prompt->shownLocalCoins) << name << ": nothing to show the player";
        EXPECT_EQ(Account(), own) << name;
        EXPECT_TRUE(save->saveLock.isUnlocked() && save->loadLock.isUnlocked()) << name;
        ASSERT_TRUE(RunUntil([&] { return login->currentPlayFabID() == own; })) << name;
        ASSERT_TRUE(RunUntilAnswered()) << name;
        // The player stays with the first account, so the next case meets the same conflict.
        EXPECT_EQ(backEnd.AccountOfGameCenterId("G:1234abcd5678"), other) << name << ": the link is left undone";

        // The game goes on with its own save, which reaches its own account only.
        ASSERT_TRUE(save->Save(HashedString("test"))) << name;
        ASSERT_TRUE(RunUntilAnswered()) << name;
        // A save sent under the wrong account would replace the 5 coins here.
        EXPECT_EQ(backEnd.FindAccount(other)->readOnlyData.at("save_data"), otherSave)
            << name << ": the other account's save is unchanged, byte for byte";
        EXPECT_EQ(
            Unpackage(backEnd.FindAccount(own)->readOnlyData.at("save_data"))->LoadObject<std::int64_t>("coins", 0), 7)
            << name;
        // The local store is checked as well as the account, since either one could have taken the
        // other save.
        EXPECT_EQ(save->localDataStore->GetStoredData()->LoadObject<std::int64_t>("coins", 0), 7) << name;
        EndRun();
    }
}

} // namespace
