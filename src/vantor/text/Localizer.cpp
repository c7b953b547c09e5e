/*
 * Looks up a text by its key and passes it through the default formatters and then the caller's.
 * `Localize` and `FormatText` each open an `Expansion` for as long as they run, and
 * `ClaimReference` reads the state it keeps to decide whether a nested reference may expand.
 * `LoadLanguage` replaces culture and texts together and then announces the change.
 */
#include "vantor/text/Localizer.h"

#include "base/Text.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/text/LocalizationReferenceReplacer.h"
#include "vantor/text/TextTools.h"

#include <algorithm>
#include <cmath>

namespace Vantor
{

namespace
{

// Continues behind the inserted text, so a replacement that contains `from` is not replaced again
// and the loop ends. `from` must not be empty, since an empty one would be found forever.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Counts one call of the localizer on the stack, and the key whose text it expands.
class Expansion
{
public:
    Expansion(int& nesting, int& referencesExpanded, std::vector<HashedString>& expanding, const HashedString* key)
        : m_nesting(nesting), m_expanding(expanding), m_key(key)
    {
        // Only the outermost call resets the count, so nested calls draw on one shared allowance.
        if (m_nesting++ == 0)
            referencesExpanded = 0;
        if (m_key)
            m_expanding.push_back(*m_key);
    }
    ~Expansion()
    {
        --m_nesting;
        if (m_key)
            m_expanding.pop_back();
    }
    // A copy would lower the nesting and pop the key a second time.
    Expansion(const Expansion&) = delete;
    Expansion& operator=(const Expansion&) = delete;

private:
    int& m_nesting;
    std::vector<HashedString>& m_expanding;
    const HashedString* m_key;
};

} // namespace

// The language is what stands before the first '-' or '_', in lower case: "pt-BR" gives "pt", and
// "ar" stays whole. A locale without known number symbols keeps the default ones.
CultureInfo CultureInfo::FromLocale(std::string_view locale)
{
    CultureInfo culture;
    culture.name = std::string(locale);
    culture.twoLetterISOLanguageName = Base::ToLowerAscii(locale.substr(0, locale.find_first_of("-_")));
    if (const auto* symbols = Base::FindNumberSymbols(locale))
        culture.numberFormat = *symbols;
    return culture;
}

Localizer::Localizer()
{
    defaultTextFormatters.push_back(std::make_shared<LocalizationReferenceReplacer>(*this));
}

std::optional<std::string> Localizer::currentLocale() const
{
    if (!m_currentCultureInfo)
        return std::nullopt;
    return m_currentCultureInfo->name;
}

std::optional<std::string> Localizer::currentLanguage() const
{
    if (!m_currentCultureInfo)
        return std::nullopt;
    return m_currentCultureInfo->twoLetterISOLanguageName;
}

std::vector<HashedString> Localizer::localizationKeys() const
{
    std::vector<HashedString> keys;
    keys.reserve(m_localizationLookup.size());
    for (const auto& [key, text] : m_localizationLookup)
        keys.push_back(key);
    return keys;
}

bool Localizer::ContainsKey(const HashedString& key) const
{
    return m_localizationLookup.contains(key);
}

std::string Localizer::FormatNumber(const Base::Value& number, std::string_view format) const
{
    return TextTools::FormatNumber(number, format,
                                   m_currentCultureInfo ? m_currentCultureInfo->numberFormat : Base::NumberSymbols());
}

// A missing key in normal mode and any key in `localizationKeys` mode meet at the same last line.
// `ContainsKey` does not look at the test mode.
std::string Localizer::operator[](const HashedString& key) const
{
    switch (testMode)
    {
    case TestMode::empty:
        return {};
    case TestMode::localizationKeys:
        break;
    case TestMode::normal:
        if (const auto found = m_localizationLookup.find(key); found != m_localizationLookup.end())
            return found->second;
        break;
    }
    return "*" + key.ToString() + "*";
}

std::string Localizer::Localize(const HashedString& key, std::span<ITextFormatter* const> textFormatters)
{
    // Opened before the formatters run, so that a reference back to this key, claimed while they
    // work, finds it in `m_expanding`.
    const Expansion expansion(m_nesting, m_referencesExpanded, m_expanding, &key);
    return RunFormatters((*this)[key], textFormatters);
}

std::string Localizer::FormatText(std::string text, std::span<ITextFormatter* const> textFormatters)
{
    // Without a key of its own this call adds nothing to the reference depth, though it counts as
    // nesting.
    const Expansion expansion(m_nesting, m_referencesExpanded, m_expanding, nullptr);
    return RunFormatters(std::move(text), textFormatters);
}

// Each formatter receives the result of the one before. What the caller's formatters insert is
// therefore not passed through the defaults again in this run.
std::string Localizer::RunFormatters(std::string text, std::span<ITextFormatter* const> textFormatters)
{
    // A copy, so that a formatter may change the list without pulling the current one away.
    const auto defaults = defaultTextFormatters;
    for (const auto& formatter : defaults)
        if (formatter)
            text = formatter->FormatText(std::move(text));
    for (auto* formatter : textFormatters)
        if (formatter)
            text = formatter->FormatText(std::move(text));
    return text;
}

// Refused claims do not use up the count. If "a" refers to "b" and "b" back to "a", both keys are
// in `m_expanding` when "a" is claimed again, so it is refused. The size test stands before the
// search, which thus scans fewer than `maxReferenceDepth` keys.
bool Localizer::ClaimReference(const HashedString& key)
{
    if (m_referencesExpanded >= maxReferencesPerText || static_cast<int>(m_expanding.size()) >= maxReferenceDepth ||
        std::find(m_expanding.begin(), m_expanding.end(), key) != m_expanding.end())
        return false;
    ++m_referencesExpanded;
    return true;
}

ShortenedNumber Localizer::ShortenNumber(double number) const
{
    ShortenedNumber shortened{number, std::nullopt};
    // Written as a negation so that NaN is caught along with zero and negative numbers; all of
    // these come back unchanged and without a name.
    if (!(number > 0) || !std::isfinite(number))
        return shortened;
    const auto power = static_cast<std::int32_t>(std::trunc(std::log10(number)));
    const NumberNameEntry* candidate = nullptr;
    // The entries must ascend by `log10`, because the search stops at the first one above the
    // power. With 3 "K" and 6 "M", 1500 has power 3, takes "K" and becomes 1.5.
    for (const auto& entry : numberNameEntries)
    {
        if (entry.log10 > power)
            break;
        candidate = &entry;
    }
    // An entry of power 0 with an empty name counts as no name at all.
    if (!candidate || *candidate == NumberNameEntry())
        return shortened;
    shortened.name = candidate->name;
    shortened.number = number / std::pow(10.0, candidate->log10);
    return shortened;
}

// Culture and texts are in place before the message goes out, so an observer that reads this
// localizer already gets the new language. Nothing of the old texts is merged in.
void Localizer::LoadLanguage(const std::string& locale, Lookup localizationLookup)
{
    m_currentCultureInfo = CultureInfo::FromLocale(locale);
    m_localizationLookup = std::move(localizationLookup);
    auto parameters = std::make_shared<SmartDictionary>();
    parameters->Set(HashedString(PARAM_LOCALE), m_currentCultureInfo->name);
    parameters->Set(HashedString(PARAM_LOCALIZER), Base::Value(Base::Share(*this)));
    Messenger::Dispatch(HashedString(MESSAGE_LANGUAGE_LOADED), std::move(parameters));
}

void Localizer::ParseLocalizationAsINI(std::string_view text, Lookup& languageData)
{
    std::size_t start = 0;
    // With `<=`, a final line without a line break and an empty text need no special case: `end`
    // is then the text's size, and the next `start` lies beyond it.
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (end < text.size() && line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The map is not cleared first, so parsing several texts into one map lets the later ones
        // override. "title=a=b" gives the key "title" and the value "a=b".
        languageData.insert_or_assign(HashedString(line.substr(0, equals)), UnescapeString(line.substr(equals + 1)));
    }
}

std::string Localizer::UnescapeString(std::string_view text)
{
    return ReplaceAll(ReplaceAll(std::string(text), "\\n", "\n"), "\\\\", "\\");
}

std::string Localizer::EscapeString(std::string_view text)
{
    // Backslashes come first; in the other order, the backslash written for a line break would be
    // doubled too.
    return ReplaceAll(ReplaceAll(std::string(text), "\\", "\\\\"), "\n", "\\n");
}

} // namespace Vantor
