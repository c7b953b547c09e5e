/*
 * Turns JSON records into letters and back, decides whether a letter fits the running game, and
 * grants its items at most once. Free helpers read one member at a time, treating null as absent
 * and raising `FormatError` for a wrong kind; `ReadCommon` and `WriteCommon` build on them for the
 * fields shared by the three letter classes, and each class adds its own texts. A claim works
 * together with the mail system through `deletedGUIDs`, which marks the letter before its items
 * are granted and takes it out of the mailbox afterwards. Images arrive later through callbacks,
 * and multilingual texts are looked up anew at each call.
 */
#include "vantor/mail/MailLetter.h"

#include "base/Errors.h"
#include "base/Text.h"
#include "base/TextFormat.h"
#include "runtime/random/Random.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/economy/AwardableService.h"
#include "vantor/economy/EconomyClock.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/serialization/JsonConvert.h"
#include "vantor/text/LocalizationSystem.h"
#include "vantor/time/DateTimeTools.h"
#include "vantor/ui/UITools.h"

#include <boost/json.hpp>

#include <algorithm>
#include <array>

namespace Vantor
{

namespace
{

// A name's position is its numeric `Platform` value: "android" is at 3 and is read as platform 3.
// Reordering the list would change what stored names mean.
constexpr std::array<std::string_view, 8> platformNames{"unknown", "editor",  "iOS",   "android",
                                                        "macOS",   "windows", "linux", "webGL"};

// Null and absent look the same to the callers, so a record may spell out a member as null without
// overriding the letter's default.
const boost::json::value* Member(const boost::json::object& json, std::string_view name)
{
    const auto* member = json.if_contains(name);
    return member && !member->is_null() ? member : nullptr;
}

// Being `[[noreturn]]` lets the readers go straight on to `as_string()` or `*date` after the
// check, without a second branch.
[[noreturn]] void Wrong(std::string_view name, const char* kind)
{
    throw Base::FormatError("The letter's \"" + std::string(name) + "\" is not " + kind);
}

// None means absent or null, while a present empty text comes back as an empty text. A number such
// as 5 is refused, not converted.
std::optional<std::string> Text(const boost::json::object& json, std::string_view name)
{
    const auto* member = Member(json, name);
    if (!member)
        return std::nullopt;
    if (!member->is_string())
        Wrong(name, "a text");
    return std::string(member->as_string());
}

// The pointer leads into the record itself, so it is good only as long as the caller's JSON lives.
const boost::json::array* List(const boost::json::object& json, std::string_view name)
{
    const auto* member = Member(json, name);
    if (member && !member->is_array())
        Wrong(name, "a list");
    return member ? &member->as_array() : nullptr;
}

// The null made here has two uses: `Put` drops it from a record, while `StringsToJson` writes it
// out as an entry's language.
boost::json::value OptionalText(const std::optional<std::string>& text)
{
    return text ? boost::json::value(*text) : boost::json::value(nullptr);
}

void Put(boost::json::object& json, std::string_view name, boost::json::value value)
{
    // Members of value none are left out.
    if (!value.is_null())
        json[name] = std::move(value);
}

std::string FormatLetterDate(Base::DateTime date)
{
    return DateTimeTools::FormatDate(date, "yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK");
}

// The fallback covers an absent or null member only. A text that is present but cannot be parsed
// raises an error, so that a damaged date does not quietly become the time of reading.
Base::DateTime ParseLetterDate(const boost::json::object& json, std::string_view name, Base::DateTime fallback)
{
    const auto text = Text(json, name);
    if (!text)
        return fallback;
    const auto date = DateTimeTools::ParseDate(*text, Base::DateZones::ToLocal);
    if (!date)
        Wrong(name, "a date");
    return *date;
}

boost::json::value StringsToJson(const LocalizedStringList& list)
{
    boost::json::array entries;
    for (const auto& entry : list.entries)
        entries.push_back(boost::json::object{{"language", OptionalText(entry.language)}, {"value", entry.value}});
    return entries;
}

// Entries that are not objects are skipped. An object without a value becomes an entry with an
// empty text, which `RemoveEmptyEntries` can drop later, and a missing language stays none.
LocalizedStringList StringsFromJson(const boost::json::object& json, std::string_view name)
{
    LocalizedStringList list;
    if (const auto* entries = List(json, name))
        for (const auto& entry : *entries)
            if (const auto* object = entry.if_object())
                list.entries.push_back({Text(*object, "language"), Text(*object, "value").value_or("")});
    return list;
}

/// Two to four dot-separated non-negative numbers.
std::optional<std::vector<long long>> ParseVersion(std::string_view text)
{
    std::vector<long long> parts;
    std::size_t start = 0;
    while (true)
    {
        const auto dot = text.find('.', start);
        const auto part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // The limit of nine digits keeps `std::stoll` within range, and the digit test shuts out
        // signs and spaces. An empty part refuses "1..2" and also "1.2.", where the last round
        // starts at the end of the text and finds nothing.
        if (part.empty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        parts.push_back(std::stoll(std::string(part)));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    // The count is checked after the split, so "7" and "1.2.3.4.5" both fail although each of
    // their parts is a number.
    if (parts.size() < 2 || parts.size() > 4)
        return std::nullopt;
    return parts;
}

} // namespace

// Parts are compared as numbers, not as text: 1.10 against 1.9 compares 10 with 9 and gives 1.
// None differs from 0, and callers have to treat it as a failure of their own.
std::optional<int> CompareMailVersions(std::string_view left, std::string_view right)
{
    const auto a = ParseVersion(left);
    const auto b = ParseVersion(right);
    if (!a || !b)
        return std::nullopt;
    // The loop runs to the longer of the two. For 1.2 against 1.2.0 the first two parts match,
    // then -1 meets 0 and the answer is -1.
    for (std::size_t i = 0; i < std::max(a->size(), b->size()); ++i)
    {
        // A missing part counts below any present one.
        const long long x = i < a->size() ? (*a)[i] : -1;
        const long long y = i < b->size() ? (*b)[i] : -1;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// `dateReceived` is initialised from `dateSent`, which works because `dateSent` is declared first
// in the class. Taking one reading of the clock makes the two dates equal.
BasicMailLetter::BasicMailLetter()
    : guid(Runtime::Random::NewGuid()), dateSent(EconomyClock::LocalNow()), dateReceived(dateSent)
{}

// The accessors are virtual, so copying a multilingual letter flattens it into plain texts;
// `MailSystem::SaveData` and `SplitIntoMonoLingualLetters` depend on this. The GUID is kept, so
// the copy counts as the same letter. The claim flags start out false, and the time window is
// rebuilt from the copied rules when first asked for.
BasicMailLetter::BasicMailLetter(const BasicMailLetter& other)
    : Base::Object(other),
      guid(other.guid),
      category(other.category),
      isUserDeletable(other.isUserDeletable),
      dateSent(other.dateSent),
      dateReceived(other.dateReceived),
      autoDisplayLocation(other.autoDisplayLocation),
      awardables(other.awardables),
      textureURLs(other.textureURLs),
      minGameVersion(other.minGameVersion),
      maxGameVersion(other.maxGameVersion),
      mailFormat(other.mailFormat),
      supportedPlatforms(other.supportedPlatforms),
      timeWindowRules(other.timeWindowRules),
      m_titleText(other.titleText()),
      m_bodyText(other.bodyText())
{}

// No list and an empty list both mean that the letter is for all platforms.
bool BasicMailLetter::isPlatformSupported() const
{
    if (!supportedPlatforms || supportedPlatforms->empty())
        return true;
    const auto running = VantorInfo::GetCurrentPlatform();
    return std::find(supportedPlatforms->begin(), supportedPlatforms->end(), running) != supportedPlatforms->end();
}

// Both bounds are inclusive. A comparison that yields none counts as unsupported, whether the
// game's version or the bound could not be read.
bool BasicMailLetter::isVersionSupported() const
{
    const bool hasMin = minGameVersion && !minGameVersion->empty();
    const bool hasMax = maxGameVersion && !maxGameVersion->empty();
    // Returning here, before the game's version is asked for, lets a letter without bounds pass
    // even when that version cannot be had.
    if (!hasMin && !hasMax)
        return true;
    std::string game;
    try
    {
        game = VantorInfo::gameVersion();
    }
    catch (const Base::FormatError&)
    {
        return false;
    }
    if (hasMin)
    {
        // A missing part ranks lowest, so a game at 1.2 fails a minimum of 1.2.0: the order is -1.
        const auto order = CompareMailVersions(game, *minGameVersion);
        if (!order || *order < 0)
            return false;
    }
    if (hasMax)
    {
        // The same ranking lets a game at 1.2 pass a maximum of 1.2.0, while a game at 1.2.0 fails
        // a maximum of 1.2.
        const auto order = CompareMailVersions(game, *maxGameVersion);
        if (!order || *order > 0)
            return false;
    }
    return true;
}

// The window holds state, namely the date it was first evaluated, so the same object has to be
// handed out each time. Rules changed after the first call do not reach a window that is already
// built.
const std::shared_ptr<TimeWindow>& BasicMailLetter::timeWindow()
{
    if (!m_timeWindow && timeWindowRules && !timeWindowRules->empty())
        m_timeWindow = std::make_shared<TimeWindow>(*timeWindowRules);
    return m_timeWindow;
}

// Checks that the letter may be granted, marks it as claimed, awards the items, then removes it
// from the mailbox. Without an awarder nothing is marked, and the claim can be tried again later.
// If the award throws, the exception goes on to the caller and the callback is not called.
void BasicMailLetter::Claim(ClaimCallback callback)
{
    const auto mail = MailSystem::instance();
    const bool live = mail && MailSystem::exists();
    bool claimed = false;
    // A letter is granted once: not after it was deleted, nor again from inside its own award.
    if (!m_claiming && !m_claimed && !(live && mail->IsDeleted(guid)) && isUserClaimable())
        if (const auto awarder = ServiceProvider::DefaultProvider()->TryGetService<IAwarder>())
        {
            // Handlers of the award, or `RemoveLetter` below, may drop the last other reference to
            // this letter. `keep` is declared before `release` and so is destroyed after it, which
            // means the guard still writes its flag into a living letter.
            const auto keep = weak_from_this().lock();
            m_claiming = true;
            // Clears the flag on each way out of the block, a throwing award included; otherwise
            // the letter could not be claimed again after a failure.
            struct Release
            {
                bool& flag;
                ~Release() { flag = false; }
            } release{m_claiming};
            // The GUID counts as deleted while the items are granted, so that a save made by a handler, or a copy
            // of this letter claimed from inside the award, finds the letter claimed. A grant that fails gives it
            // back.
            const std::string id = guid;
            // `recorded` is true only if this call put the GUID into the set, so the steps below
            // take back no mark but their own.
            const bool recorded = live && mail->deletedGUIDs.insert(id).second;
            try
            {
                // The dereference relies on `isUserClaimable()` having been true. An override of
                // that method must therefore not answer true while `awardables` is none.
                awarder->Award(*awardables, std::string("letter"), ClassName(), id);
            }
            catch (...)
            {
                // `m_claimed` is still false here, so once the mark is gone the letter can be
                // claimed again.
                if (recorded)
                    mail->deletedGUIDs.erase(id);
                throw;
            }
            // This flag protects the object itself even when there is no mail system to record the
            // GUID.
            m_claimed = true;
            if (recorded)
            {
                // `RemoveLetter` does nothing for a GUID that is already in the set. The temporary
                // mark has to go first, or the letter would stay in its list and no removal
                // message would be sent.
                mail->deletedGUIDs.erase(id);
                mail->RemoveLetter(*this);
            }
            claimed = true;
        }
    // `keep` has been released by now and the letter may be gone, so only the local callback and
    // result are used from here on.
    if (callback)
        callback(claimed);
}

// Entries are dropped first and the lists examined afterwards, so a list whose last entry goes
// becomes none. For example, `awardables` holding one item with an empty kind ends up unset, and
// `WriteCommon` then leaves it out.
void BasicMailLetter::RemoveEmptyEntries()
{
    if (awardables)
        std::erase_if(*awardables, [](const Awardable& item) { return HashedString::IsNullOrEmpty(item.kind); });
    if (textureURLs)
        std::erase_if(*textureURLs, [](const auto& entry) {
            return HashedString::IsNullOrEmpty(entry.first) || entry.second.empty();
        });
    if (timeWindowRules)
        std::erase_if(*timeWindowRules, [](const auto& rule) { return rule.kind.empty() || rule.arg.empty(); });
    if (minGameVersion && minGameVersion->empty())
        minGameVersion.reset();
    if (maxGameVersion && maxGameVersion->empty())
        maxGameVersion.reset();
    if (awardables && awardables->empty())
        awardables.reset();
    if (textureURLs && textureURLs->empty())
        textureURLs.reset();
    if (supportedPlatforms && supportedPlatforms->empty())
        supportedPlatforms.reset();
    if (timeWindowRules && timeWindowRules->empty())
        timeWindowRules.reset();
}

// A list that is none is left out, while one that is set but empty is written as an empty list.
// Both survive reading, since `ReadCommon` sets a list whenever the member is present.
void BasicMailLetter::WriteCommon(boost::json::object& json) const
{
    json["guid"] = guid;
    Put(json, "category", category.IsNull() ? boost::json::value(nullptr) : boost::json::value(category.ToString()));
    json["isUserDeletable"] = isUserDeletable;
    json["dateSent"] = FormatLetterDate(dateSent);
    json["dateReceived"] = FormatLetterDate(dateReceived);
    Put(json, "autoDisplayLocation", OptionalText(autoDisplayLocation));
    if (awardables)
    {
        boost::json::array items;
        for (const auto& item : *awardables)
            items.push_back(item.ToJson());
        json["awardables"] = std::move(items);
    }
    if (textureURLs)
    {
        boost::json::object textures;
        for (const auto& [id, url] : *textureURLs)
            textures[id.ToString()] = url;
        json["textureURLs"] = std::move(textures);
    }
    Put(json, "minGameVersion", OptionalText(minGameVersion));
    Put(json, "maxGameVersion", OptionalText(maxGameVersion));
    Put(json, "mailFormat", OptionalText(mailFormat));
    if (supportedPlatforms)
    {
        boost::json::array platforms;
        // Platforms are written as numbers; names are accepted on reading only.
        for (const auto platform : *supportedPlatforms)
            platforms.push_back(static_cast<std::int32_t>(platform));
        json["supportedPlatforms"] = std::move(platforms);
    }
    if (timeWindowRules)
    {
        boost::json::array rules;
        for (const auto& rule : *timeWindowRules)
            rules.push_back(boost::json::object{{"kind", rule.kind}, {"arg", rule.arg}});
        json["timeWindowRules"] = std::move(rules);
    }
    // Derived from the letter for the benefit of readers of the record. `ReadCommon` does not take
    // it back in.
    json["isUserClaimable"] = isUserClaimable();
}

// Fields are set one after another, so an error midway leaves a half-filled letter. The `FromJson`
// methods call this on a letter they have just made, which is discarded when the exception leaves
// them.
void BasicMailLetter::ReadCommon(const boost::json::object& json)
{
    // A record without a GUID is a new letter each time it is read. One whose "guid" is no GUID is refused: read as
    // it stands, every such letter would be the same letter and replace the others.
    if (const auto text = Text(json, "guid"))
    {
        const auto parsed = Base::ParseGuid(*text);
        if (!parsed)
            throw Base::FormatError("The letter's \"guid\" is not a GUID: \"" + *text + "\"");
        // The parsed form is stored, not the text as received, because letters are matched by
        // comparing GUID texts exactly.
        guid = *parsed;
    }
    if (const auto text = Text(json, "category"))
        category = HashedString(*text);
    if (const auto* member = Member(json, "isUserDeletable"))
    {
        if (!member->is_bool())
            Wrong("isUserDeletable", "a boolean");
        isUserDeletable = member->as_bool();
    }
    // The fallback is the date set at construction, so a record without dates counts as sent and
    // received when it is read.
    dateSent = ParseLetterDate(json, "dateSent", dateSent);
    dateReceived = ParseLetterDate(json, "dateReceived", dateReceived);
    if (const auto text = Text(json, "autoDisplayLocation"))
        autoDisplayLocation = text;
    if (const auto* items = List(json, "awardables"))
    {
        // A list in the record replaces the old one as a whole, even if it is empty. Null items
        // are skipped.
        awardables.emplace();
        for (const auto& item : *items)
            if (!item.is_null())
                awardables->push_back(Awardable::FromJson(item));
    }
    if (const auto* member = Member(json, "textureURLs"))
    {
        if (!member->is_object())
            Wrong("textureURLs", "an object");
        textureURLs.emplace();
        // Entries whose URL is not a text are passed over without an error, unlike a `textureURLs`
        // that is no object at all.
        for (const auto& [id, url] : member->as_object())
            if (url.is_string())
                textureURLs->emplace_back(HashedString(std::string_view(id)), std::string(url.as_string()));
    }
    if (const auto text = Text(json, "minGameVersion"))
        minGameVersion = text;
    if (const auto text = Text(json, "maxGameVersion"))
        maxGameVersion = text;
    if (const auto text = Text(json, "mailFormat"))
        mailFormat = text;
    if (const auto* platforms = List(json, "supportedPlatforms"))
    {
        supportedPlatforms.emplace();
        for (const auto& platform : *platforms)
        {
            if (platform.is_int64())
                supportedPlatforms->push_back(static_cast<Platform>(platform.as_int64()));
            else if (platform.is_string())
            {
                // The match is exact, including case: "iOS" is found at position 2, while "ios"
                // raises an error. Entries that are neither an integer nor a text are skipped.
                const auto found = std::find(platformNames.begin(), platformNames.end(), platform.as_string());
                if (found == platformNames.end())
                    Wrong("supportedPlatforms", "a list of platforms");
                supportedPlatforms->push_back(static_cast<Platform>(found - platformNames.begin()));
            }
        }
    }
    if (const auto* rules = List(json, "timeWindowRules"))
    {
        timeWindowRules.emplace();
        // A rule without a kind or an argument is kept with an empty text in its place, until
        // `RemoveEmptyEntries` drops it.
        for (const auto& rule : *rules)
            if (const auto* object = rule.if_object())
                timeWindowRules->push_back({Text(*object, "kind").value_or(""), Text(*object, "arg").value_or("")});
    }
}

// The texts go through the virtual accessors, and a text that is none is left out of the record by
// `Put`.
boost::json::value BasicMailLetter::ToJson() const
{
    boost::json::object json;
    WriteCommon(json);
    Put(json, "titleText", OptionalText(titleText()));
    Put(json, "bodyText", OptionalText(bodyText()));
    return json;
}

namespace
{

// Returns a reference into the caller's value, so that value has to outlive its use.
const boost::json::object& LetterObject(const boost::json::value& json)
{
    if (const auto* object = json.if_object())
        return *object;
    throw Base::FormatError("A letter is not a JSON object");
}

} // namespace

std::shared_ptr<BasicMailLetter> BasicMailLetter::FromJson(const boost::json::value& json)
{
    const auto& object = LetterObject(json);
    auto letter = std::make_shared<BasicMailLetter>();
    letter->ReadCommon(object);
    letter->m_titleText = Text(object, "titleText");
    letter->m_bodyText = Text(object, "bodyText");
    return letter;
}

// The texts go through the setters because the fields behind them are private to the base class.
std::shared_ptr<MailLetter> MailLetter::FromJson(const boost::json::value& json)
{
    const auto& object = LetterObject(json);
    auto letter = std::make_shared<MailLetter>();
    letter->ReadCommon(object);
    letter->SetTitleText(Text(object, "titleText"));
    letter->SetBodyText(Text(object, "bodyText"));
    return letter;
}

// There are three outcomes: a kept image answers at once, an id without a URL answers none at
// once, and otherwise the answer comes when the download ends. The callback may be empty.
void MailLetter::RequestSprite(const HashedString& spriteID, SpriteCallback callback)
{
    // A kept image counts only while it is alive; one that has since been destroyed is fetched
    // again.
    if (const auto found = sprites.find(spriteID.ToString());
        found != sprites.end() && found->second && found->second->IsAlive())
    {
        if (callback)
            callback(found->second);
        return;
    }
    const std::string* url = nullptr;
    if (textureURLs)
        for (const auto& [id, address] : *textureURLs)
            if (id == spriteID && !address.empty())
            {
                // The first entry with this id and a non-empty URL wins.
                url = &address;
                break;
            }
    if (!url)
    {
        if (callback)
            callback(nullptr);
        return;
    }
    UITools::DownloadSprite(*url,
                            Base::WhileAlive(*this, [this, key = spriteID.ToString(), callback = std::move(callback)](
                                                        std::shared_ptr<Runtime::Sprite> sprite) {
                                // The image is stored before it is moved into the callback. A
                                // failed download stores none, which the lookup above does not
                                // accept, so a later request tries again.
                                sprites[key] = sprite;
                                if (callback)
                                    callback(std::move(sprite));
                            }));
}

// The empty callback means that the images go into `sprites` only, where later requests find them.
void MailLetter::DownloadAdditionalAssets()
{
    if (!textureURLs)
        return;
    for (const auto& [id, url] : *textureURLs)
        RequestSprite(id, {});
}

// The exact locale is asked for without the fallback entry. Allowing the fallback there would let
// it hide a text that exists for the plain language.
std::optional<std::string> MultiLingualMailLetter::titleText() const
{
    auto& localizer = LocalizationSystem::localizer();
    if (auto text = localizedTitleStrings.GetStringForLanguage(HashedString(localizer.currentLocale()), false))
        return text;
    return localizedTitleStrings.GetStringForLanguage(HashedString(localizer.currentLanguage()), true);
}

// The body is looked up on its own, so it can come from another entry's language than the title
// when one of the lists lacks a translation.
std::optional<std::string> MultiLingualMailLetter::bodyText() const
{
    auto& localizer = LocalizationSystem::localizer();
    if (auto text = localizedBodyStrings.GetStringForLanguage(HashedString(localizer.currentLocale()), false))
        return text;
    return localizedBodyStrings.GetStringForLanguage(HashedString(localizer.currentLanguage()), true);
}

// `MailLetter::FromJson` fills its texts through the setters, so a multilingual letter needs its
// own `FromJson`, which fills the lists instead.
void MultiLingualMailLetter::SetTitleText(std::optional<std::string>)
{
    throw Base::NotSupportedError("A multilingual letter's title comes from its title strings");
}

void MultiLingualMailLetter::SetBodyText(std::optional<std::string>)
{
    throw Base::NotSupportedError("A multilingual letter's body comes from its body strings");
}

// The two lists are not optional: left without entries they stay as empty lists and are still
// written by `ToJson`.
void MultiLingualMailLetter::RemoveEmptyEntries()
{
    MailLetter::RemoveEmptyEntries();
    const auto empty = [](const LocalizedString& entry) { return entry.value.empty(); };
    std::erase_if(localizedTitleStrings.entries, empty);
    std::erase_if(localizedBodyStrings.entries, empty);
}

// The result covers the languages of both lists. With titles in en and de and bodies in de and fr,
// it holds en, de and fr: de has both its own texts, while the body of en and the title of fr come
// from a lookup that allows the fallback. The letters all carry this letter's GUID, so one mailbox
// holds only one of them at a time.
std::vector<std::pair<HashedString, std::shared_ptr<BasicMailLetter>>>
MultiLingualMailLetter::SplitIntoMonoLingualLetters() const
{
    std::vector<std::pair<HashedString, std::shared_ptr<BasicMailLetter>>> letters;
    // Finds the letter of a language or appends a new one, which keeps the order of first
    // appearance. The reference stays valid when the vector grows, because the letter itself is
    // held by a shared pointer.
    const auto letterFor = [&](const std::optional<std::string>& language) -> BasicMailLetter& {
        const HashedString key(language.value_or(""));
        for (auto& [each, letter] : letters)
            if (each == key)
                return *letter;
        // The cast picks the copy constructor that flattens the texts to the current language;
        // both passes then overwrite them. The result is a plain letter, whose setters work.
        letters.emplace_back(key, std::make_shared<BasicMailLetter>(static_cast<const BasicMailLetter&>(*this)));
        return *letters.back().second;
    };
    for (const auto& entry : localizedTitleStrings.entries)
    {
        auto& letter = letterFor(entry.language);
        letter.SetTitleText(entry.value);
        letter.SetBodyText(localizedBodyStrings.GetStringForLanguage(HashedString(entry.language.value_or("")), true));
    }
    // The second pass adds languages that have a body but no title. For a language in both lists
    // it sets the texts again on the letter that exists already.
    for (const auto& entry : localizedBodyStrings.entries)
    {
        auto& letter = letterFor(entry.language);
        letter.SetBodyText(entry.value);
        letter.SetTitleText(
            localizedTitleStrings.GetStringForLanguage(HashedString(entry.language.value_or("")), true));
    }
    return letters;
}

// Writes the two lists in place of `titleText` and `bodyText`, so the record keeps all languages.
boost::json::value MultiLingualMailLetter::ToJson() const
{
    boost::json::object json;
    WriteCommon(json);
    json["localizedTitleStrings"] = StringsToJson(localizedTitleStrings);
    json["localizedBodyStrings"] = StringsToJson(localizedBodyStrings);
    return json;
}

// A record without one of the lists gives a letter with an empty list, not an error.
std::shared_ptr<MultiLingualMailLetter> MultiLingualMailLetter::FromJson(const boost::json::value& json)
{
    const auto& object = LetterObject(json);
    auto letter = std::make_shared<MultiLingualMailLetter>();
    letter->ReadCommon(object);
    letter->localizedTitleStrings = StringsFromJson(object, "localizedTitleStrings");
    letter->localizedBodyStrings = StringsFromJson(object, "localizedBodyStrings");
    return letter;
}

} // namespace Vantor
