// The process around the run: what the program asks of it before the run starts, and the
// requests from outside (Ctrl-C, kill, a closed terminal) to stop the run in order.
#pragma once

#include "base/failure.h"
#include "base/stop_request.h"
#include "platform/faults.h"

#include <cstdint>
#include <string>
#include <vector>

// A console that is gone, or a file that reaches the size limit, must show as a failed
// write that the run reports, not end the process by a signal. The stop requests are caught
// from here on, unless the process was started with them ignored; reads and writes that wait
// return when one comes.
void PrepareProcess();

// From here on a stop request ends the process at once, as a second one does: the run is
// over and its records released, so there is nothing left to stop in order. A signal ignored
// at start stays ignored.
void EndStopRequests();

// The arguments after the program's name, as UTF-8 text where the system keeps them in
// another form; argc and argv are main's.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// How far the demo's reading has come, in blocks played, for a host that watches the run
// (the studio's worker shows it as the blocks cut). Only under WASI is there such a host;
// elsewhere it is nothing.
void TellBlocksPlayed(std::uint64_t blocks);

// Raises the request as the system delivers it, for the test builds: the signal itself on
// POSIX; on Windows the console event it stands for, handled in a thread of its own.
void RaiseStopRequest(int signal);

// The run asks once per block, every few thousand area lines and at each wait that a request
// cut short, never per line of the demo.
inline int StopRequested()
{
    // A test build can have the n-th question raise a request first.
    InjectedFault(PlatformOperation::StopCheck);
    return StopRequest.load(std::memory_order_relaxed);
}

// How often a long step asks: the area reader's pace, a few microseconds of work at most.
inline constexpr std::uint32_t StepsBetweenStopChecks = 4096;

// Called at every step of a long step of the run (lensmap's checks and drawing): every
// StepsBetweenStopChecks steps it asks, and stops the run when a request came.
inline void StopPoint()
{
    if (++StepsSinceStopCheck < StepsBetweenStopChecks)
        return;
    StepsSinceStopCheck = 0;
    if (int request = StopRequested())
        StopRun(request);
}

// A run starts with its steps counted afresh.
inline void StartStopChecks()
{
    StepsSinceStopCheck = 0;
}

// The run's last question, once its work is complete but before it is told (lensmap's picture
// written whole, not yet closed): the request that came up to now, or 0. From here on a
// request ends the process as the signal does (EndStopRequests), so that a Stopped line
// always means that the work was not done, and never follows a line that says it was.
inline int LastStopCheck()
{
    InjectedFault(PlatformOperation::StopCheck);
    EndStopRequests();
    return StopRequest.load();
}
