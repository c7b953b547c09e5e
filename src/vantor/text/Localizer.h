#pragma once

#include "base/Object.h"
#include "vantor/text/ILocalizer.h"

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <tsl/ordered_map.h>

#include <memory>
#include <vector>

namespace Vantor
{

/// One power of ten with its name ("K" for 3) in the table that shortens large numbers.
struct NumberNameEntry
{
    std::int32_t log10 = 0;
    std::string name;

    friend bool operator==(const NumberNameEntry&, const NumberNameEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(NumberNameEntry, (), (log10, name))

enum class TestMode
{
    normal = 0,
    /// Every lookup answers the empty text.
    empty = 1,
    /// Every lookup answers the key between asterisks.
    localizationKeys = 2,
};
BOOST_DESCRIBE_ENUM(TestMode, normal, empty, localizationKeys)

/// Holds one loaded language: its texts by key, its culture for numbers, the formatters that every text passes and
/// the table that shortens large numbers. It begins empty, answering "*key*" for every key, and changes only when a
/// language is installed. Main thread only.
///
/// References between texts ("[other_key]") expand through the reference replacer among the default formatters. A
/// key that is already being expanded stays as written, so a cycle in the language data ends; so does a chain of
/// references deeper than `maxReferenceDepth`, and every reference after the first `maxReferencesPerText` within one
/// text, so that no language file can exhaust the stack or the memory.
class Localizer : public Base::Object, public ILocalizer
{
public:
    using Lookup = tsl::ordered_map<HashedString, std::string, HashedString::Hasher>;

    static constexpr std::string_view MESSAGE_LANGUAGE_LOADED = "languageLoaded";
    static constexpr std::string_view PARAM_LOCALE = "locale";
    static constexpr std::string_view PARAM_LOCALIZER = "localizer";
    static constexpr int maxReferenceDepth = 32;
    static constexpr int maxReferencesPerText = 10'000;

    /// Starts with one reference replacer over '[' and ']' that reads from this localizer.
    Localizer();
    Localizer(const Localizer&) = delete;
    Localizer& operator=(const Localizer&) = delete;

    const std::optional<CultureInfo>& currentCultureInfo() const override { return m_currentCultureInfo; }
    std::optional<std::string> currentLocale() const override;
    std::optional<std::string> currentLanguage() const override;
    std::vector<HashedString> localizationKeys() const override;
    bool ContainsKey(const HashedString& key) const override;
    std::string FormatNumber(const Base::Value& number, std::string_view format) const override;
    std::string operator[](const HashedString& key) const override;
    std::string Localize(const HashedString& key, std::span<ITextFormatter* const> textFormatters = {}) override;
    std::string FormatText(std::string text, std::span<ITextFormatter* const> textFormatters = {}) override;
    ShortenedNumber ShortenNumber(double number) const override;
    using ILocalizer::FormatText;
    using ILocalizer::Localize;

    /// Installs a language: the culture of the locale, the texts replacing the old ones; then "languageLoaded" goes
    /// out with "locale" and "localizer".
    void LoadLanguage(const std::string& locale, Lookup localizationLookup);

    /// Whether the key's text may expand in place of a reference now, counting it when it may: not while that text
    /// is being expanded further up, nor beyond the depth or the count allowed within one text.
    bool ClaimReference(const HashedString& key);

    /// The lines of a language file into the map: split at "\r\n" and "\n"; a line without '=' is skipped; the key
    /// is what stands before the first '=', the value what follows it, unescaped; neither is trimmed. A later key
    /// replaces an earlier one.
    static void ParseLocalizationAsINI(std::string_view text, Lookup& languageData);
    /// "\\n" becomes a line break, then "\\\\" one backslash.
    static std::string UnescapeString(std::string_view text);
    /// The inverse: every backslash doubled, then every line break written as "\\n".
    static std::string EscapeString(std::string_view text);

    std::vector<std::shared_ptr<ITextFormatter>> defaultTextFormatters;
    std::vector<NumberNameEntry> numberNameEntries;
    TestMode testMode = TestMode::normal;

private:
    std::string RunFormatters(std::string text, std::span<ITextFormatter* const> textFormatters);

    std::optional<CultureInfo> m_currentCultureInfo;
    Lookup m_localizationLookup;
    /// The keys whose texts are being expanded, outermost first.
    std::vector<HashedString> m_expanding;
    /// Calls of `Localize` and `FormatText` on the stack, and the references expanded since the outermost began.
    int m_nesting = 0;
    int m_referencesExpanded = 0;
};

} // namespace Vantor
