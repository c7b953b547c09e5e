/*
 * Replaces tokens in text and offers helpers for tags, names and numbers. The scan goes through
 * the input once, copying the stretches between tokens into a builder and letting a callback
 * append each replacement. Builders come from one static pool that has no lock, and each one taken
 * for a scan should go back afterwards. Tag reading cuts the text at blanks and decodes the
 * values, while name counting splits off a final number and raises it until the name is free.
 */
#include "vantor/text/TextTools.h"

#include "base/Errors.h"
#include "base/Text.h"
#include "base/TextFormat.h"
#include "runtime/io/Log.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace Vantor
{

namespace
{

// The pool works as a stack: the builder returned last is handed out first. Being a function's
// static, it is built on first use.
std::vector<std::string>& Buffers()
{
    static std::vector<std::string> buffers;
    return buffers;
}

// A plain range test accepts ASCII digits only and is defined for negative char values, which
// std::isdigit is not.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value 0 to 15, or −1 for any other character, which PercentDecode takes as "not an escape".
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string TextTools::GetOrCreateStringBuffer()
{
    auto& buffers = Buffers();
    if (buffers.empty())
        return {};
    // The builder leaves the pool while in use, so a callback that starts a scan of its own gets a
    // different one.
    std::string buffer = std::move(buffers.back());
    buffers.pop_back();
    // Builders come back still holding their last output, so they are emptied here.
    buffer.clear();
    return buffer;
}

void TextTools::ReturnStringBuffer(std::string buffer)
{
    Buffers().push_back(std::move(buffer));
}

// With "Hi {name}!" the prefix is at 3 and the suffix at 8, so the token is the 4 characters from
// 4. "Hi " is copied, the callback appends its text, and `copied` becomes 9, which leaves "!" for
// the final copy.
std::string TextTools::FindAndReplaceTokens(std::string input, char tokenPrefix, char tokenSuffix,
                                            const TokenFound& tokenFoundAction, const CanUseToken& canUseToken)
{
    std::string output = GetOrCreateStringBuffer();
    std::optional<std::size_t> tokenStart;
    std::size_t copied = 0;
    int replacements = 0;
    for (std::size_t at = 0; at < input.size(); ++at)
    {
        const char c = input[at];
        // The prefix is tested first, so with the same character as prefix and suffix no token
        // ever closes and the input comes back unchanged.
        if (c == tokenPrefix)
        {
            tokenStart = at;
            continue;
        }
        if (c != tokenSuffix || !tokenStart)
            continue;
        // The token is a view into the input, so a callback that wants to keep it must copy it.
        const std::string_view token = std::string_view(input).substr(*tokenStart + 1, at - *tokenStart - 1);
        if (canUseToken && !canUseToken(token))
            continue;
        AddCharactersUntilPoint(input, output, copied, *tokenStart);
        tokenFoundAction(token, output);
        ++replacements;
        copied = at + 1;
        tokenStart.reset();
    }
    if (replacements == 0)
    {
        ReturnStringBuffer(std::move(output));
        return input;
    }
    AddCharactersUntilPoint(input, output, copied, input.size());
    // Copied rather than moved, because a move would take the builder's storage away from the
    // pool.
    std::string result = output;
    ReturnStringBuffer(std::move(output));
    return result;
}

void TextTools::ParseTagProperties(SmartDictionary& properties, std::string_view tagInsideText)
{
    properties.Clear();
    std::size_t start = 0;
    while (start <= tagInsideText.size())
    {
        // Without a further blank, find gives npos and the piece runs to the end. For "a b=1" the
        // pieces end at 1 and 5; `start` then becomes 6, past the size of 5, and the loop stops.
        const std::size_t end = std::min(tagInsideText.find(' ', start), tagInsideText.size());
        const std::string_view piece = tagInsideText.substr(start, end - start);
        start = end + 1;
        // Leading, trailing and doubled blanks give empty pieces.
        if (piece.empty())
            continue;
        // Decoding comes after both cuts, so "%20" or "%3D" can put a blank or '=' into a value.
        // Names are not decoded.
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos)
            properties.Set(HashedString(piece), Base::Value());
        else
            properties.Set(HashedString(piece.substr(0, equals)), PercentDecode(piece.substr(equals + 1)));
    }
}

bool TextTools::TagStartsWith(std::string_view tagInsideText, std::string_view word)
{
    return tagInsideText.size() >= word.size() &&
           Base::EqualsIgnoreCaseAscii(tagInsideText.substr(0, word.size()), word);
}

SmartDictionary TextTools::ParseTagProperties(std::string_view tagInsideText)
{
    SmartDictionary properties;
    ParseTagProperties(properties, tagInsideText);
    return properties;
}

void TextTools::AddCharactersUntilPoint(std::string_view input, std::string& output, std::size_t startIndex,
                                        std::size_t stopIndex)
{
    // With the stop held to the size and the start below the stop, substr cannot throw.
    stopIndex = std::min(stopIndex, input.size());
    if (stopIndex > startIndex)
        output.append(input.substr(startIndex, stopIndex - startIndex));
}

std::string TextTools::IncrementName(const std::string& preferredName, const std::vector<HashedString>& usedNames,
                                     int numberWidth)
{
    const auto used = [&](const std::string& name) {
        return std::find(usedNames.begin(), usedNames.end(), HashedString(name)) != usedNames.end();
    };
    if (!used(preferredName))
        return preferredName;
    std::string nameOnly;
    std::int64_t number = 1;
    SplitNameString(preferredName, nameOnly, number);
    // A width of 2 gives "D2", which writes 2 as "02". The width comes from the caller, not from
    // the digits in the name, so "Enemy01" with width 0 goes on to "Enemy2".
    const std::string format = "D" + std::to_string(std::clamp(numberWidth, 0, 99));
    // Every candidate differs, so the finite list of used names ends the search.
    while (true)
    {
        // The increment below would overflow here, so the whole preferred name, digits included,
        // becomes the name part and counting restarts, with 2 as the next number.
        if (number == std::numeric_limits<std::int64_t>::max())
        {
            nameOnly = preferredName;
            number = 1;
        }
        std::string candidate = nameOnly + Base::FormatNumber(++number, format);
        if (!used(candidate))
            return candidate;
    }
}

// For "Enemy01" the last non-digit is at 4, so the split is at 5 and "01" is read as 1; the
// leading zero is lost.
void TextTools::SplitNameString(const std::string& input, std::string& nameOnly, std::int64_t& startingNumber)
{
    const int last = FindLastIndexOfNonNumber(input);
    const std::size_t split = last < 0 ? 0 : static_cast<std::size_t>(last) + 1;
    std::int64_t number = 0;
    // The made-up error result sends a name without a number to split off down the same path as a
    // number that overflows.
    const auto read = last > 0 ? std::from_chars(input.data() + split, input.data() + input.size(), number)
                               : std::from_chars_result{nullptr, std::errc::invalid_argument};
    // A final number too long for an integer counts as part of the name.
    if (read.ec != std::errc())
    {
        nameOnly = input;
        startingNumber = 1;
        return;
    }
    nameOnly = input.substr(0, split);
    startingNumber = number;
}

int TextTools::FindLastIndexOfNonNumber(std::string_view text)
{
    if (text.empty() || !IsDigit(text.back()))
        return -1;
    for (auto at = static_cast<int>(text.size()) - 1; at >= 0; --at)
        if (!IsDigit(text[static_cast<std::size_t>(at)]))
            return at;
    return -1;
}

std::string TextTools::FormatNumber(const Base::Value& number, std::string_view format,
                                    const Base::NumberSymbols& symbols)
{
    // Enum values are let through to the numeric formatting as well.
    if (!number.IsNumber() && number.Kind() != Base::ValueKind::Enum)
        return number.ToString();
    try
    {
        return Base::FormatNumber(number, format, symbols);
    }
    catch (const Base::FormatError& error)
    {
        // Only a format error is caught; any other exception reaches the caller.
        Runtime::Log::Error(std::string(error.what()) + "; formatted by \"F0\" instead");
        return Base::FormatNumber(number, "F0", symbols);
    }
}

std::string TextTools::PercentDecode(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        // Both digits must lie inside the text: in "%4" the test 0 + 2 < 2 fails, and the '%' is
        // copied as it is.
        const int high = at + 2 < text.size() && text[at] == '%' ? HexDigit(text[at + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[at + 2]) : -1;
        if (low < 0)
        {
            plain += text[at];
            continue;
        }
        // "%41" gives 4 * 16 + 1 = 65, the letter 'A'. Decoded bytes are not read again, so
        // "%2541" ends as "%41".
        plain += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return plain;
}

} // namespace Vantor
