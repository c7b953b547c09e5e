/*
 * Exercises the XML form of a support profile: text goes in through
 * SupportProfile::DeserializeXml, properties and typed actions are asked for on the resulting
 * object, and Write turns that object back into text for comparison. The tests tell three outcomes
 * apart: no profile at all (null), a profile marked malformed, and a usable one. Order matters
 * inside a test, because the dirty flag, the action records already handed out and the captured
 * log carry over from one step to the next.
 */
#include "vantor/support/SupportProfile.h"

#include "vantor/VantorTesting.h"
#include "vantor/save/IPersistentDataResolver.h"
#include "vantor/support/SupportActions.h"

#include <gtest/gtest.h>

namespace
{

using namespace Vantor;
using Runtime::LogType;

// Both arguments are pasted in without escaping, so the body may hold markup, while a format must
// not contain a quote.
std::string Profile(std::string_view format, std::string_view body)
{
    return "<PlayerSupportProfile format=\"" + std::string(format) + "\">" + std::string(body) +
           "</PlayerSupportProfile>";
}

std::string Write(const SupportProfile& profile)
{
    // With these flags the text starts directly at the root element and is indented with tabs,
    // which the whole-text comparison in the first test relies on.
    return XmlSerializer::SerializeObject(profile, true, false);
}

TEST(SupportProfile, OnlyFormatOneZeroZeroIsUsable)
{
    // The format has to match 1.0.0 exactly. Shorter, longer, older, newer, empty and non-numeric
    // values are refused, and so is a trailing dot.
    for (const auto* format : {"1.0", "1.0.0.0", "0.9.0", "1.0.1", "2.0.0", "", "one", "1.0.0."})
    {
        const auto profile =
            SupportProfile::DeserializeXml(Profile(format, R"(<Properties saveBehaviour="clearSave"/>)"));
        // A refused format still yields an object, not null. The assertion ends the test before
        // the dereferences below could touch a null pointer.
        ASSERT_TRUE(profile) << format;
        EXPECT_TRUE(profile->isMalformed()) << format;
        // The body did carry this property, so None means the contents were dropped, not that
        // there was nothing to read.
        EXPECT_TRUE(profile->GetProperty(HashedString("saveBehaviour")).IsNone()) << "keeps nothing: " << format;
    }
    EXPECT_TRUE(SupportProfile::DeserializeXml("<PlayerSupportProfile/>")->isMalformed()) << "no format";
    const auto usable = SupportProfile::DeserializeXml(Profile("1.0.0", "<Properties/><Actions/>"));
    EXPECT_FALSE(usable->isMalformed());
    EXPECT_FALSE(usable->isDirty());
    EXPECT_EQ(usable->actionCount(), 0u);
    // Both sections are written even when they are empty, and no line break follows the closing
    // tag.
    EXPECT_EQ(Write(*usable), "<PlayerSupportProfile format=\"1.0.0\">\n\t<Properties />\n\t<Actions />\n"
                              "</PlayerSupportProfile>");
}

TEST(SupportProfile, TextWithoutAProfileIsNoneAndTextThatIsNoXmlIsMalformed)
{
    VantorTesting::LogCapture log;
    // A well-formed document with another root is not an error: the result is null and nothing is
    // logged, also when a comment comes before the root.
    EXPECT_FALSE(SupportProfile::DeserializeXml("<Other format=\"1.0.0\"/>"));
    EXPECT_FALSE(SupportProfile::DeserializeXml("<!-- nothing --><Other/>"));
    // This has to be checked before the broken text is read, because the capture keeps
    // accumulating and that read does log an error.
    EXPECT_FALSE(log.Has(LogType::Error, "[SupportProfile]"));

    // Neither Actions nor the root is closed, so parsing fails. That gives an object marked
    // malformed plus a logged error, unlike the silent null above.
    const auto broken = SupportProfile::DeserializeXml("<PlayerSupportProfile format=\"1.0.0\"><Actions>");
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->isMalformed());
    EXPECT_TRUE(log.Has(LogType::Error, "[SupportProfile] Encountered error while deserializing XML"));
    // Writing a malformed profile raises instead of producing an empty document.
    EXPECT_THROW(Write(*broken), Base::InvalidStateError);

