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

// The one call of the host's own that a module may make. It is imported only by a program
// that calls TellBlocksPlayed (lensmap, for the studio): lensmith.wasm imports WASI alone.
extern "C" __attribute__((import_module("lensmap"), import_name("blocks_played"))) void
HostBlocksPlayed(double blocks);

void TellBlocksPlayed(std::uint64_t blocks)
{
    HostBlocksPlayed(static_cast<double>(blocks));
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
