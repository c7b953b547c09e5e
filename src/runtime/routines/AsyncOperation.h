#pragma once

#include "base/Object.h"
#include "runtime/time/Clock.h"

#include <cstdint>

namespace Runtime
{

/// Work that the engine finishes on a later frame: done from the frame after the one it started in, which is when
/// the engine hands such results over. A routine waits for it with `co_await WaitFor(operation)`.
class AsyncOperation : public Base::Object
{
public:
    bool IsDone() const { return m_clock.FrameCount() > m_startFrame; }
    float Progress() const { return IsDone() ? 1.0f : 0.0f; }

protected:
    explicit AsyncOperation(const Clock& clock) : m_clock(clock), m_startFrame(clock.FrameCount()) {}

private:
    const Clock& m_clock;
    std::int64_t m_startFrame;
};

} // namespace Runtime
