#pragma once

#include <boost/describe/class.hpp>

#include <vector>

namespace Runtime
{

/// One key of a curve: the value at a time, and the slopes on either side of it.
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};
BOOST_DESCRIBE_STRUCT(Keyframe, (), (time, value, inTangent, outTangent))

/// A curve set in the editor: keys in time order, joined by cubic Hermite segments. In scene data it is
/// `{"keys":[{"time":0,"value":1,"inTangent":0,"outTangent":0}, ...]}`.
struct AnimationCurve
{
    std::vector<Keyframe> keys;

    /// The curve's value at `time`: 0 without keys, the first or last key's value before or after them. An infinite
    /// tangent holds the segment at its first key's value, a step.
    float Evaluate(float time) const;
    /// The time of the last key; 0 without keys.
    float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }
};
BOOST_DESCRIBE_STRUCT(AnimationCurve, (), (keys))

} // namespace Runtime
