// The process under WASI: no signals reach a module, so nothing is prepared and nothing asks
// the run to stop; the host ends a run it no longer wants.
#include "platform/process.h"

void PrepareProcess()
{
}

void EndStopRequests()
{
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// The test builds' way in: the request as a handler would note it.
void RaiseStopRequest(int signal)
{
    int none = 0;
    StopRequest.compare_exchange_strong(none, signal);
}

// The C library tells the host here that the memory grew. A WASI host keeps no views of the
// memory that this would renew, and a module that imports only WASI runs on every such host.
extern "C" void emscripten_notify_memory_growth(unsigned long)
{
}
