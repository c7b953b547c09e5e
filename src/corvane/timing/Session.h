#pragma once

#include <map>
#include <mutex>
#include <string>

namespace CorvaneEngine
{

/// Process-wide session numbers: one global counter and one counter a name. Numbers start at 10001 and wrap back to
/// 10000 before they would reach the largest 32-bit value. Any thread.
class Session
{
public:
    /// The next global number.
    static int AutoIncrement();
    /// The next number of the name.
    static int AutoIncrement(const std::string& name);
    /// Resets every counter. The global one goes to 0, not to 10000, so the next global number is 1; the timers'
    /// callers have always seen that.
    static void CleanupAllSession();

private:
    static std::mutex& Lock();

    static inline int CO_SESSION = 10000;
    static inline std::map<std::string, int> m_sessionMapping;
};

} // namespace CorvaneEngine
