/*
 * Checks the mailbox from a letter's arrival to its claim, deletion and reload. Letters come from
 * JSON records and are known by GUID; the mailbox judges their version, platform and time
 * conditions, keeps persistent and non-persistent letters apart, and remembers which GUIDs were
 * read or deleted and the dates their relative time windows count from. StartMail builds the
 * economy with a mail system and, unless told otherwise, a time system on a fixed clock that Step
 * moves. Reloads mostly pass through JSON text, as a real save would.
 */
#include "vantor/mail/MailSystem.h"

#include "base/Errors.h"
#include "base/Json.h"
#include "vantor/economy/EconomyFixture.h"
#include "vantor/time/TimeSystem.h"
#include "vantor/ui/ImagesFixture.h"

namespace
{

using namespace Vantor;

struct Observer : IMessageObserver
{};

const Base::DateTime start = Base::DateTime::FromParts({2026, 3, 1, 12}, Base::DateTimeKind::Utc);
constexpr std::int64_t hour = Base::TimeSpan::TicksPerHour;

class MailSystemTest : public EconomyTesting::EconomyFixture
{
protected:
    void StartMail(bool withTime = true)
    {
        // The letters' minimum and maximum game versions are judged against this value, so it is
        // set before the economy starts.
        settings.version = "1.2.0";
        StartEconomy([&] {
            mail = Add<MailSystem>();
            if (withTime)
            {
                // The active provider is chosen by name, and the clock gets its time before it is
                // added, so the mail system has a time from the start.
                auto time = Add<TimeSystem>([](TimeSystem& system) { system._activeTimeProviderName = "Fixed"; });
                clock->fixedTime = start;
                time->AddTimeProvider(clock);
            }
        });
        // Cutting the first 11 characters off a message name leaves the short form the tests
        // compare, such as "letterAdded".
        for (const auto name :
             {MailSystem::MESSAGE_LETTER_ADDED, MailSystem::MESSAGE_LETTER_REMOVED, MailSystem::MESSAGE_LETTER_READ})
            Messenger::RegisterObserver(name, observer, [this, name] { told.emplace_back(name.substr(11)); });
    }

    static std::shared_ptr<BasicMailLetter> Letter(const std::string& json)
    {
        return BasicMailLetter::FromJson(Base::ParseJson(json));
    }
    // Two calls with one GUID give separate objects for the same letter, which several tests use
    // to stand for a letter sent again.
    static std::shared_ptr<BasicMailLetter> Gift(const std::string& guid)
    {
        return Letter(R"({"guid":")" + guid + R"(","awardables":[{"kind":"gem","quantity":3}]})");
    }
    // Reads the current fixed time, so StartMail has to have set it.
    void Step(std::int64_t ticks)
    {
        clock->fixedTime = Base::DateTime{clock->fixedTime->ticks + ticks, Base::DateTimeKind::Utc};
    }

