#pragma once

// Amounts of wallets and currency costs never sit in memory in plain form: each object draws a 64-bit mask and keeps
// an amount as its double's bit pattern exclusive-ored with it. The mask travels in JSON beside the stored forms.

#include <bit>
#include <cstdint>

namespace Vantor::Masked
{

inline std::int64_t Store(double amount, std::int64_t mask)
{
    return std::bit_cast<std::int64_t>(amount) ^ mask;
}

inline double Read(std::int64_t stored, std::int64_t mask)
{
    return std::bit_cast<double>(stored ^ mask);
}

inline std::int64_t Join(std::int32_t high, std::int32_t low)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                                     static_cast<std::uint32_t>(low));
}

/// Two draws of the engine's generator over [-2^31, 2^31 - 1), the first the high half.
std::int64_t DrawWalletMask();
/// The same draws, the first the low half.
std::int64_t DrawCostMask();
/// Two non-negative draws of a generator seeded with `seed`, the first the low half.
std::int64_t SeededMask(std::int32_t seed);

} // namespace Vantor::Masked
