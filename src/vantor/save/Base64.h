#pragma once

#include <string>
#include <string_view>

namespace Vantor
{

/// Base64 with the standard alphabet and '=' padding. The reader is strict: it takes only what the writer makes (no
/// blanks or line breaks, whole groups of four, zero bits after the last byte), so a damaged text is refused rather
/// than read as other bytes.
class Base64
{
public:
    static std::string Encode(std::string_view bytes);
    /// Raises `FormatError`.
    static std::string Decode(std::string_view text);
};

} // namespace Vantor
