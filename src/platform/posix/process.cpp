// The process set-up and the stop requests over POSIX signals.
#include "platform/process.h"

#include <csignal>

namespace {

constexpr int StopSignals[] = {SIGHUP, SIGINT, SIGTERM};

extern "C" void NoteStopRequest(int signal);

// Each of the signals the run catches gets its default action back.
void UncatchStopSignals()
{
    for (int stop : StopSignals) {
        struct sigaction action {};
        sigaction(stop, nullptr, &action);
        if (action.sa_handler == NoteStopRequest) {
            action.sa_handler = SIG_DFL;
            sigaction(stop, &action, nullptr);
        }
    }
}

// The first request is noted and the run stops at its next chance; from then on each of the
// signals has its default action again, so a second one ends the process at once.
extern "C" void NoteStopRequest(int signal)
{
    int none = 0;
    StopRequest.compare_exchange_strong(none, signal);
    UncatchStopSignals();
}

void IgnoreSignal(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Without SA_RESTART, so that a read or write waiting on a pipe returns with EINTR.
void CatchStopSignal(int signal)
{
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = NoteStopRequest;
    sigemptyset(&action.sa_mask);
    for (int stop : StopSignals)
        sigaddset(&action.sa_mask, stop);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

} // namespace

static_assert(SIGHUP == StopHangUp && SIGINT == StopInterrupt && SIGTERM == StopTerminate);

void PrepareProcess()
{
    IgnoreSignal(SIGPIPE);
    IgnoreSignal(SIGXFSZ);
    for (int stop : StopSignals)
        CatchStopSignal(stop);
}

void EndStopRequests()
{
    UncatchStopSignals();
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// No host watches a native run's progress.
void TellBlocksPlayed(std::uint64_t)
{
}

void RaiseStopRequest(int signal)
{
    std::raise(signal);
}
