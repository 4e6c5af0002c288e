// Heap memory over the standard allocator.
#include "platform/heap.h"

#include <new>

void* AllocateMemory(std::size_t size)
{
    return ::operator new(size, std::nothrow);
}

void ReleaseMemory(void* block)
{
    ::operator delete(block);
}
