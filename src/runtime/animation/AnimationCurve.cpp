/*
 * Evaluates a keyed curve by finding the segment around the time and blending its two keys with
 * the cubic Hermite weights; keys must already be in time order.
 */
#include "runtime/animation/AnimationCurve.h"

#include <cmath>

namespace Runtime
{

float AnimationCurve::Evaluate(float time) const
{
    if (keys.empty())
        return 0.0f;
    // These two exits leave only times strictly between the first and last key, so the search
    // below always ends on a valid pair.
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    std::size_t next = 1;
    while (next < keys.size() && keys[next].time < time)
        ++next;
    const Keyframe& a = keys[next - 1];
    const Keyframe& b = keys[next];
    const float span = b.time - a.time;
    if (span <= 0.0f)
        return b.value;
    // Has to come before the formula, where an infinite slope would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent))
        return a.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Slopes are per unit of time, hence the factor `span`. Halfway between values 0 and 10 with
    // flat tangents, the result is 5.
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent + (-2 * t3 + 3 * t2) * b.value +
           (t3 - t2) * span * b.inTangent;
}

} // namespace Runtime
