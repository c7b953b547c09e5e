#pragma once

// The letters of the player's mailbox: a title and a body (one text, or one a language), awardables that the player
// claims, images by id, and the conditions under which a letter may be shown. Stored in the save and received from
// the back end as JSON records of format 1.0.0.

#include "base/DateTime.h"
#include "base/Object.h"
#include "runtime/ui/Sprite.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/economy/Awardable.h"
#include "vantor/text/LocalizedStringList.h"
#include "vantor/time/TimeWindow.h"

#include <boost/json/value.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vantor
{

class BasicMailLetter : public Base::Object
{
public:
    using ClaimCallback = std::function<void(bool)>;
    using TextureURLs = std::vector<std::pair<HashedString, std::string>>;

    /// A fresh GUID, sent and received now.
    BasicMailLetter();
    /// Every field; the texts through `other`'s accessors, so a multilingual letter gives those of the current
    /// language. The time window is not copied.
    BasicMailLetter(const BasicMailLetter& other);
    BasicMailLetter& operator=(const BasicMailLetter&) = delete;

    /// The 36-character lower-case form; letters with the same GUID are the same letter.
    std::string guid;
    HashedString category;
    bool isUserDeletable = false;
    Base::DateTime dateSent;
    Base::DateTime dateReceived;
    std::optional<std::string> autoDisplayLocation;
    std::optional<std::vector<Awardable>> awardables;
    std::optional<TextureURLs> textureURLs;
    std::optional<std::string> minGameVersion;
    std::optional<std::string> maxGameVersion;
    std::optional<std::string> mailFormat = std::string("1.0.0");
    std::optional<std::vector<Platform>> supportedPlatforms;
    std::optional<std::vector<TimeWindowRuleModel>> timeWindowRules;

    virtual bool isUserClaimable() const { return awardables && !awardables->empty(); }
    virtual std::optional<std::string> titleText() const { return m_titleText; }
    virtual void SetTitleText(std::optional<std::string> text) { m_titleText = std::move(text); }
    virtual std::optional<std::string> bodyText() const { return m_bodyText; }
    virtual void SetBodyText(std::optional<std::string> text) { m_bodyText = std::move(text); }

    /// Grants the awardables (reason "letter", source the class name, transaction the GUID) and deletes the letter;
    /// the callback hears whether anything was granted. A letter that was claimed or deleted already, or whose claim
    /// is under way, grants nothing and answers false.
    virtual void Claim(ClaimCallback callback);
    /// Drops empty awardables, textures and rules, and lists that are left empty.
    virtual void RemoveEmptyEntries();
    /// "BasicMailLetter", "MailLetter" and so on: the source of a claim's award.
    virtual std::string ClassName() const { return "BasicMailLetter"; }

    bool isPlatformSupported() const;
    /// A version text that is not two to four numbers fails.
    bool isVersionSupported() const;
    /// None without rules; built on first use and kept.
    const std::shared_ptr<TimeWindow>& timeWindow();

    /// The record, members in order, none left out.
    virtual boost::json::value ToJson() const;
    /// A member that is absent or null keeps its value after construction. Raises `FormatError` for members of a
    /// wrong kind.
    static std::shared_ptr<BasicMailLetter> FromJson(const boost::json::value& json);

protected:
    void WriteCommon(boost::json::object& json) const;
    void ReadCommon(const boost::json::object& json);

private:
    std::optional<std::string> m_titleText;
    std::optional<std::string> m_bodyText;
    std::shared_ptr<TimeWindow> m_timeWindow;
    bool m_claiming = false;
    bool m_claimed = false;
};

/// A letter with images: each sprite id is fetched from its URL on first request and kept.
class MailLetter : public BasicMailLetter
{
public:
    using SpriteCallback = std::function<void(std::shared_ptr<Runtime::Sprite>)>;

    MailLetter() = default;
    MailLetter(const MailLetter& other) : BasicMailLetter(other) {}

    std::string ClassName() const override { return "MailLetter"; }
    /// The kept image at once; else the image fetched from the id's URL (a web address or "asset://" and an asset
    /// path), kept and passed on when it arrives, none when nothing came; none at once without a URL for the id.
    virtual void RequestSprite(const HashedString& spriteID, SpriteCallback callback);
    /// Fetches every image of the letter ahead of use.
    virtual void DownloadAdditionalAssets();

    static std::shared_ptr<MailLetter> FromJson(const boost::json::value& json);

protected:
    std::map<std::string, std::shared_ptr<Runtime::Sprite>> sprites;
};

/// A letter whose title and body come in several languages; the texts shown are those of the current language.
class MultiLingualMailLetter : public MailLetter
{
public:
    MultiLingualMailLetter() = default;

    std::string ClassName() const override { return "MultiLingualMailLetter"; }
    /// The current locale's text, else the current language's with the fallback entry.
    std::optional<std::string> titleText() const override;
    std::optional<std::string> bodyText() const override;
    /// Raises `NotSupportedError`: the texts are the lists'.
    void SetTitleText(std::optional<std::string> text) override;
    void SetBodyText(std::optional<std::string> text) override;
    void RemoveEmptyEntries() override;

    /// One plain letter a language, in order of first appearance.
    std::vector<std::pair<HashedString, std::shared_ptr<BasicMailLetter>>> SplitIntoMonoLingualLetters() const;

    boost::json::value ToJson() const override;
    static std::shared_ptr<MultiLingualMailLetter> FromJson(const boost::json::value& json);

    LocalizedStringList localizedTitleStrings;
    LocalizedStringList localizedBodyStrings;
};

/// Compares version texts of two to four non-negative numbers, a missing part below any present one: 1.2 < 1.2.0.
/// None when either is not such a text.
std::optional<int> CompareMailVersions(std::string_view left, std::string_view right);

} // namespace Vantor
