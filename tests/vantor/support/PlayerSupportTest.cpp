/*
 * Plays whole game runs against a simulated back end to check that support profiles are fetched,
 * that their actions are carried out once, and that the shortened profile is uploaded. The profile
 * system fetches the profile, the givers act on it when the loader's message arrives and consume
 * what succeeded, and a later save sends the rest back. Some tests replace the back end with
 * HeldProvider, so that they decide when and how each request is answered. One further test covers
 * the history of cloud users kept on the device. State that must survive from run to run lives in
 * the back end, the device's home or its preferences.
 */
#include "vantor/cloud/CloudDataFixture.h"
#include "vantor/support/AccountHistoryService.h"
#include "vantor/support/SupportProfile.h"

namespace
{

using namespace Vantor;
using Runtime::LogType;

// The profile names the letter by this id, and the test finds it in the mailbox by the same id.
const std::string LETTER = "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9";

/// Answers only when the test says so, and keeps what it was asked to write.
class HeldProvider : public Base::Object, public IPlayerSupportProfileProvider
{
public:
    void GetSupportProfile(std::function<void(std::shared_ptr<IPlayerSupportProfile>)> callback) override
    {
        // One request is held at a time, and a second would replace it. Tests wait until this is
        // set before they answer.
        pendingGet = std::move(callback);
    }
    void SetSupportProfile(std::shared_ptr<IPlayerSupportProfile> profile, std::function<void(bool)> callback) override
    {
        // The profile is turned into text at the moment of the request. The object may change
        // while the upload is pending, and keeping only the pointer would show the later state.
        written.push_back(XmlSerializer::SerializeObject(*profile, true, false));
        pendingSet.push_back(std::move(callback));
    }
    void AnswerSet(bool successful)
    {
        // The callback is taken out of the list before it runs, because it may start the next
        // upload and so add to the same list. There has to be a pending request, as front() on an
        // empty list is undefined.
        auto callback = std::move(pendingSet.front());
        pendingSet.erase(pendingSet.begin());
        callback(successful);
    }

