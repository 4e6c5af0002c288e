// The stop request: set from outside the run (Ctrl-C, kill, a closed terminal) by the
// platform's handlers, and read by the run, which then ends in order.
#pragma once

#include <atomic>
#include <cstdint>

// The requests, by the numbers of their signals; a stopped run ends with 128 + it.
inline constexpr int StopHangUp = 1;
inline constexpr int StopInterrupt = 2;
inline constexpr int StopTerminate = 15;

// The request that came first, or 0.
extern std::atomic<int> StopRequest;

// The steps a long step of the run has taken since it last asked (StopPoint).
extern std::uint32_t StepsSinceStopCheck;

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
