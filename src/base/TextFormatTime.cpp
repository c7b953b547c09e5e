// The date and span half of the text forms.
#include "base/Errors.h"
#include "base/TextFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace Base
{

namespace
{

// Indexed by month minus one. The three-letter forms are cut from these names, so the first three
// letters of each must be its short form.
constexpr std::array<std::string_view, 12> MonthNames = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
// Sunday comes first because `FormatDate` uses `dayOfWeek` directly as the index.
constexpr std::array<std::string_view, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};

// Never returns, so callers need no code path after it.
[[noreturn]] void BadFormat(std::string_view format, std::string_view why)
{
    throw FormatError("Cannot format by '" + std::string(format) + "': " + std::string(why));
}

// The width is a minimum and never cuts: 7 at width 2 gives "07", but 2024 at width 3 stays
// "2024".
std::string Padded(std::int64_t value, int width)
{
    return fmt::format("{:0{}}", value, width);
}

// Five and a half hours behind UTC gives "-5" for one letter, "-05" for two and "-05:30" for three
// or more; the short forms drop the minutes.
std::string Offset(TimeSpan offset, int letters)
{
    const char sign = offset.ticks < 0 ? '-' : '+';
    // The sign is set aside first, so the division and the remainder below work on a positive
    // number and no second minus can appear before the minutes.
    const std::int64_t minutes = std::abs(offset.ticks) / TimeSpan::TicksPerMinute;
    if (letters == 1)
        return fmt::format("{}{}", sign, minutes / 60);
    if (letters == 2)
        return fmt::format("{}{:02}", sign, minutes / 60);
    return fmt::format("{}{:02}:{:02}", sign, minutes / 60, minutes % 60);
}

// The digits of a fraction of a second: "f" keeps them all, "F" drops the trailing zeros.
std::string Fraction(std::int64_t ticks, int count, bool trimmed)
{
    // Padding to seven digits before cutting keeps the leading zeros. 500,000 ticks are 0.05 s:
    // "0500000", which at a count of 3 gives "050", or "05" when trimmed. Digits are cut, never
    // rounded.
    std::string digits = Padded(ticks, 7).substr(0, static_cast<std::size_t>(count));
    // If all digits are zeros the search gives `npos`, and adding one wraps to 0, so the whole
    // text is erased and the result is empty.
    if (trimmed)
        digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// Walks a custom pattern: `letter` gets each run of one letter, `literal` the text between.
template <class Letter>
std::string WalkPattern(std::string_view format, std::string_view letters, Letter letter, bool othersAreLiterals)
{
    std::string text;
    // The loop head does not advance; each branch must move `at` forward or throw, or the walk
    // would not end.
    for (std::size_t at = 0; at < format.size();)
    {
        const char c = format[at];
        if (c == '\'' || c == '"')
        {
            // Only the same quote character closes the text, so the other kind may stand inside
            // it. A backslash between quotes is copied like any other character.
            const auto end = format.find(c, at + 1);
            if (end == std::string_view::npos)
                BadFormat(format, "a quote is not closed");
            text += format.substr(at + 1, end - at - 1);
            at = end + 1;
        }
        else if (c == '\\')
        {
            if (at + 1 == format.size())
                BadFormat(format, "it ends in an escape");
            text += format[at + 1];
            at += 2;
        }
        else if (c == '%')
            ++at;
        else if (letters.find(c) != std::string_view::npos)
        {
            // A run that reaches the end of the pattern gives `npos`, which the minimum turns into
            // the pattern's size.
            const auto end = std::min(format.find_first_not_of(c, at), format.size());
            // The callback gets the whole text built so far, not just its own piece, so it can
            // also take characters back, as the date fraction does with its point.
            letter(text, c, static_cast<int>(end - at));
            at = end;
        }
        else if (othersAreLiterals)
            text += format[at++];
        else
            BadFormat(format, std::string("'") + c + "' must be quoted");
    }
    return text;
}

// An empty result means an unknown letter. The views point at string literals, so the caller may
// keep them for as long as it likes.
std::string_view StandardDatePattern(char letter)
{
    switch (letter)
    {
    case 'd':
        return "MM/dd/yyyy";
    case 'D':
        return "dddd, dd MMMM yyyy";
    case 'f':
        return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
        return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
        return "MM/dd/yyyy HH:mm";
    case 'G':
        return "MM/dd/yyyy HH:mm:ss";
    case 'M':
    case 'm':
        return "MMMM dd";
    case 'o':
    case 'O':
        // Seven "f" keep every tick, and the closing "K" writes "Z", an offset or nothing by the
        // date's kind, so that `ReadIso` can read all of it back.
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 's':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't':
        return "HH:mm";
    case 'T':
        return "HH:mm:ss";
    case 'u':
        // This "Z" is quoted text: it appears for a date of any kind, and the clock is written
        // without conversion.
        return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'Y':
    case 'y':
        return "yyyy MMMM";
    default:
        return {};
    }
}

// A small cursor for the readers below.
struct Reader
{
    // `at` never passes the end of `text`. A failed number read may already have moved it, so the
    // readers give up at the first failure instead of trying something else from there.
    std::string_view text;
    std::size_t at = 0;

    bool AtEnd() const { return at == text.size(); }
    bool Peek(char c) const { return at < text.size() && text[at] == c; }
    bool Take(char c)
    {
        if (!Peek(c))
            return false;
        ++at;
        return true;
    }
    // Skips spaces only, not tabs, and tells whether there was at least one.
    bool Blanks()
    {
        const std::size_t start = at;
        while (at < text.size() && text[at] == ' ')
            ++at;
        return at > start;
    }
    // Between `least` and `most` digits.
    std::optional<std::int64_t> Number(int least, int most)
    {
        // No sign is accepted, so the value is never negative, and callers ask for at most eight
        // digits, which cannot overflow. Digits beyond `most` stay unread: two digits of "123"
        // give 12, and the "3" then fails the caller's next check.
        std::int64_t value = 0;
        int count = 0;
        while (count < most && at < text.size() && text[at] >= '0' && text[at] <= '9')
        {
            value = value * 10 + (text[at++] - '0');
            ++count;
        }
        if (count < least)
            return std::nullopt;
        return value;
    }
    // Digits after a point, as ticks: seven at most count, more are cut off.
    std::optional<std::int64_t> FractionTicks(int most)
    {
        const std::size_t start = at;
        std::int64_t ticks = 0;
        int count = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        {
            // Later digits still move the cursor and the count but not the value, so a long
            // fraction cannot overflow it.
            if (count < 7)
                ticks = ticks * 10 + (text[at] - '0');
            ++count;
            ++at;
        }
        // A point without digits fails here, and so does a fraction longer than the caller allows.
        if (at == start || count > most)
            return std::nullopt;
        // Scales a short fraction up to ticks: "25" is read as 25 and gains five zeros, giving
        // 2,500,000 ticks, a quarter of a second.
        for (; count < 7; ++count)
            ticks *= 10;
        return ticks;
    }
};

// The result is a view into the caller's text, not a copy; a text of nothing but blanks gives an
// empty one.
std::string_view TrimBlanks(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<DateTime> Build(const DateParts& parts)
{
    // The clock needs no lower bounds, since `Reader::Number` yields no negative values. The day's
    // limit depends on the year too, so 29 February passes only in a leap year.
    if (parts.year < 1 || parts.year > 9999 || parts.day < 1 || parts.day > DaysInMonth(parts.year, parts.month) ||
        parts.hour > 23 || parts.minute > 59 || parts.second > 59)
        return std::nullopt;
    return DateTime::FromParts(parts);
}

// "yyyy-MM-dd[THH:mm[:ss[.f]]][zone]"
std::optional<DateTime> ReadIso(std::string_view text, TimeSpan localOffset, DateZones zones)
{
    Reader reader{text};
    DateParts parts;
    const auto year = reader.Number(4, 4);
    if (!year || !reader.Take('-'))
        return std::nullopt;
    const auto month = reader.Number(2, 2);
    if (!month || !reader.Take('-'))
        return std::nullopt;
    const auto day = reader.Number(2, 2);
    if (!day)
        return std::nullopt;
    parts.year = static_cast<int>(*year);
    parts.month = static_cast<int>(*month);
    parts.day = static_cast<int>(*day);
    // A space may stand in place of the "T". Once either is taken, hour and minute are required;
    // only the seconds may be missing.
    if (reader.Take('T') || reader.Take(' '))
    {
        const auto hour = reader.Number(2, 2);
        if (!hour || !reader.Take(':'))
            return std::nullopt;
        const auto minute = reader.Number(2, 2);
        if (!minute)
            return std::nullopt;
        parts.hour = static_cast<int>(*hour);
        parts.minute = static_cast<int>(*minute);
        if (reader.Take(':'))
        {
            const auto second = reader.Number(2, 2);
            if (!second)
                return std::nullopt;
            parts.second = static_cast<int>(*second);
            if (reader.Take('.'))
            {
                // With no limit on the count, nine digits such as ".123456789" are accepted and
                // give 1,234,567 ticks. The general form stops at seven digits instead.
                const auto fraction = reader.FractionTicks(std::numeric_limits<int>::max());
                if (!fraction)
                    return std::nullopt;
                parts.fraction = *fraction;
            }
        }
    }
    // Stays empty when the text names no zone, which is different from a zone of zero: without
    // one, the date is returned below with no shift.
    std::optional<TimeSpan> zone;
    bool utc = false;
    if (reader.Take('Z'))
    {
        zone = TimeSpan{};
        utc = zones == DateZones::KeepUtc;
    }
    else if (reader.Peek('+') || reader.Peek('-'))
    {
        // `Peek` has just found a sign at this place, so the index is valid; the same step moves
        // past it.
        const bool negative = reader.text[reader.at++] == '-';
        const auto hours = reader.Number(2, 2);
        // The colon is optional, so "+0530" and "+05:30" read alike.
        reader.Take(':');
        const auto minutes = reader.Number(2, 2);
        if (!hours || !minutes || *hours > 14 || *minutes > 59)
            return std::nullopt;
        const TimeSpan offset{*hours * TimeSpan::TicksPerHour + *minutes * TimeSpan::TicksPerMinute};
        zone = negative ? -offset : offset;
    }
    // Anything left over, such as a third digit of a day or text after the zone, makes the whole
    // read fail.
    if (!reader.AtEnd())
        return std::nullopt;
    auto date = Build(parts);
    if (!date || !zone)
        return date;
    // The ticks stay as written here; without `KeepUtc`, "Z" goes through the conversion below as
    // a zone of zero.
    if (utc)
        return DateTime{date->ticks, DateTimeKind::Utc};
    // Taking the zone away gives UTC, and adding the local offset gives local time: 12:00+02:00
    // read at one hour ahead of UTC becomes 12 - 2 + 1 = 11:00.
    const std::int64_t local = date->ticks - zone->ticks + localOffset.ticks;
    // A valid date can leave the range through the shift: midnight of 1 January of year 1 in UTC,
    // read one hour behind UTC, would have negative ticks.
    if (local < 0 || local > DateTime::MaxTicks)
        return std::nullopt;
    return DateTime{local, DateTimeKind::Local};
}

// "M/d/yyyy[ H:mm[:ss[.f]][ AM|PM]]"
std::optional<DateTime> ReadGeneral(std::string_view text)
{
    Reader reader{text};
    DateParts parts;
    // The month comes first, so "3/4/2024" is 4 March. One or two digits will do for month and
    // day, but the year needs exactly four.
    const auto month = reader.Number(1, 2);
    if (!month || !reader.Take('/'))
        return std::nullopt;
    const auto day = reader.Number(1, 2);
    if (!day || !reader.Take('/'))
        return std::nullopt;
    const auto year = reader.Number(4, 4);
    if (!year)
        return std::nullopt;
    parts.year = static_cast<int>(*year);
    parts.month = static_cast<int>(*month);
    parts.day = static_cast<int>(*day);
    // The caller has trimmed the text, so a blank here has something after it, and that must be a
    // time.
    if (reader.Blanks())
    {
        const auto hour = reader.Number(1, 2);
        if (!hour || !reader.Take(':'))
            return std::nullopt;
        const auto minute = reader.Number(2, 2);
        if (!minute)
            return std::nullopt;
        parts.hour = static_cast<int>(*hour);
        parts.minute = static_cast<int>(*minute);
        if (reader.Take(':'))
        {
            const auto second = reader.Number(2, 2);
            if (!second)
                return std::nullopt;
            parts.second = static_cast<int>(*second);
            if (reader.Take('.'))
            {
                const auto fraction = reader.FractionTicks(7);
                if (!fraction)
                    return std::nullopt;
                parts.fraction = *fraction;
            }
        }
        // The result is ignored because the blank before the marker is optional: "1:05PM" and
        // "1:05 PM" read alike.
        reader.Blanks();
        const std::string_view rest = reader.text.substr(reader.at);
        // The marker must be in capitals and end the text. Anything else stays unread and fails
        // the end check below.
        if (rest == "AM" || rest == "PM")
        {
            if (parts.hour < 1 || parts.hour > 12)
                return std::nullopt;
            // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM
            // gives 12 and 1 PM gives 13.
            parts.hour = parts.hour % 12 + (rest == "PM" ? 12 : 0);
            // The marker was compared without moving the cursor, so it is stepped over here to
            // satisfy the end check.
            reader.at = reader.text.size();
        }
    }
    if (!reader.AtEnd())
        return std::nullopt;
    return Build(parts);
}

} // namespace

std::string ToText(DateTime value)
{
    return FormatDate(value, "G");
}

std::string FormatDate(DateTime value, std::string_view format, TimeSpan localOffset)
{
    if (format.empty())
        format = "G";
    // A single character is always looked up as a standard format, never taken as a pattern.
    if (format.size() == 1)
    {
        const auto standard = StandardDatePattern(format[0]);
        if (standard.empty())
            BadFormat(format, "no such date format");
        // From here on `format` is the full pattern, so a later error would quote that and not the
        // single letter.
        format = standard;
    }
    const DateParts parts = value.Parts();
    // Used by "z" only. A date with no kind takes the local offset here, whereas "K" writes
    // nothing for it.
    const TimeSpan zone = value.kind == DateTimeKind::Utc ? TimeSpan{} : localOffset;
    return WalkPattern(
        format, "yMdhHmsfFtKzg:/",
        [&](std::string& text, char letter, int count) {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            const int twelve = parts.hour % 12 == 0 ? 12 : parts.hour % 12;
            switch (letter)
            {
            case 'y':
                // One or two letters give the year within its century, so 2005 is "5" or "05";
                // more letters give the whole year, padded to their count.
                text += count <= 2 ? Padded(parts.year % 100, count) : Padded(parts.year, count);
                break;
            case 'M':
                text += count <= 2   ? Padded(parts.month, count)
                        : count == 3 ? MonthNames[static_cast<std::size_t>(parts.month - 1)].substr(0, 3)
                                     : MonthNames[static_cast<std::size_t>(parts.month - 1)];
                break;
            case 'd':
                text += count <= 2   ? Padded(parts.day, count)
                        : count == 3 ? DayNames[static_cast<std::size_t>(parts.dayOfWeek)].substr(0, 3)
                                     : DayNames[static_cast<std::size_t>(parts.dayOfWeek)];
                break;
            case 'h':
                // A longer run counts as two letters here and for the 24-hour clock, minutes and
                // seconds, whereas too long a fraction is an error.
                text += Padded(twelve, std::min(count, 2));
                break;
            case 'H':
                text += Padded(parts.hour, std::min(count, 2));
                break;
            case 'm':
                text += Padded(parts.minute, std::min(count, 2));
                break;
            case 's':
                text += Padded(parts.second, std::min(count, 2));
                break;
            case 'f':
            case 'F':
            {
                if (count > 7)
                    BadFormat(format, "a second has seven digits of fraction");
                // Only "F" can come out empty, since "f" keeps its zeros. On a whole second
                // "ss.FFF" therefore gives "05" and not "05.".
                const std::string digits = Fraction(parts.fraction, count, letter == 'F');
                // With nothing to show, the point before goes too.
                if (digits.empty() && !text.empty() && text.back() == '.')
                    text.pop_back();
                text += digits;
                break;
            }
            case 't':
                text +=
                    (parts.hour < 12 ? std::string_view("AM") : std::string_view("PM")).substr(0, count == 1 ? 1 : 2);
                break;
            case 'K':
                text += value.kind == DateTimeKind::Utc     ? "Z"
                        : value.kind == DateTimeKind::Local ? Offset(localOffset, 3)
                                                            : "";
                break;
            case 'z':
                text += Offset(zone, count);
                break;
            case 'g':
                text += "A.D.";
                break;
            default: // the separators of the invariant culture
                // Only ":" and "/" get here, and they are written as they stand, once for each in
                // the run.
                text += std::string(static_cast<std::size_t>(count), letter);
                break;
            }
        },
        true);
}

std::string ToText(TimeSpan value)
{
    return FormatSpan(value, "c");
}

std::string FormatSpan(TimeSpan value, std::string_view format)
{
    // Through the magnitude, which the most negative span also has.
    const bool negative = value.ticks < 0;
    // Unsigned subtraction wraps, so -1 becomes 1 and the lowest value becomes 2^63, which a
    // signed 64-bit number could not hold.
    const std::uint64_t ticks =
        negative ? 0 - static_cast<std::uint64_t>(value.ticks) : static_cast<std::uint64_t>(value.ticks);
    // Days are not capped, while each smaller unit is the remainder within the next larger one, so
    // 26 hours split into 1 day and 2 hours.
    const std::uint64_t days = ticks / TimeSpan::TicksPerDay;
    const std::uint64_t hours = ticks / TimeSpan::TicksPerHour % 24;
    const std::uint64_t minutes = ticks / TimeSpan::TicksPerMinute % 60;
    const std::uint64_t seconds = ticks / TimeSpan::TicksPerSecond % 60;
    const auto fraction = static_cast<std::int64_t>(ticks % TimeSpan::TicksPerSecond);
    const std::string sign = negative ? "-" : "";

    // One day, two hours and half a second give "1.02:00:00.5000000". Days and fraction vanish
    // when zero, but a fraction that is shown has all seven digits.
    if (format.empty() || format == "c" || format == "t" || format == "T")
        return sign + (days != 0 ? fmt::format("{}.", days) : "") +
               fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds) +
               (fraction != 0 ? "." + Padded(fraction, 7) : "");
    // The same span gives "1:2:00:00.5" here: a colon after the days, the hour unpadded and the
    // fraction trimmed.
    if (format == "g")
    {
        const std::string digits = Fraction(fraction, 7, true);
        return sign + (days != 0 ? fmt::format("{}:", days) : "") +
               fmt::format("{}:{:02}:{:02}", hours, minutes, seconds) + (digits.empty() ? "" : "." + digits);
    }
    // All parts are written even when zero, so two hours give "0:02:00:00.0000000".
    if (format == "G")
        return sign + fmt::format("{}:{:02}:{:02}:{:02}.", days, hours, minutes, seconds) + Padded(fraction, 7);
    if (format.size() == 1)
        BadFormat(format, "no such span format");

    // A pattern works on the magnitude and writes no sign: minus ninety minutes by "hh\:mm" gives
    // "01:30". The closing `false` makes an unquoted ":" or "." an error.
    return WalkPattern(
        format, "dhmsfF",
        [&](std::string& text, char letter, int count) {
            const auto limit = [&](int most) {
                if (count > most)
                    BadFormat(format, "too many '" + std::string(1, letter) + "'");
            };
            switch (letter)
            {
            case 'd':
                // Eight digits are enough for any span, as the largest has 10,675,199 days.
                limit(8);
                text += Padded(static_cast<std::int64_t>(days), count);
                break;
            case 'h':
                limit(2);
                text += Padded(static_cast<std::int64_t>(hours), count);
                break;
            case 'm':
                limit(2);
                text += Padded(static_cast<std::int64_t>(minutes), count);
                break;
            case 's':
                limit(2);
                text += Padded(static_cast<std::int64_t>(seconds), count);
                break;
            default:
                limit(7);
                text += Fraction(fraction, count, letter == 'F');
                break;
            }
        },
        false);
}

std::optional<DateTime> TryParseDate(std::string_view text, TimeSpan localOffset, DateZones zones)
{
    text = TrimBlanks(text);
    // The order does not affect the result: ISO needs four digits and a "-", the general form at
    // most two digits and a "/", so no text fits both. The offset matters only to ISO, as the
    // general form has no zone.
    if (auto date = ReadIso(text, localOffset, zones))
        return date;
    return ReadGeneral(text);
}

DateTime ParseDate(std::string_view text, TimeSpan localOffset, DateZones zones)
{
    if (const auto date = TryParseDate(text, localOffset, zones))
        return *date;
    // Quotes the text as the caller gave it, blanks included, since the trimming happens on a copy
    // of the view.
    throw FormatError("Not a date: '" + std::string(text) + "'");
}

std::optional<TimeSpan> TryParseSpan(std::string_view text)
{
    Reader reader{TrimBlanks(text)};
    const bool negative = reader.Take('-');
    // What this number means depends on what follows: "5" is five days, "5:30" five hours and a
    // half, "5.03:00" five days and three hours. Eight digits leave room for the largest day
    // count.
    const auto first = reader.Number(1, 8);
    if (!first)
        return std::nullopt;

    std::uint64_t days = 0;
    std::vector<std::int64_t> clock; // hours, minutes, seconds
    std::int64_t fraction = 0;
    if (reader.AtEnd())
        days = static_cast<std::uint64_t>(*first);
    else
    {
        const bool dayFirst = reader.Take('.');
        if (dayFirst)
            days = static_cast<std::uint64_t>(*first);
        else
            clock.push_back(*first);
        // After "d." the first part follows directly, so the empty clock lets the loop in without
        // a colon; every later part needs one.
        while (dayFirst ? clock.empty() || reader.Take(':') : reader.Take(':'))
        {
            const auto part = reader.Number(1, 2);
            if (!part)
                return std::nullopt;
            clock.push_back(*part);
        }
        // Four parts are "d:hh:mm:ss", the general long form.
        if (!dayFirst && clock.size() == 4)
        {
            // The first part was stored as an hour until the count showed it to be days:
            // "1:02:03:04" is one day and 02:03:04.
            days = static_cast<std::uint64_t>(clock.front());
            clock.erase(clock.begin());
        }
        // Refuses "5:" style fragments with too few parts, such as "5.03", and a day before the
        // point followed by four clock parts.
        if (clock.size() < 2 || clock.size() > 3)
            return std::nullopt;
        // A fraction may follow only seconds; in "1:30.5" the point stays unread and the end check
        // refuses it.
        if (clock.size() == 3 && reader.Take('.'))
        {
            const auto ticks = reader.FractionTicks(7);
            if (!ticks)
                return std::nullopt;
            fraction = *ticks;
        }
        if (!reader.AtEnd())
            return std::nullopt;
    }
    // Supplies zero seconds for "hh:mm" and a whole zero clock for a bare day count, so the three
    // indexes below are valid.
    clock.resize(3, 0);
    // The day limit also keeps the multiplication below from overflowing. Hours stop at 23, so
    // "24:00" is refused and not carried into a day.
    if (days > 10'675'199 || clock[0] > 23 || clock[1] > 59 || clock[2] > 59)
        return std::nullopt;

    const std::uint64_t magnitude =
        days * TimeSpan::TicksPerDay +
        static_cast<std::uint64_t>(clock[0] * TimeSpan::TicksPerHour + clock[1] * TimeSpan::TicksPerMinute +
                                   clock[2] * TimeSpan::TicksPerSecond + fraction);
    // `negative` adds one, because the lowest signed value has a magnitude one greater than the
    // highest. The last day is only partly in range: up to 02:48:05.4775807, or one tick more with
    // a minus.
    const std::uint64_t largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + negative;
    if (magnitude > largest)
        return std::nullopt;
    // Negating while still unsigned lets the magnitude 2^63 become the lowest value without a
    // signed overflow.
    return TimeSpan{negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude)};
}

TimeSpan ParseSpan(std::string_view text)
{
    if (const auto span = TryParseSpan(text))
        return *span;
    throw FormatError("Not a span: '" + std::string(text) + "'");
}

} // namespace Base