    std::shared_ptr<MailSystem> mail;
    std::shared_ptr<FixedTimeProvider> clock = std::make_shared<FixedTimeProvider>();
    Observer observer;
    std::vector<std::string> told;
};

TEST_F(MailSystemTest, ALetterPassesOnlyTheConditionsItCanRead)
{
    StartMail();
    struct Case
    {
        const char* members;
        bool met;
    };
    const Case cases[] = {
        {R"("mailFormat":null)", true},       {R"("mailFormat":"")", true},
        {R"("mailFormat":"1.0")", true},      {R"("mailFormat":"1.0.0.0")", false},
        {R"("mailFormat":"2.0")", false},     {R"("mailFormat":"1.x")", false},
        {R"("maxGameVersion":"1.2")", false}, {R"("maxGameVersion":"1.2.0")", true},
        {R"("minGameVersion":"1.2")", true},  {R"("minGameVersion":"1.2.0.1")", false},
        {R"("minGameVersion":"one")", false}, {R"("supportedPlatforms":[2])", false},
        {R"("supportedPlatforms":[])", true}, {R"("supportedPlatforms":["android"])", true},
    };
    for (const auto& [members, met] : cases)
    {
        const auto letter = Letter(std::string("{") + members + "}");
        EXPECT_EQ(mail->AreConditionsMet(*letter), met) << members;
        // Adding has to give the same answer as the check itself, so a refused letter never enters
        // the mailbox.
        EXPECT_EQ(mail->AddNonPersistentLetter(letter), met) << members;
    }
    EXPECT_TRUE(log.Has(Runtime::LogType::Warning, "[MailSystem] Could not add letter because it's expired, deleted, "
                                                   "or it's conditions are not met"));
    EXPECT_NE(Letter("{}")->guid, Letter("{}")->guid) << "a record without a GUID is a new letter each time";
}

TEST_F(MailSystemTest, LettersAreReplacedByGuidAndDeletedForGood)
{
    StartMail();
    const auto first = Gift("00000000-0000-0000-0000-00000000000a");
    ASSERT_TRUE(mail->AddNonPersistentLetter(first));
    const auto received = first->dateReceived;
    Step(hour);
    // The GUID differs from the first just in letter case and still names the same letter.
    const auto again = Gift("00000000-0000-0000-0000-00000000000A");
    ASSERT_TRUE(mail->AddPersistentLetter(again));
    // The replacement moves the letter from the non-persistent list to the persistent one instead
    // of leaving a copy in each, and keeps the first arrival date although an hour has passed.
    EXPECT_TRUE(mail->nonpersistentLetters().empty());
    EXPECT_EQ(mail->persistentLetters().size(), 1u);
    EXPECT_EQ(again->dateReceived, received);
    EXPECT_EQ(told, (std::vector<std::string>{"letterAdded", "letterAdded"}));

    mail->MarkLetterAsRead(*again);
    mail->MarkLetterAsRead(*again);
    // Read state belongs to the GUID, so the replaced object counts as read too. Marking twice
    // sends the message twice.
    EXPECT_TRUE(mail->IsLetterRead(*first));
    const auto stranger = Gift("00000000-0000-0000-0000-00000000000b");
    // Removing a letter that was never in the mailbox still records its GUID as deleted. The first
    // call answers true, the second false, and from then on neither list accepts it.
    EXPECT_TRUE(mail->RemoveLetter(*stranger));
    EXPECT_FALSE(mail->RemoveLetter(*stranger));
    EXPECT_FALSE(mail->AddPersistentLetter(stranger));
    EXPECT_FALSE(mail->AddNonPersistentLetter(stranger));
    EXPECT_EQ(told,
              (std::vector<std::string>{"letterAdded", "letterAdded", "letterRead", "letterRead", "letterRemoved"}));
}

TEST_F(MailSystemTest, AClaimGrantsOnce)
{
    StartMail();
    const auto letter = Gift("00000000-0000-0000-0000-00000000000c");
    ASSERT_TRUE(mail->AddPersistentLetter(letter));
    std::vector<bool> answers;
    // A listener that claims again from inside the award, and the claims after it, grant nothing.
    auto connection = awarder->Awarded().Connect([&](const auto&, const auto&, const auto&, const auto&) {
        letter->Claim([&](bool claimed) { answers.push_back(claimed); });
    });
    letter->Claim([&](bool claimed) { answers.push_back(claimed); });
    letter->Claim([&](bool claimed) { answers.push_back(claimed); });
    // The nested claim is answered from inside the award, before the outer one has finished, hence
    // false ahead of true. The last false comes from the second plain call.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(granted, std::vector<std::string>{"gem, x3 letter BasicMailLetter"});
    EXPECT_TRUE(mail->IsDeleted(letter->guid));
    // A successful claim removes the letter and marks it deleted, so it cannot be sent and claimed
    // again.
    EXPECT_FALSE(mail->ContainsLetter(*letter));

    // With nothing to grant the claim answers false and the letter stays in the mailbox.
    const auto empty = Letter(R"({"awardables":[]})");
    ASSERT_TRUE(mail->AddPersistentLetter(empty));
    empty->Claim([&](bool claimed) { answers.push_back(claimed); });
    EXPECT_FALSE(answers.back());
    EXPECT_TRUE(mail->ContainsLetter(*empty));
}

TEST_F(MailSystemTest, AClaimCountsAsDoneWhileItsItemsAreGranted)
{
    StartMail();
    const auto letter = Gift("00000000-0000-0000-0000-000000000011");
    ASSERT_TRUE(mail->AddPersistentLetter(letter));
    // A handler that saves the game, and a second copy of the same letter claimed from inside the award.
    PersistentData saved;
    std::vector<bool> answers;
    bool inside = false;
    gems->onAward = [&](const Awardable&) {
        // Lets the hook act once; if the inner claim did grant, the hook would run again and claim
        // without end.
        if (std::exchange(inside, true))
            return;
        mail->SaveData(saved);
        // This is another object with the same GUID, so a claimed mark on the first object could
        // not stop it; the mail system has to know the GUID as claimed already.
        Gift(letter->guid)->Claim([&](bool claimed) { answers.push_back(claimed); });
    };
    letter->Claim([&](bool claimed) { answers.push_back(claimed); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(granted.size(), 1u);
    EXPECT_FALSE(mail->ContainsLetter(*letter));

    // The next run loads what the handler saved: the letter is not there to claim again.
    gems->onAward = {};
    // The save was made in the middle of the grant. Had the letter been taken out after the grant,
    // the save would hold both the gems and a letter that can be claimed for them again.
    mail->LoadData(*PersistentData::FromJson(Base::ParseJson(Base::WriteJson(saved.ToJson()))));
    EXPECT_FALSE(mail->ContainsLetter(*letter));
    EXPECT_FALSE(mail->AddPersistentLetter(Gift(letter->guid)));

    // A grant that fails keeps the letter, to be claimed once it can be.
    const auto next = Gift("00000000-0000-0000-0000-000000000012");
    ASSERT_TRUE(mail->AddPersistentLetter(next));
    gems->onAward = [](const Awardable&) { throw Base::InvalidStateError("the handler failed"); };
    // The claim is booked before the grant, so a failing grant has to undo it: the GUID must not
    // stay deleted, and the later claim succeeds.
    EXPECT_THROW(next->Claim({}), Base::InvalidStateError);
    EXPECT_FALSE(mail->IsDeleted(next->guid));
    gems->onAward = {};
    next->Claim([&](bool claimed) { answers.push_back(claimed); });
    EXPECT_TRUE(answers.back());
    EXPECT_TRUE(mail->IsDeleted(next->guid));
}

TEST_F(MailSystemTest, WithoutAMailSystemALetterIsClaimedOnce)
{
    StartEconomy();
    const auto letter = Gift("00000000-0000-0000-0000-000000000013");
    std::vector<bool> answers;
    for (int i = 0; i < 2; ++i)
        letter->Claim([&](bool claimed) { answers.push_back(claimed); });
    // With no mail system to record the GUID, the letter object itself remembers that it was
    // claimed.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(granted.size(), 1u);
}

TEST_F(MailSystemTest, WithoutATrustedTimeALetterWithRulesIsHiddenButKept)
{
    StartMail(false);
    // The argument 1.00:00:00 is one day, counted from a date the letter cannot get without a time
    // source.
    const auto letter = Letter(R"({"timeWindowRules":[{"kind":"NoLaterThanRelative","arg":"1.00:00:00"}]})");
    EXPECT_TRUE(mail->AddPersistentLetter(letter));
    EXPECT_TRUE(mail->allVisibleLetters().empty());
    // A window that cannot be judged is not treated as expired, so the sweep takes nothing and the
    // letter can show once a time is known.
    EXPECT_EQ(mail->RemoveExpiredLetters(), 0);
    EXPECT_TRUE(mail->ContainsLetter(*letter));
}

TEST_F(MailSystemTest, ASaveThatNamesLettersInAnotherGuidFormStillKnowsThem)
{
    StartMail();
    // A save written when letters kept their GUID as the server wrote it, only in lower case.
    const std::string claimed = "0000000000000000000000000000000b";
    const std::string read = "{00000000-0000-0000-0000-00000000000c}";
    const std::string judged = "(00000000-0000-0000-0000-00000000000d)";
    PersistentData saved;
    // The three entries use different spellings of a GUID: bare digits, braces and parentheses.
    // Each has to be brought to one form on loading, or a lookup by the hyphenated lower-case form
    // would miss it.
    saved.SaveObject(MailSystem::SAVE_KEY_DELETED, Base::Value(Base::ParseJson("[\"" + claimed + "\"]")));
    saved.SaveObject(MailSystem::SAVE_KEY_READ, Base::Value(Base::ParseJson("[\"" + read + "\"]")));
    saved.SaveObject(MailSystem::SAVE_KEY_READ_DATES,
                     Base::Value(Base::ParseJson("{\"" + judged + "\":\"2026-02-01T12:00:00Z\"}")));
    mail->LoadData(*PersistentData::FromJson(Base::ParseJson(Base::WriteJson(saved.ToJson()))));

    EXPECT_FALSE(mail->AddNonPersistentLetter(Gift(claimed))) << "a claimed gift must not come back";
    EXPECT_TRUE(mail->IsDeleted("00000000-0000-0000-0000-00000000000b"));
    // The upper-case spelling finds the read mark that was saved in braces.
    const auto again = Gift("00000000-0000-0000-0000-00000000000C");
    ASSERT_TRUE(mail->AddNonPersistentLetter(again));
    EXPECT_TRUE(mail->IsLetterRead(*again));
    EXPECT_TRUE(mail->evaluatedLetterDates().contains("00000000-0000-0000-0000-00000000000d"));
}

TEST_F(MailSystemTest, ARelativeWindowKeepsItsFirstDateAcrossASave)
{
    StartMail();
    // Visible from one hour to three days after the date the letter was first judged, so it is
    // accepted now but stays hidden.
    const std::string record = R"({"guid":"00000000-0000-0000-0000-00000000000d","timeWindowRules":[
        {"kind":"NoEarlierThanRelative","arg":"01:00:00"},{"kind":"NoLaterThanRelative","arg":"3.00:00:00"}]})";
    ASSERT_TRUE(mail->AddNonPersistentLetter(Letter(record)));
    EXPECT_EQ(mail->evaluatedLetterDates().at("00000000-0000-0000-0000-00000000000d"), start)
        << "the date fixed while the letter was judged is stored";
    EXPECT_TRUE(mail->allVisibleLetters().empty());

