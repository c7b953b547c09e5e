/*
 * Finds texts by scanning `entries` from the front, so the order of the list decides between
 * entries of the same code. The indexing operator goes through `GetLanguageEntry` and stops at the
 * first match, as `Set` does, while `GetStringForLanguage` reads the whole list. They share `IsOf`
 * for comparing codes.
 */
#include "vantor/text/LocalizedStringList.h"

#include <algorithm>

namespace Vantor
{

namespace
{

bool IsOf(const LocalizedString& entry, const HashedString& languageCode)
{
    return HashedString(entry.language) == languageCode;
}

} // namespace

std::optional<std::string> LocalizedStringList::operator[](const HashedString& languageCode) const
{
    if (const auto* entry = GetLanguageEntry(languageCode))
        return entry->value;
    return std::nullopt;
}

void LocalizedStringList::Set(const std::string& languageCode, std::string value)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const LocalizedString& entry) { return IsOf(entry, languageCode); });
    if (found != entries.end())
        found->value = std::move(value);
    else
        entries.push_back({languageCode, std::move(value)});
}

const LocalizedString* LocalizedStringList::GetLanguageEntry(const HashedString& languageCode) const
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const LocalizedString& entry) { return IsOf(entry, languageCode); });
    // The pointer leads into `entries`, so a later `Set` that appends may leave it dangling.
    return found == entries.end() ? nullptr : &*found;
}

std::optional<std::string> LocalizedStringList::GetStringForLanguage(const HashedString& languageCode,
                                                                     bool allowFallback) const
{
    std::optional<std::string> match;
    std::optional<std::string> fallback;
    // No early exit, so later entries overwrite earlier ones. With en "A", no language "B", en
    // "C", asking for "en" gives "C"; asking for "fr" gives "B" or, without fallback, none.
    for (const auto& entry : entries)
    {
        if (IsOf(entry, languageCode))
            match = entry.value;
        else if (!entry.language || entry.language->empty())
            fallback = entry.value;
    }
    if (match)
        return match;
    return allowFallback ? fallback : std::nullopt;
}

} // namespace Vantor
