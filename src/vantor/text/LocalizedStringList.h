#pragma once

#include "vantor/messaging/HashedString.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// A text in one language; an empty or missing language marks the text of no particular language.
struct LocalizedString
{
    std::optional<std::string> language;
    std::string value;
};
BOOST_DESCRIBE_STRUCT(LocalizedString, (), (language, value))

/// A few texts by language code, as mail letters and support messages carry them. Codes compare as names, so the
/// letters' case matters.
class LocalizedStringList
{
public:
    LocalizedStringList() = default;
    explicit LocalizedStringList(std::vector<LocalizedString> entries) : entries(std::move(entries)) {}

    /// The value of the first entry of the code, or none.
    std::optional<std::string> operator[](const HashedString& languageCode) const;
    /// Updates the first entry of the code, or appends one.
    void Set(const std::string& languageCode, std::string value);
    /// The first entry of the code, or none.
    const LocalizedString* GetLanguageEntry(const HashedString& languageCode) const;
    /// The value of the last entry of the code; without one, and when allowed, the value of the last entry without a
    /// language; otherwise none.
    std::optional<std::string> GetStringForLanguage(const HashedString& languageCode, bool allowFallback) const;

    std::vector<LocalizedString> entries;
};

} // namespace Vantor
