/*
 * Derives integers, fractions, ranges and byte blocks from a few virtual draws. In BaseRandom
 * everything comes down to NextByte: integers are assembled from bytes, and fractions and ranges
 * from those integers. NotRandom replays a script through the same path, while SystemRandom and
 * EngineRandom replace some steps with draws of their own generator. Overriding one draw therefore
 * also changes the ranges built on it.
 */
#include "vantor/random/Randoms.h"

#include "base/Errors.h"
#include "runtime/random/Random.h"

#include <array>
#include <bit>
#include <string>

namespace Vantor
{

namespace
{

// The first byte drawn is the lowest: 01 02 00 00 gives 0x0201, which is 513. T must be unsigned,
// so that the shifts into the top bit are well defined.
template <class T>
T FromLittleEndian(BaseRandom& random)
{
    std::array<std::uint8_t, sizeof(T)> bytes{};
    random.RandomBytes(bytes);
    T value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        value |= static_cast<T>(static_cast<T>(bytes[i]) << (8 * i));
    return value;
}

void RefuseEmpty(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty())
        throw Base::ArgumentError("Byte list cannot be empty");
}

} // namespace

std::int32_t BaseRandom::NextInt()
{
    return static_cast<std::int32_t>(FromLittleEndian<std::uint32_t>(*this));
}

std::int64_t BaseRandom::NextLong()
{
    return static_cast<std::int64_t>(FromLittleEndian<std::uint64_t>(*this));
}

float BaseRandom::NextFloat()
{
    // Read as unsigned, the draw covers 0 to 2^32 - 1 before scaling: 0x80000000 gives 0.5, where
    // the signed value would give -0.5.
    return static_cast<float>(static_cast<std::uint32_t>(NextInt())) * 0x1p-32f;
}

double BaseRandom::NextDouble()
{
    return static_cast<double>(static_cast<std::uint64_t>(NextLong())) * 0x1p-64;
}

std::int32_t BaseRandom::RandomRange(std::int32_t minInclusive, std::int32_t maxExclusive)
{
    if (maxExclusive < minInclusive)
        throw Base::ArgumentError("maxExclusive must not be below minInclusive");
    // An empty range returns before the remainder below would divide by zero, and uses up no draw.
    if (maxExclusive == minInclusive)
        return minInclusive;
    // Unsigned, so that neither a negative draw nor a range wider than the positive integers leaves [min, max).
    const auto range = static_cast<std::uint32_t>(maxExclusive) - static_cast<std::uint32_t>(minInclusive);
    // For -5 to 5 the range is 10; a draw of -1 reads as 4294967295, leaves 5, and the sum wraps
    // to 0.
    const auto offset = static_cast<std::uint32_t>(NextInt()) % range;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(minInclusive) + offset);
}

std::int64_t BaseRandom::RandomRange(std::int64_t minInclusive, std::int64_t maxExclusive)
{
    if (maxExclusive < minInclusive)
        throw Base::ArgumentError("maxExclusive must not be below minInclusive");
    if (maxExclusive == minInclusive)
        return minInclusive;
    const auto range = static_cast<std::uint64_t>(maxExclusive) - static_cast<std::uint64_t>(minInclusive);
    // For 10 to 13 a draw of 7 leaves 1, which gives 11.
    const auto offset = static_cast<std::uint64_t>(NextLong()) % range;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(minInclusive) + offset);
}

float BaseRandom::RandomRange(float min, float max)
{
    // A fraction of 0.25 between 2 and 6 gives 3. The ends are not checked; with min above max the
    // result runs downwards from min.
    return min + (max - min) * NextFloat();
}

double BaseRandom::RandomRange(double min, double max)
{
    return min + (max - min) * NextDouble();
}

void BaseRandom::RandomBytes(std::span<std::uint8_t> bytes)
{
    for (auto& byte : bytes)
        byte = NextByte();
}

NotRandom::NotRandom(std::vector<std::uint8_t> bytes)
{
    SetNextBytes(std::move(bytes));
}

std::uint8_t NotRandom::NextByte()
{
    // Needs a non-empty list, which SetNextBytes ensures. With three bytes, index 4 replays the
    // second.
    const auto byte = ResultBytes[static_cast<std::uint32_t>(ResultIndex) % ResultBytes.size()];
    // Wraps rather than overflows after 2^31 draws.
    ResultIndex = static_cast<std::int32_t>(static_cast<std::uint32_t>(ResultIndex) + 1u);
    return byte;
}

float NotRandom::NextFloat()
{
    // The bytes 00 00 80 3F come back as 1.0, not as a fraction of the integer range.
    return std::bit_cast<float>(NextInt());
}

double NotRandom::NextDouble()
{
    return std::bit_cast<double>(NextLong());
}

void NotRandom::SetNextBytes(std::vector<std::uint8_t> bytes)
{
    // Checked before anything changes, so a refused list leaves the current script and position in
    // place.
    RefuseEmpty(bytes);
    ResultBytes = std::move(bytes);
    ResultIndex = 0;
}

SystemRandom::SystemRandom() : SystemRandom(Runtime::Random::Range(0, 0x7FFFFFFF)) {}

SystemRandom::SystemRandom(std::int32_t seed) : m_generator(static_cast<std::uint32_t>(seed)) {}

std::int32_t SystemRandom::Next()
{
    // Both ends of this distribution are included, so the largest draw stays one below the divisor
    // in NextDouble.
    return std::uniform_int_distribution<std::int32_t>(0, 2147483646)(m_generator);
}

double SystemRandom::NextDouble()
{
    // As the platform's generator does: the integer draw scaled below 1.
    return Next() * (1.0 / 2147483647.0);
}

// NextInt takes four of these draws, NextLong and NextDouble eight each.
std::uint8_t EngineRandom::NextByte()
{
    return static_cast<std::uint8_t>(Runtime::Random::Range(0, 256));
}

float EngineRandom::NextFloat()
{
    return Runtime::Random::Value();
}

} // namespace Vantor
