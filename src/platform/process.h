// The process around the run: what the program asks of it before the run starts, and the
// requests from outside (Ctrl-C, kill, a closed terminal) to stop the run in order.
#pragma once

#include "base/stop_request.h"
#include "platform/faults.h"

// A console that is gone, or a file that reaches the size limit, must show as a failed
// write that the run reports, not end the process by a signal. The stop requests are caught
// from here on, unless the process was started with them ignored; reads and writes that wait
// return when one comes.
void PrepareProcess();

// The run asks once per block and at each wait that a request cut short, never per line.
inline int StopRequested()
{
    // A test build can have the n-th question raise a request first.
    InjectedFault(PlatformOperation::StopCheck);
    return StopRequest.load(std::memory_order_relaxed);
}
