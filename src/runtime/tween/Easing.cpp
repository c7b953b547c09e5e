/*
 * Turns progress into a position on the curve.
 */
#include "runtime/tween/Easing.h"

#include <algorithm>

namespace Runtime
{

float Evaluate(Ease ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease)
    {
    case Ease::InOutQuad:
        if (t < 0.5f)
            return 2 * t * t;
        // Mirrors the first half: 0.75 gives 1 - 2 * 0.0625 = 0.875.
        return 1 - 2 * (1 - t) * (1 - t);
    case Ease::Linear:
        break;
    }
    return t;
}

} // namespace Runtime
