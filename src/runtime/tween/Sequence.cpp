#include "runtime/tween/Sequence.h"

#include "base/Errors.h"

#include <algorithm>

namespace Runtime
{

Sequence& Sequence::Append(std::shared_ptr<Tween> step)
{
    if (!step || step.get() == this)
        throw Base::ArgumentError("A sequence takes a tween other than itself");
    m_steps.push_back(std::move(step));
    return *this;
}

double Sequence::Duration() const
{
    double total = 0;
    for (const auto& step : m_steps)
        total += std::max(0.0, step->Duration());
    return total;
}

std::optional<double> Sequence::Run(double seconds)
{
    while (m_current < m_steps.size())
    {
        const auto step = m_steps[m_current];
        const bool wasPlaying = step->IsPlaying();
        const auto left = step->Advance(seconds);
        if (!IsPlaying())
            return std::nullopt; // killed by the step's own action
        if (left)
            seconds = *left;
        else if (step->IsPlaying() || wasPlaying)
            return std::nullopt; // goes on, or was killed by its own action: the next step waits for the next frame
        // A step killed from outside before its turn takes no time.
        ++m_current;
    }
    return seconds;
}

void Sequence::KillInner()
{
    for (auto at = m_current; at < m_steps.size(); ++at)
        m_steps[at]->Kill();
}

} // namespace Runtime
