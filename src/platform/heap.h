// Heap memory for the records the run allocates one by one.
#pragma once

#include <cstddef>

// Answers nullptr when the memory cannot be had.
void* AllocateMemory(std::size_t size);
void ReleaseMemory(void* block);
