/*
 * Replaces the global `operator new` and `delete` of the program, so that allocations on any
 * thread add to one shared total while at least one counter lives. Each counter remembers the
 * total at its start and reports the difference.
 */
#include "Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::int64_t> allocations{0};
std::atomic<int> counting{0};

void* Allocate(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed) > 0)
        allocations.fetch_add(1, std::memory_order_relaxed);
    // `malloc(0)` may answer null, which would look like a failure, so an empty request takes one
    // byte.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace Bench
{

CountAllocations::CountAllocations() : m_start(allocations.load())
{
    counting.fetch_add(1);
}

CountAllocations::~CountAllocations()
{
    counting.fetch_sub(1);
}

std::int64_t CountAllocations::Count() const
{
    return allocations.load() - m_start;
}

} // namespace Bench
