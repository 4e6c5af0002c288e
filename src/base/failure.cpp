// FailWith, AbortRun and StopRun: each forms its console line and unwinds to the run.
#include "base/failure.h"

#include "base/stop_request.h"
#include "base/text_limit.h"

#include <algorithm>

// Each ending is packed into a RunEnd with its flags, status and line, then thrown; AbortRun
// passes a stop to StopRun, which throws what StopEnd builds.
void FailWith(std::string_view message)
{
    std::string line = "Error: ";
    line += message.substr(0, MaxTextLength);
    throw RunEnd{true, StatusDataError, std::move(line)};
}

void AbortRun(int code, std::string_view location)
{
    // CodeStopped doesn't say which signal came, so the number is taken from StopRequest.
    if (code == CodeStopped)
        StopRun(StopRequest.load());
    std::string digits = std::to_string(code);
    std::string line = "Runtime error ";
    // Pads to three digits, 5 becoming 005; the min keeps the unsigned subtraction from wrapping
    // on longer codes.
    line.append(3 - std::min<std::size_t>(digits.size(), 3), '0');
    line += digits;
    line += " at ";
    line += location;
    line += '.';
    throw RunEnd{false, code, std::move(line)};
}

RunEnd StopEnd(int request)
{
    std::string line = "Stopped by ";
    line += StopName(request);
    line += '.';
    return RunEnd{false, 128 + request, std::move(line), true};
}

void StopRun(int request)
{
    throw StopEnd(request);
}
