/*
 * Converts hexadecimal text to a signed 32-bit integer and a code point number to UTF-8 text,
 * raising an error on input outside the accepted form.
 */
#include "game/helpers/Encoder.h"

#include "base/Errors.h"

#include <charconv>

namespace Game
{

std::int32_t Encoder::ConvertToInt32(const std::string& str) const
{
    // Parsed unsigned so that all eight digits fit: "FFFFFFFF" becomes 4294967295, and the final
    // cast makes it -1. A sign or a "0x" prefix is refused, as "0x1F" stops at the x and end falls
    // short of last.
    std::uint32_t value = 0;
    const char* first = str.data();
    const char* last = first + str.size();
    const auto [end, error] = std::from_chars(first, last, value, 16);
    if (str.empty() || str.size() > 8 || error != std::errc() || end != last)
        throw Base::FormatError("\"" + str + "\" is no hexadecimal 32-bit number");
    return static_cast<std::int32_t>(value);
}

std::string Encoder::ConvertFromUtf32(std::int32_t num) const
{
    if (num < 0 || num > 0x10FFFF || (num >= 0xD800 && num <= 0xDFFF))
        throw Base::ArgumentError(std::to_string(num) + " is no Unicode code point");
    const auto code = static_cast<std::uint32_t>(num);
    std::string text;
    if (code < 0x80)
        text += static_cast<char>(code);
    else if (code < 0x800)
    {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        // For 0x20AC the three bytes are E2, 82 and AC: the top four bits, then two groups of six.
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

} // namespace Game
