#pragma once

#include "base/DateTime.h"
#include "base/Value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Base
{

/// The signs that number texts use. The default is the invariant set, which is also what every file and peer sees;
/// a player's language may bring another set for what the screen shows.
struct NumberSymbols
{
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string percentSymbol = "%";
    std::string nan = "NaN";
    std::string positiveInfinity = "Infinity";
    std::string negativeInfinity = "-Infinity";
};

/// The separator sets of the languages that the client ships. The digits stay ASCII in every one, so Arabic writes
/// them with the Latin separators; names of NaN and the infinities are the invariant ones everywhere.
namespace NumberSymbolSets
{
extern const NumberSymbols invariant;
extern const NumberSymbols enUS;
extern const NumberSymbols ar;
extern const NumberSymbols deDE;
extern const NumberSymbols frFR;
extern const NumberSymbols esES;
extern const NumberSymbols itIT;
extern const NumberSymbols ptBR;
extern const NumberSymbols ru;
extern const NumberSymbols tr;
} // namespace NumberSymbolSets

/// The set of a locale's language ("de-DE", "de" and "de_AT" all give `deDE`), letters in any case; none for a
/// language that has no set here. Regional variants are not told apart.
const NumberSymbols* FindNumberSymbols(std::string_view locale);

/// The shortest text that reads back as the same double: "0.1", "1E+15", "5E-324", "-0", "NaN", "-Infinity". Plain
/// digits for a decimal exponent from -4 to 14, scientific otherwise.
std::string ToText(double value);
/// The same for a float, which turns scientific from a decimal exponent of 7.
std::string ToText(float value);
/// "MM/dd/yyyy HH:mm:ss", the general form.
std::string ToText(DateTime value);
/// "[-][d.]hh:mm:ss[.fffffff]", the constant form.
std::string ToText(TimeSpan value);

/// Formats a date in the invariant culture by a standard format ("G" general, "g", "d", "D", "T", "t", "o" round
/// trip, "s" sortable, "u") or a pattern of "yyyy", "MM", "MMM", "dd", "ddd", "HH", "hh", "mm", "ss", "fff", "FFF",
/// "tt", "K", "zzz" and the like, with quoted or escaped literals. A local date's zone is `localOffset`. A format that
/// cannot be read raises `FormatError`.
std::string FormatDate(DateTime value, std::string_view format, TimeSpan localOffset = {});
/// Formats a span: "c" constant, "g" general short "[-][d:]h:mm:ss[.FFFFFFF]", "G" general long
/// "[-]d:hh:mm:ss.fffffff", or a pattern of "d", "hh", "mm", "ss", "fff", "FFF", whose other characters must be
/// quoted or escaped. Raises `FormatError`.
std::string FormatSpan(TimeSpan value, std::string_view format);

enum class DateZones
{
    /// Every date with a zone is converted to local time.
    ToLocal,
    /// "Z" gives a UTC date as written; other zones still convert to local time.
    KeepUtc,
};

/// Reads the general form ("M/d/yyyy[ H:mm[:ss[.fffffff]][ AM|PM]]") and ISO 8601
/// ("yyyy-MM-dd[THH:mm[:ss[.fffffff]]][Z|±hh:mm]"), blanks around allowed. A text without a zone is taken as written,
/// with no kind; one with a zone is converted to local time at `localOffset` from UTC, as `zones` says. Raises
/// `FormatError`.
DateTime ParseDate(std::string_view text, TimeSpan localOffset = {}, DateZones zones = DateZones::ToLocal);
std::optional<DateTime> TryParseDate(std::string_view text, TimeSpan localOffset = {},
                                     DateZones zones = DateZones::ToLocal);
/// Reads "[-]{ d | [d.]hh:mm[:ss[.fffffff]] | d:hh:mm:ss[.fffffff] }", blanks around allowed. Raises `FormatError`.
TimeSpan ParseSpan(std::string_view text);
std::optional<TimeSpan> TryParseSpan(std::string_view text);

/// Reads "[+-]digits[.digits][e[+-]digits]" (either side of the point may be empty, not both), "NaN", "Infinity" and
/// "-Infinity". Nothing else, no blanks: raises `FormatError`. Too large a magnitude reads as an infinity.
double ParseDouble(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
/// Reads "[+-]digits" and nothing else; raises `FormatError`, also when the number is out of range.
std::int32_t ParseInt32(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
std::optional<std::int32_t> TryParseInt32(std::string_view text);
std::optional<std::int64_t> TryParseInt64(std::string_view text);

/// Formats a number, or an enumerator as its integer, by a format of the usual kind:
/// - "F" fixed, "N" with group separators, "D" integers with a least count of digits, "X"/"x" integers in hex, "G"
///   and "R" the shortest form (or "Gn" significant digits); each letter may take a count of digits, "F" and "N" two
///   by default;
/// - or a pattern of "0" and "#" digits, one ".", "," groups (or, just before the point, thousands), "%", quoted or
///   escaped literals and up to three ";" sections for positive, negative and zero.
/// Halves round away from zero, on the shortest decimal form of a double, and no result is "-0". NaN and the
/// infinities keep their names. A format that cannot be read, or a value that is no number, raises `FormatError`.
std::string FormatNumber(const Value& value, std::string_view format, const NumberSymbols& symbols = {});

/// One argument as a placeholder shows it: with a format, numbers by `FormatNumber`, dates by `FormatDate` and spans
/// by `FormatSpan`; everything else, and everything without a format, by `Value::ToString()`.
std::string FormatValue(const Value& value, std::string_view format = {}, const NumberSymbols& symbols = {});

/// Fills a composite template: "{0}" stands for the first argument, "{1,-8:F2}" for the second, aligned to the left in
/// eight characters with two decimals, "{{" and "}}" for the braces themselves. A placeholder without its argument, or
/// a brace out of place, raises `FormatError`.
std::string FormatTemplate(std::string_view pattern, std::span<const Value> arguments,
                           const NumberSymbols& symbols = {});

template <class... Arguments>
std::string Format(std::string_view pattern, const Arguments&... arguments)
{
    const std::array<Value, sizeof...(Arguments)> values = {Value(arguments)...};
    return FormatTemplate(pattern, values);
}

} // namespace Base
