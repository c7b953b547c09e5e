#pragma once

#include <cstdint>

namespace Bench
{

/// Counts the heap allocations of the whole program while `Counting` is alive. The bench program replaces the
/// global `operator new` for this.
class CountAllocations
{
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    std::int64_t Count() const;

private:
    std::int64_t m_start;
};

} // namespace Bench
