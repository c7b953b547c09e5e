/*
 * Converts bytes to Base64 text and back by packing three bytes, or four digits of six bits, into
 * one 24-bit group. Encoding and decoding share one alphabet, from which the reverse table is
 * computed at compile time. Every refusal in `Decode` goes through `Refuse`, which throws, so no
 * partial result is returned.
 */
#include "vantor/save/Base64.h"

#include "base/Errors.h"

#include <array>
#include <cstdint>

namespace Vantor
{

namespace
{

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeReverse()
{
    std::array<std::int8_t, 256> reverse{};
    // 0 is the digit of 'A', so characters outside the alphabet need -1. '=' is among them.
    for (auto& entry : reverse)
        entry = -1;
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        reverse[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return reverse;
}

constexpr auto reverse = MakeReverse();

[[noreturn]] void Refuse(const char* why)
{
    throw Base::FormatError(std::string("The text is not valid Base64: ") + why);
}

} // namespace

std::string Base64::Encode(std::string_view bytes)
{
    std::string text;
    // Four characters for each started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        // The cast to `unsigned char` keeps bytes from 0x80 up from being sign-extended over the
        // rest of the group. "Man" packs to 0x4D616E, digits 19, 22, 5 and 46, written "TWFu".
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                    static_cast<unsigned char>(bytes[i + 2]);
        text += alphabet[group >> 18 & 63];
        text += alphabet[group >> 12 & 63];
        text += alphabet[group >> 6 & 63];
        text += alphabet[group & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0)
    {
        // The missing bytes count as zero bits: a lone "M" gives digits 19 and 16, written "TQ==".
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (left == 2)
            group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        text += alphabet[group >> 18 & 63];
        text += alphabet[group >> 12 & 63];
        text += left == 2 ? alphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

std::string Base64::Decode(std::string_view text)
{
    // An empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0)
        Refuse("its length is not a multiple of four");
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4)
    {
        const bool last = i + 4 == text.size();
        // Only the last group may be padded. An '=' anywhere else, as in "TQ=A", is looked up as a
        // digit below and refused.
        const std::size_t padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4 - padding; ++j)
        {
            const auto digit = reverse[static_cast<unsigned char>(text[i + j])];
            if (digit < 0)
                Refuse("it holds a character outside the alphabet");
            group = group << 6 | static_cast<std::uint32_t>(digit);
        }
        // Moves the digits to where a full group has them, so the bytes come from the same
        // positions whatever the padding.
        group <<= 6 * padding;
        // "TR==" would give the same byte as "TQ==", but leaves 0x1000 in the low 16 bits and is
        // refused, so each byte string has just one accepted text.
        if ((padding == 1 && (group & 0xff) != 0) || (padding == 2 && (group & 0xffff) != 0))
            Refuse("bits follow the last byte");
        bytes += static_cast<char>(group >> 16 & 0xff);
        if (padding < 2)
            bytes += static_cast<char>(group >> 8 & 0xff);
        if (padding < 1)
            bytes += static_cast<char>(group & 0xff);
    }
    return bytes;
}

} // namespace Vantor
