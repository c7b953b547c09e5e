#pragma once

#include <cstdint>
#include <string>

namespace Runtime
{

/// The engine's global random generator. Seeded from the system at start-up; a test or a scripted run seeds it with
/// `InitState` to replay the same draws. Main thread only.
class Random
{
public:
    static void InitState(std::uint32_t seed);
    /// In [0, 1], both ends included.
    static float Value();
    /// In [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// In [min, max], both ends included.
    static float Range(float min, float max);

    /// A new version 4 GUID, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower case, from the system's source of
    /// randomness rather than the seeded generator, so that two devices never share one.
    static std::string NewGuid();
};

} // namespace Runtime
