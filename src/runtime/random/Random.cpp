#include "runtime/random/Random.h"

#include <random>

namespace Runtime
{

namespace
{

std::mt19937& Generator()
{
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
    return static_cast<float>(std::uniform_int_distribution<std::uint32_t>(0, steps)(Generator())) /
           static_cast<float>(steps);
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float min, float max)
{
    return min + (max - min) * Value();
}

} // namespace Runtime