    // An entity is not expanded: the profile reads, and the reference stays out of its values.
    const auto entity = SupportProfile::DeserializeXml("<!DOCTYPE p [<!ENTITY x \"boom\">]>" +
                                                       Profile("1.0.0", R"(<Properties note="&x;"/>)"));
    ASSERT_TRUE(entity);
    // Only the absence of the expanded text is required; what stands in place of the reference is
    // left open.
    EXPECT_EQ(entity->GetProperty(HashedString("note")).ToString().find("boom"), std::string::npos);
}

TEST(SupportProfile, PropertiesReadAsTextsAndConvertLikeMessageParameters)
{
    VantorTesting::LogCapture log;
    // The second element is spelled in lower case and still counts. It merges into the first: d
    // changes from x to y, while a, b and c remain.
    const auto profile = SupportProfile::DeserializeXml(
        Profile("1.0.0", R"(<Properties a="clearSave" b="1" c="ClearSave" d="x"/><properties d="y"/>)"));
    // The fallback is returned both for an absent property and for one that cannot be converted,
    // so the result alone does not tell the two apart; the log does.
    const auto read = [&](const char* key) {
        return profile->GetProperty<SaveBehaviour>(HashedString(key), SaveBehaviour::preferLocalSource);
    };
    EXPECT_EQ(read("a"), SaveBehaviour::clearSave);
    // A number is accepted as well as a name: "1" gives the same enumerator as "clearSave".
    EXPECT_EQ(read("b"), SaveBehaviour::clearSave);
    EXPECT_EQ(read("missing"), SaveBehaviour::preferLocalSource);
    // Has to come before the read of c. A missing key falls back silently, while a value that is
    // present but cannot be converted logs an error.
    EXPECT_FALSE(log.Has(LogType::Error, "cannot be read"));
    EXPECT_EQ(read("c"), SaveBehaviour::preferLocalSource) << "the case of a name matters";
    EXPECT_TRUE(log.Has(LogType::Error, "[SupportProfile] The property \"c\" cannot be read"));
    EXPECT_EQ(profile->GetProperty<std::string>(HashedString("d"), ""), "y") << "a later element replaces";
    // Reading does not set the dirty flag, not even when the conversion failed.
    EXPECT_FALSE(profile->isDirty());

    // Removing an absent key returns false and leaves the dirty flag alone; the removal of a below
    // changes something and sets it.
    EXPECT_FALSE(profile->RemoveProperty(HashedString("missing")));
    EXPECT_FALSE(profile->isDirty());
    EXPECT_TRUE(profile->RemoveProperty(HashedString("a")));
    EXPECT_TRUE(profile->isDirty());
    profile->SetProperty(HashedString("e"), SaveBehaviour::preferCloudSource);
    profile->SetProperty(HashedString("f"), true);
    // The enum is stored by name and the bool as "True". The removed a is gone, and c keeps its
    // text although it could not be read as the enum.
    EXPECT_NE(Write(*profile).find(R"(<Properties b="1" c="ClearSave" d="y" e="preferCloudSource" f="True" />)"),
              std::string::npos)
        << Write(*profile);
}

TEST(SupportProfile, ActionsStayNodesUntilAskedForAndAreConsumedOnce)
{
    const auto profile = SupportProfile::DeserializeXml(Profile("1.0.0", R"(<Actions>
        <!-- for ticket 12 -->
        <GiveAwardables reason="compensation"><Awardable kind="coins" quantity="500"/></GiveAwardables>
        <Unknown/>
        <giveawardables source="support"><Awardable kind="gem" quantity="2.5" hidden="TRUE"><Component value="red"/><Component/></Awardable></giveawardables>
    </Actions>)"));
    // Tags match without regard to case, so the lower-case element is found too. The records come
    // in document order, and the unknown element between them is passed over.
    const auto first = profile->GetActions<GiveAwardablesAction>(GiveAwardablesAction::TAG);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->Reason, "compensation");
    // An absent source stays empty here, whereas GivePurchasable fills in a default for the same
    // attribute.
    EXPECT_FALSE(first[0]->Source);
    ASSERT_EQ(first[0]->Awardables.size(), 1u);
    EXPECT_EQ(first[0]->Awardables[0].ToString(), "coins, x500");
    const auto& gem = first[1]->Awardables.at(0);
    EXPECT_EQ(gem.quantity, 2.5);
    // The input says "TRUE": the word is recognised in any case.
    EXPECT_TRUE(gem.isHidden);
    ASSERT_TRUE(gem.components);
    // A Component without a value keeps its place as nullopt, so the list still has two entries
    // and positions do not shift.
    EXPECT_EQ(*gem.components, (Awardable::Components{std::string("red"), std::nullopt}));

    // The second request hands out the same objects, so a record held from an earlier call can
    // still be passed to ConsumeAction.
    const auto again = profile->GetActions<GiveAwardablesAction>("GiveAwardables");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0], first[0]) << "the same records";
    // Turning nodes into records does not count as a change to the profile.
    EXPECT_FALSE(profile->isDirty());
    EXPECT_TRUE(profile->ConsumeAction(*first[0]));
    EXPECT_TRUE(profile->isDirty());
    // The flag is reset so that the next two checks can show that consuming the same record again
    // returns false and changes nothing.
    profile->ClearDirty();
    EXPECT_FALSE(profile->ConsumeAction(*first[0]));
    EXPECT_FALSE(profile->isDirty());

    // The comment and the unknown element are written back; the records in their own form.
    const auto text = Write(*profile);
    EXPECT_NE(text.find("<!-- for ticket 12 -->"), std::string::npos) << text;
    EXPECT_NE(text.find("<Unknown />"), std::string::npos);
    // This element was read as giveawardables with hidden="TRUE". Once it has become a record it
    // is written with the type's own tag spelling and with "True".
    EXPECT_NE(text.find(R"(<GiveAwardables source="support">)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<Awardable kind="gem" quantity="2.5" hidden="True">)"), std::string::npos) << text;
    // The consumed action carried this reason, so its absence shows that consuming takes the
    // action out of the written profile.
    EXPECT_EQ(text.find("compensation"), std::string::npos);
}

