/*
 * Hands out positive session numbers from one global counter and a map of counters by name, all
 * guarded by one mutex. The counters run independently, so a global and a named number can be
 * equal.
 */
#include "corvane/timing/Session.h"

#include "corvane/core/Constant.h"

#include <cstdint>
#include <limits>

namespace CorvaneEngine
{

namespace
{
constexpr int Largest = std::numeric_limits<int>::max();
} // namespace

std::mutex& Session::Lock()
{
    static std::mutex lock;
    return lock;
}

int Session::AutoIncrement()
{
    const std::lock_guard guard(Lock());
    // The counter never holds the largest value, so the increment cannot overflow.
    ++CO_SESSION;
    if (CO_SESSION == Largest || CO_SESSION <= 0)
        CO_SESSION = Constant::INIT_SESSION_VALUE;
    return CO_SESSION;
}

int Session::AutoIncrement(const std::string& name)
{
    const std::lock_guard guard(Lock());
    const auto found = m_sessionMapping.find(name);
    // Widened to 64 bits so that adding one cannot overflow. A name last at 2147483646 gives
    // 2147483647, which the check below turns back to the initial value.
    std::int64_t candidate =
        found == m_sessionMapping.end() ? Constant::INIT_SESSION_VALUE + 1 : std::int64_t(found->second) + 1;
    if (candidate <= 0 || candidate > Largest - 1)
        candidate = Constant::INIT_SESSION_VALUE;
    m_sessionMapping[name] = static_cast<int>(candidate);
    return static_cast<int>(candidate);
}

void Session::CleanupAllSession()
{
    const std::lock_guard guard(Lock());
    CO_SESSION = 0;
    m_sessionMapping.clear();
}

} // namespace CorvaneEngine
