// Allocating and releasing the AreaList's records.
#include "areas/area_list.h"

#include "base/failure.h"
#include "platform/heap.h"

#include <new>

// Records are built by placement new in memory from AllocateMemory, so they must end through
// ReleaseAreaList, never through delete.
AreaRecord* NewAreaRecord()
{
    void* memory = AllocateMemory(sizeof(AreaRecord));
    if (memory == nullptr)
        AbortRun(CodeOutOfMemory, "allocating an area record");
    return new (memory) AreaRecord{};
}

void ReleaseAreaList(AreaList& list)
{
    AreaRecord* record = list.Head;
    // Cleared so that a second call, as GuardRun makes after EndAborted, finds nothing to release.
    list.Head = nullptr;
    while (record != nullptr) {
        AreaRecord* next = record->Next;
        record->~AreaRecord();
        ReleaseMemory(record);
        record = next;
    }
}