    PersistentData saved;
    mail->SaveData(saved);
    // The text is kept so that two later loads can start from the very same save.
    const auto text = Base::WriteJson(saved.ToJson());

    // A later run: the back end sends the letter again; it counts from the first run's date.
    Step(2 * hour);
    mail->LoadData(*PersistentData::FromJson(Base::ParseJson(text)));
    const auto resent = Letter(record);
    ASSERT_TRUE(mail->AddNonPersistentLetter(resent));
    // Two hours after the first date the letter is inside its window and visible. Counted from the
    // resending it would be at hour 0 and still hidden.
    EXPECT_EQ(resent->timeWindow()->evaluatedDate(), start);
    EXPECT_EQ(mail->allVisibleLetters().size(), 1u);

    // Its window closes for good: the sweep of a load deletes it.
    Step(3 * 24 * hour);
    told.clear();
    // This letter is in the mailbox but not in the save, so it shows that loading adds to what is
    // held instead of replacing it.
    mail->AddPersistentLetter(Letter(R"({"guid":"00000000-0000-0000-0000-00000000000e"})"));
    mail->LoadData(*PersistentData::FromJson(Base::ParseJson(text)));
    EXPECT_TRUE(mail->IsDeleted("00000000-0000-0000-0000-00000000000d"));
    EXPECT_EQ(told.back(), "letterRemoved");
    EXPECT_TRUE(mail->FindLetterWithGUID("00000000-0000-0000-0000-00000000000e")) << "kept from before the load";
}

