/*
 * Converts between UTF-8 and UTF-16 and offers small helpers for ASCII text. Malformed input is
 * mended with U+FFFD rather than refused, and it is mended before the unchecked utf8cpp calls,
 * which take valid input for granted. `Trim` and `Split` return views into the caller's text, so
 * that text must outlive them.
 */
#include "base/Text.h"

#include <utf8cpp/utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>

namespace Base
{

namespace
{

constexpr char32_t Replacement = 0xFFFD;

char ToLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char ToUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string units;
    // Enough for any input: one to three bytes make one unit, and four bytes make two.
    units.reserve(text.size());
    const std::string valid = IsValidUtf8(text) ? std::string() : ReplaceInvalidUtf8(text);
    // `valid` is empty when the text needed no mending, and the original is then read without a
    // copy.
    const std::string_view source = valid.empty() ? text : std::string_view(valid);
    utf8::unchecked::utf8to16(source.begin(), source.end(), std::back_inserter(units));
    return units;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        char32_t point = text[at];
        // Joins a high surrogate with the low one after it and steps over both: D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (point >= 0xD800 && point <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF)
            point = 0x10000 + ((point - 0xD800) << 10) + (text[++at] - 0xDC00);
        else if (point >= 0xD800 && point <= 0xDFFF)
            point = Replacement;
        utf8::unchecked::append(static_cast<std::uint32_t>(point), std::back_inserter(bytes));
    }
    return bytes;
}

bool IsValidUtf8(std::string_view text)
{
    return utf8::is_valid(text.begin(), text.end());
}

std::string ReplaceInvalidUtf8(std::string_view text)
{
    std::string bytes;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(bytes), Replacement);
    return bytes;
}

std::string ToLowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), ToLower);
    return lower;
}

std::string ToUpperAscii(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), ToUpper);
    return upper;
}

bool EqualsIgnoreCaseAscii(std::string_view first, std::string_view second)
{
    // The sizes are compared first because `std::equal` would read past the end of a shorter
    // second text.
    return first.size() == second.size() && std::equal(first.begin(), first.end(), second.begin(),
                                                       [](char a, char b) { return ToLower(a) == ToLower(b); });
}

std::string_view Trim(std::string_view text)
{
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    // n separators give n + 1 pieces; for "a," the last start equals the size, where `substr`
    // still allows an empty piece.
    for (std::size_t start = 0;;)
    {
        const auto end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

std::optional<std::string> ParseGuid(std::string_view text)
{
    // Only a matching pair is taken off; a text that opens with '{' and closes with ')' keeps its
    // 38 characters and is refused below by its length.
    if (text.size() == 38 &&
        ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, 36);
    std::string digits;
    if (text.size() == 36)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
            // Refuses both a missing hyphen at these four places and a stray one anywhere else.
            if (hyphen != (text[i] == '-'))
                return std::nullopt;
            if (!hyphen)
                digits += text[i];
        }
    }
    else if (text.size() == 32)
        digits = text;
    else
        return std::nullopt;
    std::string guid;
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        if (!std::isxdigit(static_cast<unsigned char>(digits[i])))
            return std::nullopt;
        // These positions count digits without hyphens, hence 12 here where the hyphenated text
        // has 13; the groups are 8-4-4-4-12.
        if (i == 8 || i == 12 || i == 16 || i == 20)
            guid += '-';
        guid += static_cast<char>(std::tolower(static_cast<unsigned char>(digits[i])));
    }
    return guid;
}

} // namespace Base
