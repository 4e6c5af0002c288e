// Taking the AreaList's records from blocks of memory, and releasing them.
#include "areas/area_list.h"

#include "base/failure.h"
#include "platform/heap.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace {

// A small file takes little memory; a long one a block of about half a megabyte at a time.
constexpr std::size_t FirstBlockRecords = 16;
constexpr std::size_t LargestBlockRecords = 4096;

// Released with their blocks, never one by one.
static_assert(std::is_trivially_destructible_v<AreaRecord>);

AreaRecord* RecordsOf(AreaBlock* block)
{
    return reinterpret_cast<AreaRecord*>(block + 1);
}

} // namespace

AreaRecord* NewAreaRecord(AreaList& list)
{
    AreaBlock* block = list.Blocks;
    if (block == nullptr || block->Used == block->Capacity) {
        std::size_t capacity = block == nullptr
                                   ? FirstBlockRecords
                                   : std::min(2 * block->Capacity, LargestBlockRecords);
        void* memory = AllocateMemory(sizeof(AreaBlock) + capacity * sizeof(AreaRecord));
        if (memory == nullptr)
            AbortRun(CodeOutOfMemory, "allocating an area record");
        block = new (memory) AreaBlock{list.Blocks, capacity, 0};
        list.Blocks = block;
    }
    return new (RecordsOf(block) + block->Used++) AreaRecord{};
}

void ReleaseAreaList(AreaList& list)
{
    AreaBlock* block = list.Blocks;
    list.Head = nullptr;
    list.Blocks = nullptr;
    while (block != nullptr) {
        AreaBlock* previous = block->Previous;
        ReleaseMemory(block);
        block = previous;
    }
}
