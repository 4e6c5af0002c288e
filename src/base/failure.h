// How a run ends early: FailWith for bad data, AbortRun for a failure of the system, StopRun
// for a stop request. Each unwinds to the run, which writes the console line and gives the
// exit status.
#pragma once

#include "base/run_codes.h"

#include <string>
#include <string_view>

struct RunEnd {
    bool DataError = false; // FailWith: the run closes its files; AbortRun: it does not
    int Status = 0;
    std::string Line;       // the console line, without its line end
    bool Stopped = false;   // StopRun: the run closes its files, then writes the line
};

// The message is cut to the text limit.
[[noreturn]] void FailWith(std::string_view message);

// code is 1 to 255; location names what failed, as in "creating CAM file out/x.cam".
// CodeStopped, from an operation that a stop request cut short, stops the run instead.
[[noreturn]] void AbortRun(int code, std::string_view location);

// Ends the run for a stop request: "Stopped by SIGINT.", exit status 128 + the request.
[[noreturn]] void StopRun(int request);

// The end StopRun throws, for a run that has already closed its files.
RunEnd StopEnd(int request);
