#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Base
{

/// UTF-16 code units of UTF-8 text. A malformed sequence becomes U+FFFD, as the platform's decoders do.
std::u16string Utf8ToUtf16(std::string_view text);
/// UTF-8 of UTF-16 code units. A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
bool IsValidUtf8(std::string_view text);
/// The text with every malformed sequence replaced by U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text);

/// Only A-Z and a-z change; other bytes, UTF-8 included, stay as they are.
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view first, std::string_view second);

/// Without the blanks, tabs, line feeds, carriage returns, form feeds and vertical tabs at either end.
std::string_view Trim(std::string_view text);

/// The pieces between the separators, empty pieces included: "a,,b" gives "a", "", "b"; "" gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// A GUID in any of the forms "N" (32 digits), "D" (hyphenated), "B" (braced) and "P" (in parentheses), as the
/// 36-character lower-case form; none for any other text.
std::optional<std::string> ParseGuid(std::string_view text);

} // namespace Base
