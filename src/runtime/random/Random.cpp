/*
 * Draws numbers from one shared generator and makes GUIDs from the system's randomness. Value()
 * and both Range() overloads advance the same state, so replaying a run after InitState() needs
 * the same calls in the same order; NewGuid() leaves that state alone.
 */
#include "runtime/random/Random.h"

#include <random>

namespace Runtime
{

namespace
{

std::mt19937& Generator()
{
    // Created and seeded on first use.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

void Random::InitState(std::uint32_t seed)
{
    Generator().seed(seed);
}

float Random::Value()
{
    // 2^24 + 1 steps, so that both ends can come up.
    constexpr std::uint32_t steps = 1u << 24;
    // A float holds each integer up to 2^24 exactly, so the top draw gives exactly 1.
    return static_cast<float>(std::uniform_int_distribution<std::uint32_t>(0, steps)(Generator())) /
           static_cast<float>(steps);
}

int Random::Range(int minInclusive, int maxExclusive)
{
    // Returns without a draw, so an empty range does not shift the sequence.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float min, float max)
{
    return min + (max - min) * Value();
}

std::string Random::NewGuid()
{
    std::random_device source;
    std::uint8_t bytes[16];
    for (std::size_t i = 0; i < sizeof bytes; i += 4)
    {
        const std::uint32_t word = source();
        for (std::size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    // Sets the version and variant bits: 0xC7 becomes 0x47 in byte 6 and 0x87 in byte 8.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < sizeof bytes; ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace Runtime
