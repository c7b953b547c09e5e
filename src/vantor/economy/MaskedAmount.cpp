/*
 * Builds each 64-bit mask from two 32-bit draws, taken from the engine's generator for wallets and
 * costs and from a local generator for a seed.
 */
#include "vantor/economy/MaskedAmount.h"

#include "runtime/random/Random.h"

#include <limits>
#include <random>

namespace Vantor::Masked
{

namespace
{

std::int32_t Draw()
{
    return Runtime::Random::Range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

} // namespace

std::int64_t DrawWalletMask()
{
    // C++ leaves the order of argument evaluation open, so a named first draw fixes which half it
    // fills.
    const auto high = Draw();
    return Join(high, Draw());
}

std::int64_t DrawCostMask()
{
    const auto low = Draw();
    return Join(Draw(), low);
}

std::int64_t SeededMask(std::int32_t seed)
{
    std::mt19937 generator(static_cast<std::uint32_t>(seed));
    std::uniform_int_distribution<std::int32_t> draw(0, std::numeric_limits<std::int32_t>::max());
    const auto low = draw(generator);
    return Join(draw(generator), low);
}

} // namespace Vantor::Masked
