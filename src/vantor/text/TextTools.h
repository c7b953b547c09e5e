#pragma once

#include "base/TextFormat.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/messaging/SmartDictionary.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor
{

/// The token scanner that every text formatter shares, the reading of tag properties, and naming helpers.
///
/// A token is the text between a prefix and a suffix character. A prefix inside an open token restarts it, so in
/// "[a[b]" only "b" is a token. A token that the acceptance test refuses stays open, so that a later suffix may end
/// a longer one from the same prefix: with "x" refused, "[x] y]" holds the token "x] y". Main thread only.
class TextTools
{
public:
    static constexpr char END_OF_TEXT = '\x03';
    static constexpr char END_OF_TRANSMISSION = '\x04';

    /// Appends the replacement of the token to the output.
    using TokenFound = std::function<void(std::string_view token, std::string& output)>;
    /// Whether a formatter handles the token.
    using CanUseToken = std::function<bool(std::string_view token)>;

    /// The input with its tokens replaced; the input itself, untouched, when no token was. Without an acceptance test
    /// every token is used.
    static std::string FindAndReplaceTokens(std::string input, char tokenPrefix, char tokenSuffix,
                                            const TokenFound& tokenFoundAction,
                                            const CanUseToken& canUseToken = nullptr);

    /// Reads a tag's inside: pieces cut at blanks; "name=value" gives the name (up to the first '=') with the
    /// percent-decoded value as text, a piece without '=' the name with no value. The first piece is the tag itself.
    static void ParseTagProperties(SmartDictionary& properties, std::string_view tagInsideText);
    static SmartDictionary ParseTagProperties(std::string_view tagInsideText);

    /// Whether a tag's inside begins with the word, letters compared without regard to case: "Number=gold" and
    /// "numbers" both begin with "number".
    static bool TagStartsWith(std::string_view tagInsideText, std::string_view word);

    /// A cleared text builder from the shared pool, and its return. Builders keep their room between scans.
    static std::string GetOrCreateStringBuffer();
    static void ReturnStringBuffer(std::string buffer);

    /// Appends the input from `startIndex` up to `stopIndex`, excluded; nothing when `stopIndex` is not greater.
    static void AddCharactersUntilPoint(std::string_view input, std::string& output, std::size_t startIndex,
                                        std::size_t stopIndex);

    /// `preferredName` when it is not used; otherwise its name part followed by the next number after its own (1 when
    /// it has none) that gives an unused name, written with at least `numberWidth` digits: "Enemy01" gives "Enemy03"
    /// while "Enemy02" is used too.
    static std::string IncrementName(const std::string& preferredName, const std::vector<HashedString>& usedNames,
                                     int numberWidth);
    /// "Enemy01" gives "Enemy" and 1; a name without a final number, or one of digits only, is all name, number 1.
    static void SplitNameString(const std::string& input, std::string& nameOnly, std::int64_t& startingNumber);
    /// For a text ending in digits, the position of the last other character before them (−1 when the digits reach
    /// the start); −1 for a text that does not end in a digit.
    static int FindLastIndexOfNonNumber(std::string_view text);

    /// The framework's one way to format a number for display: `Base::FormatNumber`, except that a format that
    /// cannot be read is logged and taken as "F0", and a value that is no number gives its plain text.
    static std::string FormatNumber(const Base::Value& number, std::string_view format,
                                    const Base::NumberSymbols& symbols = {});

    /// "%20" and the like as bytes; a '%' without two hex digits stays as written.
    static std::string PercentDecode(std::string_view text);
};

} // namespace Vantor
