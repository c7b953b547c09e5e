#pragma once

#include "runtime/tween/Tween.h"

#include <memory>
#include <vector>

namespace Runtime
{

/// Tweens played one after another. Each step takes its start value when it begins, so a step that follows another
/// on the same value starts where that one ended. Time left over at the end of a step goes on to the next one.
///
/// A tween appended here is advanced by the sequence alone; killing the sequence kills the step that runs and those
/// still to come.
class Sequence final : public Tween
{
public:
    Sequence& Append(std::shared_ptr<Tween> step);

    double Duration() const override;
    const std::vector<std::shared_ptr<Tween>>& Steps() const { return m_steps; }

private:
    std::optional<double> Run(double seconds) override;
    void KillInner() override;

    std::vector<std::shared_ptr<Tween>> m_steps;
    std::size_t m_current = 0;
};

} // namespace Runtime
