// The replacement operator new and delete behind failing_new.h, over malloc and free; the
// nothrow form that AllocateMemory uses fails with the others.
#include "failing_new.h"

#include <cstdlib>
#include <new>

namespace {

long Counted = 0;
long FailAt = 0;
bool Sticky = false;

} // namespace

void FailAllocation(long nth, bool sticky)
{
    Counted = 0;
    FailAt = nth;
    Sticky = sticky;
}

long AllocationsCounted()
{
    return Counted;
}

namespace {

void* Allocate(std::size_t size)
{
    ++Counted;
    if (FailAt != 0 && (Counted == FailAt || (Sticky && Counted > FailAt)))
        throw std::bad_alloc();
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

} // namespace

// Every form is replaced, so that no block goes from one allocator to the other.
void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