TEST_F(MailSystemTest, AMultilingualLetterIsSavedAsAPlainOneInTheCurrentLanguage)
{
    StartMail();
    auto letter = MultiLingualMailLetter::FromJson(Base::ParseJson(R"({"guid":"00000000-0000-0000-0000-00000000000f",
        "localizedTitleStrings":[{"language":"en","value":"Hello"},{"language":"de","value":"Hallo"}],
        "localizedBodyStrings":[{"language":"en","value":"Body"},{"language":"","value":"Fallback"}]})"));
    // One letter for each language named in either list: en, de and the empty fallback. German has
    // no body of its own and takes the fallback one; the fallback letter has no title because no
    // title entry carries the empty language.
    const auto split = letter->SplitIntoMonoLingualLetters();
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[1].first.ToString(), "de");
    EXPECT_EQ(split[1].second->titleText(), "Hallo");
    EXPECT_EQ(split[1].second->bodyText(), "Fallback");
    EXPECT_EQ(split[2].first.ToString(), "");
    EXPECT_FALSE(split[2].second->titleText());
    // The title comes from the localized entries, so setting a single one is refused.
    EXPECT_THROW(letter->SetTitleText("x"), Base::NotSupportedError);

    ASSERT_TRUE(mail->AddPersistentLetter(letter));
    mail->MarkLetterAsRead(*letter);
    PersistentData saved;
    mail->SaveData(saved);
    // The next run's mailbox, which holds nothing yet.
    World().Destroy(mail->Owner());
    Frames(1);
    mail = Add<MailSystem>();
    mail->LoadData(*PersistentData::FromJson(Base::ParseJson(Base::WriteJson(saved.ToJson()))));
    const auto back = mail->FindLetterWithGUID(letter->guid);
    ASSERT_TRUE(back);
    // The save holds a plain letter, so the other languages are gone after a reload, while the
    // arrival date and the read mark remain.
    EXPECT_FALSE(dynamic_cast<MultiLingualMailLetter*>(back.get()));
    EXPECT_EQ(back->bodyText(), "Fallback") << "no language is loaded: the fallback entry";
    EXPECT_EQ(back->dateReceived, letter->dateReceived);
    EXPECT_TRUE(mail->IsLetterRead(*back));
}

