// Heap memory over the standard allocator.
#include "platform/heap.h"

#include "platform/faults.h"

#include <new>

// Wraps the global allocation operators, consulting fault injection before each; an injected
// failure looks like exhausted memory, a nullptr.
void* AllocateMemory(std::size_t size)
{
    if (InjectedFault(PlatformOperation::Allocate))
        return nullptr;
    return ::operator new(size, std::nothrow);
}

void ReleaseMemory(void* block)
{
    InjectedFault(PlatformOperation::Release);
    ::operator delete(block);
}
