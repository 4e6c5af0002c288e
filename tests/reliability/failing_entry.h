// A program's whole entry, main's first line to its last, run in this process with the heap
// failing at a chosen allocation: what the tests of exhausted memory have in common.
#pragma once

#include <span>
#include <string>
#include <vector>

struct EntryEnd {
    int Status = 0;
    std::string Console;  // everything the entry wrote to the console
    long Allocations = 0; // made before the heap was disarmed again
};

// Runs EnterProgram with words as the command line (the program's name first) and the console
// in the file consoleName. The nth allocation fails, and with sticky every later one too;
// 0 fails none.
EntryEnd EnterWithFailingHeap(int (*run)(std::span<const std::string>),
                              std::vector<std::string> words, const std::string& consoleName,
                              long nth, bool sticky);

// The entry run clean, then once for each of its allocations failing, alone and with every
// later one: each run ends with code 203 and with the clean run's console cut short by a
// line of exhausted memory.
void ExpectEveryAllocationToEndForWantOfMemory(int (*run)(std::span<const std::string>),
                                               const std::vector<std::string>& words,
                                               const std::string& consoleName);

// True when console is the clean run's console cut short and ended by one of the two lines of
// exhausted memory, "Runtime error 203 at allocating memory." or "... an area record.".
bool EndsForWantOfMemory(const std::string& console, const std::string& cleanConsole);
