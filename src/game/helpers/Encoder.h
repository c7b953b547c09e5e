#pragma once

#include "base/Object.h"

#include <cstdint>
#include <string>

namespace Game
{

/// Two text conversions that scripts use through an instance of their own.
class Encoder : public Base::Object
{
public:
    /// The 32-bit integer written in hexadecimal, eight digits at most, read as two's complement ("FFFFFFFF" is -1).
    /// Raises `FormatError` for anything else.
    std::int32_t ConvertToInt32(const std::string& str) const;
    /// The UTF-8 text of the code point. Raises `ArgumentError` for a number that is no code point, surrogates
    /// included.
    std::string ConvertFromUtf32(std::int32_t num) const;
};

} // namespace Game