    std::function<void(std::shared_ptr<IPlayerSupportProfile>)> pendingGet;
    std::vector<std::function<void(bool)>> pendingSet;
    std::vector<std::string> written;
};

/// Counts the messages that the profile sends.
class Listener : public IMessageObserver
{
public:
    explicit Listener(const char* name)
    {
        // The handler captures this listener's address, so the listener must stay where it was
        // built. A message without "who" is noted as "-".
        Messenger::RegisterObserver(HashedString(name), *this, [this](SmartDictionary& parameters) {
            heard.push_back(parameters.GetValue<std::string>(HashedString("who"), "-"));
        });
    }
    std::vector<std::string> heard;
};

// The names used here without a declaration, such as awards, log, support and backEnd, are
// inherited from the fixture.
class PlayerSupport : public CloudTesting::CloudDataFixture
{
protected:
    /// A run with the support system over a provider that the test answers, and the givers.
    std::shared_ptr<HeldProvider> StartWithHeldProvider(bool withProvider = true)
    {
        StartDevice("A");
        awarder = std::make_shared<AwardableService>();
        ServiceProvider::DefaultProvider()->AddService<IAwarder>(awarder);
        // The kind "broken" has a handler too, and a later test relies on its award raising an
        // error.
        for (const auto* kind : {"coins", "broken"})
            awarder->AddHandler(std::make_shared<CloudTesting::QuietHandler>(HashedString(kind)));
        // Each award is noted as item text, space, reason, for instance "coins, x2 two"; an award
        // without a reason ends in "-".
        awarded = awarder->Awarded().Connect([this](const std::vector<Awardable>& items, auto reason, auto, auto) {
            for (const auto& item : items)
                awards.push_back(item.ToString() + " " + reason.value_or("-"));
        });
        support = Add<PlayerSupportSystem>();
        auto provider = std::make_shared<HeldProvider>();
        // The provider is set before any frame has run. When it is left out, the system finds none
        // at its start and reports failure.
        if (withProvider)
            support->SetProfileProvider(provider);
        // The purchase and mail givers are added although this run adds no purchase or mail
        // system, so their actions have nothing to work with.
        Add<SupportAwardablesGiver>();
        Add<SupportPurchasableGiver>();
        Add<SupportMailGiver>();
        Add<SupportMessageDispatcher>();
        return provider;
    }
    // Wraps the given actions in a complete profile. The property "a" is there so that a test can
    // remove it and thereby change the profile.
    static std::shared_ptr<SupportProfile> Profile(const std::string& actions)
    {
        return SupportProfile::DeserializeXml(R"(<PlayerSupportProfile format="1.0.0"><Properties a="1"/><Actions>)" +
                                              actions + "</Actions></PlayerSupportProfile>");
    }
};

TEST_F(PlayerSupport, ASupportGiftIsGrantedOnceAndTheShortenedProfileGoesBack)
{
    // The first run only creates the account, since a profile can be stored on the back end only
    // under a known account id.
    StartGame("A", "phone", {}, true);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_TRUE(log.Has(LogType::Info, "[PlayerSupportSystem] The player does not have a support profile"));
    const auto account = Account();
    bag->values["level"] = std::int64_t(3);
    EndRun();
    EXPECT_FALSE(PlayerData(account, "support_profile")) << "no profile, nothing uploaded";

    backEnd.SetPlayerData(
        account, "support_profile",
        R"(<PlayerSupportProfile format="1.0.0">
        <Properties saveBehaviour="preferCloudSource"/>
        <Actions>
            <!-- ticket 7 -->
            <GiveAwardables reason="compensation"><Awardable kind="coins" quantity="500"/></GiveAwardables>
            <GivePurchasable id="premium"/>
            <GivePurchasable id="starter"/>
            <GivePurchasable id="unknown"/>
            <MailLetter guid=")" +
            LETTER +
            R"(" category="support"><Title><LocalizedString locale="en">Sorry</LocalizedString></Title><Awardable kind="gem" quantity="1"/></MailLetter>
            <Message>systemLoaderFinished</Message>
            <Message>supportSaid?who=staff</Message>
        </Actions>
    </PlayerSupportProfile>)");
    // The listener has to exist before the run starts, because the profile's message is sent while
    // the game loads.
    Listener listener("supportSaid");
    StartGame("A", "phone", {}, true);
    ASSERT_TRUE(RunUntilSettled());

    // The gem attached to the letter would show as "gem, x1". It is missing from the list because
    // the letter was delivered but its content not yet collected.
    EXPECT_EQ(awards,
              (std::vector<std::string>{"coins, x500 compensation -", "gem, x100 Player Support PlayerSupportProfile",
                                        "gem, x5 Player Support PlayerSupportProfile"}))
        << "each once, though a message sent the loader's message again";
    EXPECT_EQ(listener.heard, std::vector<std::string>{"staff"});
    ASSERT_EQ(purchases->IapTransactionRecords().size(), 1u) << "only the in-app purchase records one";
    EXPECT_EQ(purchases->IapTransactionRecords()[0].MasterIapId, HashedString("gems_100"));
    EXPECT_EQ(purchases->GetPurchasableStatistics(HashedString("premium"), false)->timesPurchased, 1);
    // Finding the letter by its id shows that the guid in the profile was kept and not replaced by
    // a new one.
    const auto letter = mail->FindLetterWithGUID(LETTER);
    ASSERT_TRUE(letter);
    EXPECT_TRUE(letter->isUserDeletable);
    EXPECT_EQ(letter->category, HashedString("support"));
    EXPECT_TRUE(log.Has(LogType::Error, "[SupportPurchasableGiver] Could not find purchasable with ID \"unknown\""));
    EXPECT_TRUE(log.Has(LogType::Info, "[SaveSystem] The player's support profile has the save behaviour "
                                       "`preferCloudSource`"));
    // Consuming actions only marks the profile as changed. It is the save below that sends it, and
    // the flag falls once the back end has answered.
    EXPECT_TRUE(support->isSupportProfileDirty());

    ASSERT_TRUE(save->Save(HashedString("test")));
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_FALSE(support->isSupportProfileDirty());
    const auto uploaded = *PlayerData(account, "support_profile");
    // What could not be carried out goes back untouched, comment included. The finished gift and
    // the save behaviour, which has been applied, are gone from the text.
    EXPECT_NE(uploaded.find("<GivePurchasable id=\"unknown\""), std::string::npos) << uploaded;
    EXPECT_NE(uploaded.find("<!-- ticket 7 -->"), std::string::npos);
    EXPECT_EQ(uploaded.find("compensation"), std::string::npos);
    EXPECT_EQ(uploaded.find("saveBehaviour"), std::string::npos);
    EXPECT_EQ(uploaded.find("<?xml"), std::string::npos);
    EndRun();

    StartGame("A", "phone", {}, true);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_TRUE(awards.empty()) << "granted once";
    // The listener outlives the runs, so a count of one covers both: the message was not sent
    // again.
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(support->supportProfile()->GetActions<GivePurchasableAction>("GivePurchasable").size(), 1u);
}

TEST_F(PlayerSupport, AnUploadClearsTheFlagOnlyForWhatItSentAndOnlyToItsOwnAccount)
{
    const auto provider = StartWithHeldProvider();
    ASSERT_TRUE(RunUntil([&] { return provider->pendingGet != nullptr; }));
    // No giver handles these two actions, so the profile stays unchanged until the test itself
    // alters it.
    const auto profile = Profile("<Unknown/><Other/>");
    provider->pendingGet(profile);
    EXPECT_EQ(support->systemStatus(), SystemStatus::ready);

    std::vector<bool> answers;
    const auto answer = [&](bool successful) { answers.push_back(successful); };
    support->UploadSupportProfileIfDirty(answer);
    // With nothing changed the callback hears success at once, and the provider is not asked.
    EXPECT_EQ(answers, std::vector<bool>{true}) << "nothing to upload";
    EXPECT_TRUE(provider->pendingSet.empty());

    profile->RemoveProperty(HashedString("a"));
    support->UploadSupportProfileIfDirty(answer);
    // This change falls between the request and its answer. The copy under way lacks "b", so its
    // success must not clear the flag, or the change would never be uploaded.
    profile->SetProperty(HashedString("b"), std::string("changed meanwhile"));
    provider->AnswerSet(true);
    EXPECT_TRUE(support->isSupportProfileDirty()) << "the change is not on the back end yet";
    support->UploadSupportProfileIfDirty(answer);
    provider->AnswerSet(false);
    EXPECT_TRUE(support->isSupportProfileDirty());
    EXPECT_TRUE(log.Has(LogType::Error, "[PlayerSupportSystem] Failed to upload the player's support profile"));
    support->UploadSupportProfileIfDirty(answer);
    provider->AnswerSet(true);
    EXPECT_FALSE(support->isSupportProfileDirty());
    // In order: nothing to send, the upload overtaken by a change, the refused one, and the one
    // that carried everything.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, true}));
    EXPECT_NE(provider->written.back().find("changed meanwhile"), std::string::npos);

    // The profile came while no account was logged in; another account now must not receive it.
    Services::PlayFabClientAPI::LoginWithCustomID({"someone-else", true}, {}, {});
    ASSERT_TRUE(RunUntil([] { return Services::PlayFabClientAPI::IsClientLoggedIn(); }));
    // The profile must be dirty here. A clean one would answer true without reaching the check of
    // the account.
    profile->RemoveProperty(HashedString("b"));
    support->UploadSupportProfileIfDirty(answer);
    EXPECT_EQ(answers.back(), false);
    // The request is refused before it gets to the provider, so nothing is sent under the wrong
    // login.
    EXPECT_TRUE(provider->pendingSet.empty());
    EXPECT_TRUE(log.Has(LogType::Error, "[PlayerSupportSystem] The support profile belongs to another account"));
}

TEST_F(PlayerSupport, UploadsDoNotOverlapSoThatAnOlderCopyCannotLandAfterANewerOne)
{
    const auto provider = StartWithHeldProvider();
    ASSERT_TRUE(RunUntil([&] { return provider->pendingGet != nullptr; }));
    const auto profile = Profile(R"(<GiveAwardables reason="one"/><GiveAwardables reason="two"/>)");
    provider->pendingGet(profile);
    // Both actions are fetched up front, so that they can be consumed one at a time, before and
    // during the first upload.
    const auto actions = profile->GetActions<GiveAwardablesAction>("GiveAwardables");
    ASSERT_EQ(actions.size(), 2u);

    std::vector<std::string> answers;
    const auto answer = [&](const char* who) {
        // The inner lambda copies the name but refers to the list of answers. The plus or minus
        // behind the name shows whether that request heard success.
        return [&answers, who](bool ok) { answers.push_back(who + std::string(ok ? "+" : "-")); };
    };
    profile->ConsumeAction(*actions[0]);
    support->UploadSupportProfileIfDirty(answer("first"));
    profile->ConsumeAction(*actions[1]);
    support->UploadSupportProfileIfDirty(answer("second"));
    support->UploadSupportProfileIfDirty(answer("third"));
    ASSERT_EQ(provider->pendingSet.size(), 1u) << "the later requests wait for the upload under way";
    // Only the first action was consumed when this copy was made, so "two" is still in it.
    EXPECT_NE(provider->written.back().find("reason=\"two\""), std::string::npos) << provider->written.back();

    // The first upload fails: the requests that waited for it are carried by one upload of the newest copy.
    provider->AnswerSet(false);
    ASSERT_EQ(provider->pendingSet.size(), 1u);
    // Between the two copies the second action was consumed, so the new text must lack it: the
    // waiting upload is built when it starts, not when it was asked for.
    EXPECT_EQ(provider->written.back().find("reason=\"two\""), std::string::npos) << provider->written.back();
    EXPECT_EQ(answers, std::vector<std::string>{"first-"});
    provider->AnswerSet(true);
    // One answer settles both waiting requests, in the order in which they came.
    EXPECT_EQ(answers, (std::vector<std::string>{"first-", "second+", "third+"}));
    EXPECT_FALSE(support->isSupportProfileDirty());
    EXPECT_EQ(provider->written.size(), 2u);

    // A request that waits for an upload of what is already the newest copy sends nothing more.
    profile->SetProperty(HashedString("b"), std::string("changed"));
    support->UploadSupportProfileIfDirty(answer("fourth"));
    support->UploadSupportProfileIfDirty(answer("fifth"));
    provider->AnswerSet(true);
    EXPECT_TRUE(provider->pendingSet.empty());
    EXPECT_EQ(answers.back(), "fifth+");
    // Two copies were written before, and only the fourth request adds one; the fifth finds the
    // profile clean and hears success.
    EXPECT_EQ(provider->written.size(), 3u);

    // A system that is gone when the answer comes carries nothing more: those that waited hear so.
    profile->SetProperty(HashedString("b"), std::string("changed again"));
    support->UploadSupportProfileIfDirty(answer("sixth"));
    support->UploadSupportProfileIfDirty(answer("seventh"));
    // The upload is still pending here, so its callback runs after the system is destroyed and
    // must not rely on it.
    support->GetWorld().Destroy(*support);
    provider->AnswerSet(true);
    EXPECT_EQ(answers.back(), "seventh-");
    EXPECT_TRUE(provider->pendingSet.empty());
}

TEST_F(PlayerSupport, AGiversErrorStaysInItsActionAndTheNextActionRuns)
{
    const auto provider = StartWithHeldProvider();
    ASSERT_TRUE(RunUntil([&] { return provider->pendingGet != nullptr; }));
    const auto profile = Profile(R"(
        <GiveAwardables reason="one"><Awardable kind="broken" quantity="1"/></GiveAwardables>
        <GiveAwardables reason="two"><Awardable kind="coins" quantity="2"/></GiveAwardables>
        <GivePurchasable id="premium"/>
        <MailLetter guid=")" + LETTER +
                                 R"("/>)");
    provider->pendingGet(profile);
    ASSERT_TRUE(RunUntil([&] { return loader->isLoadingComplete(); }));
    // The first action throws inside its handler. The second is still granted, which shows that an
    // error ends one action and not the whole pass.
    EXPECT_EQ(awards, std::vector<std::string>{"coins, x2 two"});
    EXPECT_TRUE(log.Has(LogType::Error, "[SupportAwardablesGiver] An action failed and stays for the next start: "
                                        "The handler of broken things broke"));
    EXPECT_EQ(profile->GetActions<GiveAwardablesAction>("GiveAwardables").size(), 1u);
    // What remains is the broken gift, the purchase and the letter; only the coins action was
    // consumed.
    EXPECT_EQ(profile->actionCount(), 3u) << "no purchase or mail system: those actions wait";
    EXPECT_TRUE(log.Has(LogType::Error, "[SupportPurchasableGiver] There is no purchase system"));
    EXPECT_TRUE(log.Has(LogType::Error, "[SupportMailGiver] There is no mail system"));

    // A giver that comes after the loader's message waits for the next one.
    awards.clear();
    auto late = Add<SupportAwardablesGiver>();
    Frames(2);
    EXPECT_TRUE(awards.empty());
    // With the award service gone the message still reaches the givers. They log an error and
    // leave the action in the profile instead of consuming it ungranted.
    ServiceProvider::DefaultProvider()->RemoveService<IAwarder>();
    Messenger::Dispatch(SupportGiverBase::MESSAGE_SYSTEM_LOADER_FINISHED);
    EXPECT_TRUE(log.Has(LogType::Error, "[SupportAwardablesGiver] Unknown service of type"))
        << "without an award service no awardable action runs";
    EXPECT_EQ(profile->GetActions<GiveAwardablesAction>("GiveAwardables").size(), 1u);
}

TEST_F(PlayerSupport, WithoutAProviderTheSystemFailsAndTheGiversDoNothing)
{
    StartWithHeldProvider(false);
    // Loading still completes although the support system failed, so a missing provider does not
    // keep the player out of the game.
    ASSERT_TRUE(RunUntil([&] { return loader->isLoadingComplete(); }));
    EXPECT_EQ(support->systemStatus(), SystemStatus::failed);
    EXPECT_TRUE(log.Has(LogType::Error, "[PlayerSupportSystem] The profile provider is null"));
    EXPECT_FALSE(support->supportProfile());
    EXPECT_TRUE(awards.empty());
}

TEST_F(PlayerSupport, TheAccountHistoryNotesEachChangeOfCloudUserOnThisDevice)
{
    StartDevice("A");
    // The id is set before the service is added, so the service gets no notice of a change and has
    // to record the current id when it starts.
    Identity::SetCloudUserID("A");
    auto history = Add<AccountHistoryService>();
    Frames(1);
    ASSERT_EQ(history->GetRecords().size(), 1u) << "a known id with no history is recorded at once";
    // Only a change adds a record. Starting from A, the first A adds nothing, B adds one, the
    // second B nothing and the last A one more, which gives A, B, A.
    for (const auto* id : {"A", "B", "B", "A"})
        Identity::SetCloudUserID(std::string(id));
    // A new session id is not a new cloud user and must leave the history as it is.
    Identity::SetSessionID(std::string("S"));
    std::vector<std::string> ids;
    for (const auto& record : history->GetRecords())
        ids.push_back(record.id.ToString());
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(history->GetRecords()[0].timestamp.kind, Base::DateTimeKind::Utc);
    EndRun();

    StartDevice("A");
    history = Add<AccountHistoryService>();
    Frames(1);
    EXPECT_EQ(history->GetRecords().size(), 3u) << "kept across runs";
    // This leaves cut-off JSON in the preferences, so the next run meets a history that cannot be
    // parsed.
    application->GetPreferences().SetString("accountHistory", "[{\"id\":");
    EndRun();

    StartDevice("A");
    history = Add<AccountHistoryService>();
    Frames(1);
    EXPECT_TRUE(log.Has(LogType::Error, "[AccountHistoryService] The account history cannot be read"));
    // The three older records are lost, but the service goes on working: one new record stands for
    // the current user.
    EXPECT_EQ(history->GetRecords().size(), 1u) << "started empty, and the current id recorded again";
}

TEST_F(PlayerSupport, AGiftIsGrantedOnceWhenTheShortenedProfileNeverReachesTheBackEnd)
{
    using Failure = Devkit::PlayFabBackEnd::Failure;
    // The purchase of an unknown id can never be carried out. It keeps the shortened profile from
    // being empty and later proves that the shortened text, not just any text, reached the back
    // end.
    const std::string profile = R"(<PlayerSupportProfile format="1.0.0"><Properties/><Actions>)"
                                R"(<GiveAwardables reason="compensation"><Awardable kind="coins" quantity="500"/>)"
                                R"(</GiveAwardables><GivePurchasable id="unknown"/></Actions></PlayerSupportProfile>)";
    // Counts only the exact gift, reason included, so other awards of the run do not disturb the
    // result.
    const auto coins = [&] { return std::count(awards.begin(), awards.end(), "coins, x500 compensation -"); };
    struct Case
    {
        std::string name;
        /// Cues the fault of the first run with the gift.
        std::function<void()> fault;
        /// Another account plays on the same home before the player comes back.
        bool switchAway = false;
        /// Runs once the gift was granted; the upload then lands after all.
        std::function<void()> landsLate;
    };
    // The lambdas look up support and save when they are called, not when the table is built, so
    // they act on the objects of the run then under way. Fields left out keep their defaults: no
    // switch of account and no late landing.
    std::vector<Case> cases{
        {"the upload is cut off", [&] { backEnd.FailNext("UpdateUserData", Failure::Transport()); }},
        {"the upload answers an error", [&] { backEnd.FailNext("UpdateUserData", Failure{1123}); }},
        {"the upload's answer is unreadable", [&] { backEnd.FailNext("UpdateUserData", Failure::Unreadable()); }},
        {"the game is killed after the save", [&] { support->uploadSupportProfileOnSave = false; }},
        {"another account in between", [&] { backEnd.FailNext("UpdateUserData", Failure{1123}); }, true},
        {"the upload's answer comes after the support system is gone", [] {}, false,
         [&] {
             // The answer is held back, the save sends the upload, and the system is destroyed
             // before the answer is let through. The back end therefore has the shortened profile
             // although the system never heard of it.
             backEnd.HoldAnswers("UpdateUserData");
             ASSERT_TRUE(save->Save(HashedString("test")));
             World().Destroy(support->Owner());
             Frames(1);
             backEnd.ReleaseHeld();
             ASSERT_TRUE(RunUntilAnswered());
         }}};
    // Every case goes through the same runs: create the account, grant the gift under a fault,
    // come back, and start once more to see the record dropped.
    for (const auto& [name, fault, switchAway, landsLate] : cases)
    {
        const auto home = "home-" + std::to_string(&name - &cases[0].name);
        const auto phone = "phone-" + home;
        StartGame(home, phone, {}, true);
        ASSERT_TRUE(RunUntilSettled()) << name;
        const auto account = Account();
        EndRun();
        // The profile is stored between two runs, so the next start is the first to see it.
        backEnd.SetPlayerData(account, "support_profile", profile);

        StartGame(home, phone, {}, true);
        // The fault is cued after the start, because one of them sets a flag on this run's support
        // system, and before any frame in which an upload could happen.
        fault();
        ASSERT_TRUE(RunUntilSettled()) << name;
        // The gift is granted despite the fault; a failed upload must not cost the player
        // anything.
        EXPECT_EQ(coins(), 1) << name;
        if (landsLate)
            landsLate();
        EndRun();
        // An empty landsLate makes the right side true, so the back end must still hold the full
        // old text. In the late case the text must differ.
        EXPECT_EQ(PlayerData(account, "support_profile") == profile, !landsLate)
            << name << ": the old profile stays on the back end unless the upload landed";

        if (switchAway)
        {
            // The home remembers the player's account: a login elsewhere is let through, as the game's UI would.
            StartGame(home, "someone-else", {}, true);
            login->allowCloudIdToChange = true;
            ASSERT_TRUE(RunUntilSettled()) << name;
            EXPECT_NE(Account(), account) << name;
            EndRun();
        }

        // The old profile comes back: its gift is consumed again, not granted, and the shortened profile goes up.
        StartGame(home, phone, {}, true);
        // Permission to change the cloud id is needed only after the other account has played,
        // since coming back is then a change as well.
        login->allowCloudIdToChange = switchAway;
        ASSERT_TRUE(RunUntilSettled()) << name;
        EXPECT_EQ(Account(), account) << name;
        EXPECT_EQ(coins(), 0) << name << ": granted once";
        // The message is expected only where the old profile came back. After a late landing the
        // gift is no longer in the profile, so there is nothing to skip.
        EXPECT_EQ(log.Has(LogType::Info, "An action was carried out on an earlier run and is not repeated"), !landsLate)
            << name;
        EndRun();
        const auto uploaded = PlayerData(account, "support_profile").value_or("");
        EXPECT_EQ(uploaded.find("compensation"), std::string::npos) << name << uploaded;
        // The unknown purchase is still there, so the profile was shortened by the one finished
        // action and not wiped.
        EXPECT_NE(uploaded.find("<GivePurchasable id=\"unknown\""), std::string::npos) << name << uploaded;

        // Once no profile holds it, the save forgets it.
        StartGame(home, phone, {}, true);
        ASSERT_TRUE(RunUntilSettled()) << name;
        EXPECT_EQ(coins(), 0) << name;
        // The record of consumed actions is part of the save, so the game has to be saved before
        // the stored data is examined.
        ASSERT_TRUE(save->Save(HashedString("test"))) << name;
        const auto remembered =
            save->localDataStore->GetStoredData()->LoadObject<std::map<std::string, std::vector<std::string>>>(
                PlayerSupportSystem::CONSUMED_ACTIONS_KEY, {});
        // The record is kept per account as a list of texts. Once the profile no longer holds the
        // action, the whole entry for the account has to go, or the save would grow with each
        // gift.
        EXPECT_FALSE(remembered.contains(account)) << name;
        EndRun();
        // The log collects across runs, so without this a message from one case could satisfy or
        // spoil the check in the next.
        log.Clear();
    }
}

} // namespace
