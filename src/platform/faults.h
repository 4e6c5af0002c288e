// Fault injection: a test build of the platform layer can be told to fail the n-th operation
// of one kind. In the program's own build the checks are empty inline functions.
#pragma once

#include <cstddef>

enum class PlatformOperation {
    Open,         // opening a file for reading
    Create,       // creating or emptying a file
    Read,
    Write,        // a write to a file
    ConsoleWrite, // a write to the console
    Close,
    Allocate,     // AllocateMemory
    StopCheck,    // the run asking whether it is to stop
    Release,      // ReleaseMemory, which cannot fail: a test raises signals there
    Remove,       // removing a file the run made, which cannot fail: a test looks at the
                  // file there, and at its lock
};
inline constexpr int PlatformOperationCount = 10;

#ifdef LENSMITH_FAULTS

struct PlatformFault {
    PlatformOperation Operation = PlatformOperation::Open;
    long Nth = 0;         // the n-th operation of the kind fails, counted from 1
    int Error = 0;        // the system's error number it fails with
    std::size_t Room = 0; // a write: how many bytes still reach the file before it fails
                          // (the first failing write only)
    bool Sticky = false;  // every later operation of the kind fails the same way
    int Signal = 0;       // not 0: the n-th operation raises this signal and then runs
                          // as without a fault
    void (*Action)() = nullptr; // not null: the n-th operation calls it first (another
                                // process at work meanwhile) and then runs as without a fault
};

// Both reset the counts of every kind; ArmFault then waits for its operation.
void ArmFault(const PlatformFault& fault);
void DisarmFaults();

// From now on until DisarmFaults, every operation of the kind calls watcher first (another
// process looking on at those moments), beside the armed fault.
void WatchOperations(PlatformOperation operation, void (*watcher)());

// Operations of the kind counted since the last reset.
long CountedOperations(PlatformOperation operation);
bool FaultFired();

// Called by the platform before each operation: the error number to fail with, or 0. For a
// write, room comes in as the size and goes out as how many bytes are let through.
int InjectedFault(PlatformOperation operation);
int InjectedFault(PlatformOperation operation, std::size_t& room);

#else

inline int InjectedFault(PlatformOperation)
{
    return 0;
}

inline int InjectedFault(PlatformOperation, std::size_t&)
{
    return 0;
}

#endif