TEST(SupportProfile, ActionsReadTheirAttributesWithTheirDefaults)
{
    // GivePurchasable and Message each appear twice: once bare, to show the defaults, and once
    // with attributes that override them.
    const auto profile = SupportProfile::DeserializeXml(Profile("1.0.0", R"(<Actions>
        <GivePurchasable id="starter_pack"/>
        <GivePurchasable id="other" createTransactionRecord="1" incrementTimesViewed="True" reason="r" source="s"/>
        <MailLetter guid="{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}" category="support" dateSent="2026-05-06T07:08:09+02:00">
            <Title><LocalizedString locale="en">Hello</LocalizedString><LocalizedString locale="fr">Salut</LocalizedString></Title>
            <Body><LocalizedString>Text</LocalizedString></Body>
            <Awardable kind="coins" quantity="5"/>
        </MailLetter>
        <Message>levelUp?level=3</Message>
        <Message where="elsewhere">other</Message>
    </Actions>)"));
    const auto purchases = profile->GetActions<GivePurchasableAction>("GivePurchasable");
    ASSERT_EQ(purchases.size(), 2u);
    const auto& plain = *purchases[0];
    EXPECT_EQ(plain.Id, "starter_pack");
    EXPECT_TRUE(plain.CreateTransactionRecord && plain.IncrementTimesPurchased && plain.UpdateLastTimePurchased);
    // By default a purchase is recorded and counted but does not count as a viewing: three flags
    // start as true, these two as false.
    EXPECT_FALSE(plain.IncrementTimesViewed || plain.UpdateLastTimeViewed);
    EXPECT_EQ(plain.Reason, "Player Support");
    EXPECT_EQ(plain.Source, "PlayerSupportProfile");
    // The input gives "1" for a flag whose default is true. A value that is present but is not the
    // word true reads as false; it does not fall back to the default.
    EXPECT_FALSE(purchases[1]->CreateTransactionRecord) << "only \"true\" is true";
    EXPECT_TRUE(purchases[1]->IncrementTimesViewed);
    EXPECT_EQ(purchases[1]->Reason, "r");

    const auto letters = profile->GetActions<MailLetterAction>("MailLetter");
    ASSERT_EQ(letters.size(), 1u);
    const auto& letter = *letters[0];
    // The input has braces and upper-case digits; the stored form is lower case with hyphens and
    // without braces.
    EXPECT_EQ(letter.Guid, "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
    EXPECT_EQ(letter.Category, "support");
    ASSERT_TRUE(letter.DateSent);
    // 07:08:09 at offset +02:00 is 05:08:09 in UTC. The text puts the month first, so 05/06 is the
    // sixth of May.
    EXPECT_EQ(Base::ToText(*letter.DateSent), "05/06/2026 05:08:09") << "converted to UTC";
    EXPECT_EQ(letter.Titles.list.GetStringForLanguage(HashedString("fr"), false), "Salut");
    // This LocalizedString names no locale and still gives an entry.
    EXPECT_EQ(letter.Bodies.list.entries.at(0).value, "Text");
    EXPECT_EQ(letter.Awardables.size(), 1u);

    const auto messages = profile->GetActions<MessageAction>("Message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->Message, "levelUp?level=3");
    EXPECT_EQ(messages[0]->MessageDispatchLocation, "systemLoaderCompletes");
    EXPECT_EQ(messages[1]->MessageDispatchLocation, "elsewhere");

    const auto text = Write(*profile);
    // The input held only an id. All defaults are written out, so the saved text no longer depends
    // on them.
    EXPECT_NE(
        text.find(
            R"(<GivePurchasable id="starter_pack" createTransactionRecord="True" incrementTimesPurchased="True" updateLastTimePurchased="True" incrementTimesViewed="False" updateLastTimeViewed="False" reason="Player Support" source="PlayerSupportProfile" />)"),
        std::string::npos)
        << text;
    // The guid and the date are written in their normalised forms; the original offset is not
    // kept.
    EXPECT_NE(
        text.find(R"(guid="0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9" category="support" dateSent="05/06/2026 05:08:09">)"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(R"(<Message where="systemLoaderCompletes">levelUp?level=3</Message>)"), std::string::npos);

    // What was written reads back as the same actions.
    const auto reread = SupportProfile::DeserializeXml(text);
    // `at` raises on an empty list, so a letter whose written guid or date could not be read again
    // would fail the test here.
    EXPECT_EQ(reread->GetActions<MailLetterAction>("MailLetter").at(0)->Titles.list.entries.size(), 2u);
    EXPECT_EQ(reread->GetActions<GivePurchasableAction>("GivePurchasable").size(), 2u);
}

TEST(SupportProfile, AnActionThatCannotBeReadIsLoggedEachTimeAndStays)
{
    VantorTesting::LogCapture log;
    // Only the third letter is readable: the first has no guid, the second has text that is not
    // one, and 32 digits without hyphens are accepted. The grant fails because its quantity is not
    // a number.
    const auto profile = SupportProfile::DeserializeXml(Profile("1.0.0", R"(<Actions>
        <MailLetter category="no guid"/>
        <MailLetter guid="not-a-guid"/>
        <MailLetter guid="0a1b2c3d4e5f60718293a4b5c6d7e8f9"/>
        <GiveAwardables><Awardable kind="coins" quantity="many"/></GiveAwardables>
    </Actions>)"));
    EXPECT_EQ(profile->GetActions<MailLetterAction>("MailLetter").size(), 1u);
    // One error for each unreadable letter. The grant has not been asked for yet, so its bad
    // quantity has logged nothing.
    EXPECT_EQ(log.Lines(LogType::Error).size(), 2u);
    EXPECT_TRUE(log.Has(LogType::Error, "[SupportProfile] Could not read an action of type MailLetterAction"));
    EXPECT_TRUE(profile->GetActions<GiveAwardablesAction>("GiveAwardables").empty());
    EXPECT_EQ(profile->GetActions<MailLetterAction>("MailLetter").size(), 1u);
    // Two errors from the first request, one from the grant, and two more because both unreadable
    // letters are tried again: five in all.
    EXPECT_EQ(log.Lines(LogType::Error).size(), 5u) << "tried again";
    // Failing to read an action does not remove it: three letters and one grant are still counted.
    EXPECT_EQ(profile->actionCount(), 4u);
    EXPECT_NE(Write(*profile).find(R"(<Awardable kind="coins" quantity="many" />)"), std::string::npos);
}

TEST(SupportProfile, GuidsReadInTheirStandardForms)
{
    const std::string expected = "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9";
    // Plain digits, hyphenated, in braces and in parentheses: all four give the same lower-case
    // hyphenated text.
    for (const auto* text : {"0A1B2C3D4E5F60718293A4B5C6D7E8F9", "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9",
                             "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", "(0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9)"})
        EXPECT_EQ(ParseGuid(text), expected) << text;
    // In turn: empty text, one digit too few, a missing first hyphen, a brace closed by a
    // parenthesis, and a digit that is not hexadecimal. The third has the usual 36 characters, so
    // checking the length alone would let it through.
    for (const auto* text : {"", "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f", "0a1b2c3d4e5f-6071-8293-a4b5c6d7e8f9a",
                             "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9)", "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8fg"})
        EXPECT_FALSE(ParseGuid(text)) << text;
}

} // namespace
