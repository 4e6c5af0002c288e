// The one stop request of the process.
#include "base/stop_request.h"

std::atomic<int> StopRequest{0};
