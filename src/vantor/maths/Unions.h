#pragma once

#include <cstdint>

namespace Vantor
{

// One number read through several types. Reading another member than the one written is how these are used, and the
// compilers we build with define it for unions.

union Union32
{
    std::int32_t sint32;
    std::uint32_t uint32;
    float float32;
};

/// Little-endian: the low half occupies the first four bytes.
union Union64
{
    std::int64_t sint64;
    std::uint64_t uint64;
    double float64;
    /// The low, then the high 32 bits; both halves are signed, under all their names.
    std::int32_t halves[2];

    std::int32_t sint32_low() const { return halves[0]; }
    std::int32_t uint32_low() const { return halves[0]; }
    std::int32_t sint32_high() const { return halves[1]; }
    std::int32_t uint32_high() const { return halves[1]; }
};

} // namespace Vantor
