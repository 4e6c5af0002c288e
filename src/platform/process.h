// The process around the run: what the program asks of it before the run starts, and the
// requests from outside (Ctrl-C, kill, a closed terminal) to stop the run in order.
#pragma once

#include "platform/faults.h"

#include <atomic>

// A console that is gone, or a file that reaches the size limit, must show as a failed
// write that the run reports, not end the process by a signal. The stop requests are caught
// from here on, unless the process was started with them ignored; reads and writes that wait
// return when one comes.
void PrepareProcess();

// The stop requests, by the numbers of their signals; a stopped run ends with 128 + it.
inline constexpr int StopHangUp = 1;
inline constexpr int StopInterrupt = 2;
inline constexpr int StopTerminate = 15;

// The request that came first, or 0; set by the handlers, read by StopRequested.
extern std::atomic<int> StopRequest;

// "SIGINT" for StopInterrupt, and so on.
inline const char* StopName(int request)
{
    switch (request) {
    case StopHangUp: return "SIGHUP";
    case StopInterrupt: return "SIGINT";
    case StopTerminate: return "SIGTERM";
    default: return "a signal";
    }
}

// The run asks once per block and at each wait that a request cut short, never per line.
inline int StopRequested()
{
    // A test build can have the n-th question raise a request first.
    InjectedFault(PlatformOperation::StopCheck);
    return StopRequest.load(std::memory_order_relaxed);
}
