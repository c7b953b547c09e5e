#pragma once

#include "base/TextFormat.h"
#include "base/Value.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/text/ITextFormatter.h"

#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor
{

/// What a loaded language formats numbers with: its locale's name ("de-DE"), its two-letter language ("de") and its
/// separators. A locale of a language without its own separators formats as the invariant culture does.
struct CultureInfo
{
    std::string name;
    std::string twoLetterISOLanguageName;
    Base::NumberSymbols numberFormat;

    static CultureInfo FromLocale(std::string_view locale);
};

/// A number shortened for display: 1500 as 1.5 with the name "K".
struct ShortenedNumber
{
    double number = 0;
    std::optional<std::string> name;
};

/// The framework's texts by key, in the player's language.
class ILocalizer
{
public:
    virtual ~ILocalizer() = default;

    /// None before a language is loaded.
    virtual const std::optional<CultureInfo>& currentCultureInfo() const = 0;
    virtual std::optional<std::string> currentLocale() const = 0;
    virtual std::optional<std::string> currentLanguage() const = 0;

    /// The keys of the loaded language, in file order.
    virtual std::vector<HashedString> localizationKeys() const = 0;
    virtual bool ContainsKey(const HashedString& key) const = 0;

    /// The number by the format in the loaded language's separators (the invariant ones before a load). A format that
    /// cannot be read is logged and taken as "F0"; a value that is no number gives its plain text.
    virtual std::string FormatNumber(const Base::Value& number, std::string_view format) const = 0;

    /// The text of the key as stored, tokens and all; "*key*" for an unknown key.
    virtual std::string operator[](const HashedString& key) const = 0;
    /// The text of the key through the default formatters, then the given ones in order, each on the output of the
    /// one before.
    virtual std::string Localize(const HashedString& key, std::span<ITextFormatter* const> textFormatters = {}) = 0;
    /// The same chain on a given text.
    virtual std::string FormatText(std::string text, std::span<ITextFormatter* const> textFormatters = {}) = 0;
    /// Divides by the largest named power of ten that the number reaches. Numbers of 0 or less, and numbers that are
    /// not finite, stay as they are, without a name.
    virtual ShortenedNumber ShortenNumber(double number) const = 0;

    template <std::derived_from<ITextFormatter>... Formatters>
    std::string Localize(const HashedString& key, Formatters&... textFormatters)
    {
        ITextFormatter* const formatters[] = {&textFormatters..., nullptr};
        return Localize(key, std::span<ITextFormatter* const>(formatters, sizeof...(Formatters)));
    }
    template <std::derived_from<ITextFormatter>... Formatters>
    std::string FormatText(std::string text, Formatters&... textFormatters)
    {
        ITextFormatter* const formatters[] = {&textFormatters..., nullptr};
        return FormatText(std::move(text), std::span<ITextFormatter* const>(formatters, sizeof...(Formatters)));
    }
};

} // namespace Vantor