TEST_F(MailSystemTest, ALettersDatesKeepTheirMomentsWhateverTheZonesOffsetToday)
{
    // Today is winter (-03:30) in this zone; the letter was sent and received in summer (-02:30).
    const VantorTesting::ZoneScope zone("America/St_Johns");
    StartMail();
    // Day 20,468 after the start of 1970 is 15 January 2026, which puts the present in winter
    // time.
    application->GetClock() = Runtime::Clock(Runtime::Clock::SystemTime(std::chrono::hours(24 * 20'468)));
    const auto letter = Letter(R"({"guid":"00000000-0000-0000-0000-000000000011",
        "dateSent":"2025-07-01T12:00:00-02:30","dateReceived":"2025-07-01T15:30:00Z"})");
    // The offset of the letter's own date applies: 12:00 at -02:30 stays 12:00 local, and 15:30
    // UTC becomes 13:00. With the winter offset of -03:30 they would read 11:00 and 12:00.
    EXPECT_EQ(letter->dateSent, Base::DateTime::FromParts({2025, 7, 1, 12}, Base::DateTimeKind::Local));
    EXPECT_EQ(letter->dateReceived, Base::DateTime::FromParts({2025, 7, 1, 13}, Base::DateTimeKind::Local));
    const auto json = letter->ToJson().as_object();
    // Writing uses the summer offset as well, so a saved date still names the same moment.
    EXPECT_EQ(json.at("dateSent"), "2025-07-01T12:00:00-02:30");
    EXPECT_EQ(json.at("dateReceived"), "2025-07-01T13:00:00-02:30");
}

TEST_F(MailSystemTest, EmptyEntriesLeaveACompactRecord)
{
    const auto letter = Letter(R"({"guid":"00000000-0000-0000-0000-000000000010","textureURLs":{"a":""},
        "timeWindowRules":[{"kind":"","arg":"x"}],"awardables":[{"kind":"","quantity":1}],"minGameVersion":""})");
    letter->RemoveEmptyEntries();
    const auto json = letter->ToJson().as_object();
    // A list whose entries were all empty is left out altogether rather than written as an empty
    // list.
    for (const char* member : {"textureURLs", "timeWindowRules", "awardables", "minGameVersion", "titleText"})
        EXPECT_FALSE(json.contains(member)) << member;
    EXPECT_EQ(json.at("isUserClaimable"), false);
    // The record named no format, yet one is written, along with the explicit false above.
    EXPECT_EQ(json.at("mailFormat"), "1.0.0");
}

} // namespace

namespace
{

TEST_F(MailSystemTest, ALettersImagesArriveLaterAndAreKept)
{
    // The asset address below leaves out both the resources folder and the file ending.
    folder.Write("package/resources/mail/banner.png", VantorTesting::Png());
    StartMail();
    const auto letter = MailLetter::FromJson(Base::ParseJson(R"({"textureURLs":{"banner":"asset://mail/banner",
        "empty":""}})"));
    std::vector<std::shared_ptr<Runtime::Sprite>> answers;
    const auto keep = [&](std::shared_ptr<Runtime::Sprite> sprite) { answers.push_back(std::move(sprite)); };
    letter->RequestSprite("banner", keep);
    // The first request must not answer at once; the image is loaded over the following frames.
    EXPECT_TRUE(answers.empty());
    // The limit of ten frames makes a load that never answers fail the test instead of hanging it.
    for (int frame = 0; frame < 10 && answers.empty(); ++frame)
        Frames(1);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    letter->RequestSprite("banner", keep);
    ASSERT_EQ(answers.size(), 2u) << "a kept image comes at once";
    // The very same sprite is handed out again, so it was not loaded a second time.
    EXPECT_EQ(answers[1], answers[0]);
    letter->RequestSprite("empty", keep);
    letter->RequestSprite("missing", keep);
    ASSERT_EQ(answers.size(), 4u);
    // An empty address and an unknown name both answer with null at once, so a caller waiting for
    // the callback is not left without one.
    EXPECT_FALSE(answers[2]);
    EXPECT_FALSE(answers[3]);
}

} // namespace
