#pragma once

#include <boost/describe/enum.hpp>

namespace Runtime
{

/// The curves that a tween can follow from its start to its end.
enum class Ease
{
    Linear,
    /// Slow at both ends, quickest in the middle.
    InOutQuad,
};
BOOST_DESCRIBE_ENUM(Ease, Linear, InOutQuad)

/// Where the curve stands at `t` (0..1, clamped): 0 at the start, 1 at the end.
float Evaluate(Ease ease, float t);

} // namespace Runtime
