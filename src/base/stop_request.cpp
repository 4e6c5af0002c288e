// The one stop request of the process.
#include "base/stop_request.h"

std::atomic<int> StopRequest{0};

std::uint32_t StepsSinceStopCheck = 0;
