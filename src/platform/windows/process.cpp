// The process set-up and the stop requests on Windows, and the arguments from the system's
// UTF-16 command line.
#include "platform/process.h"

#include "platform/windows/wide_text.h"

#include <windows.h>
#include <shellapi.h>

#include <csignal>
#include <cstdint>

namespace {

// A handle of the thread that runs the program, so that a request can cut short the read or
// write it waits in.
HANDLE MainThread = nullptr;

// Ctrl-C and Ctrl-Break are the interrupt, closing the console window is the hang-up, and the
// end of the session asks the program to end as kill does.
int RequestFor(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        return StopInterrupt;
    case CTRL_CLOSE_EVENT:
        return StopHangUp;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        return StopTerminate;
    default:
        return 0;
    }
}

// The system calls this in a thread of its own for each event. The first request is noted
// and the run stops at its next chance; a second one goes on to the system's own handler,
// which ends the process at once. A process started with Ctrl-C ignored never gets it here.
BOOL WINAPI NoteStopRequest(DWORD event)
{
    int request = RequestFor(event);
    int none = 0;
    if (request == 0 || !StopRequest.compare_exchange_strong(none, request))
        return FALSE;
    if (MainThread != nullptr)
        CancelSynchronousIo(MainThread);
    // After these events the system ends the process as soon as the handler returns: the
    // run ends it first, in the seconds the system allows.
    if (request != StopInterrupt)
        Sleep(INFINITE);
    return TRUE;
}

// The console event that a signal stands for (SIGBREAK is Windows' own, for Ctrl-Break).
DWORD EventFor(int signal)
{
    switch (signal) {
    case StopHangUp:
        return CTRL_CLOSE_EVENT;
    case StopTerminate:
        return CTRL_SHUTDOWN_EVENT;
    case SIGBREAK:
        return CTRL_BREAK_EVENT;
    default:
        return CTRL_C_EVENT;
    }
}

DWORD WINAPI DeliverEvent(void* event)
{
    if (!NoteStopRequest(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(event))))
        ExitProcess(STATUS_CONTROL_C_EXIT);
    return 0;
}

} // namespace

void PrepareProcess()
{
    // A missing disk or drive is a failed call that the run reports, not a dialog box that
    // waits for someone to answer it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HANDLE process = GetCurrentProcess();
    DuplicateHandle(process, GetCurrentThread(), process, &MainThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    SetConsoleCtrlHandler(NoteStopRequest, TRUE);
}

// The system's own handler then ends the process at once.
void EndStopRequests()
{
    SetConsoleCtrlHandler(NoteStopRequest, FALSE);
}

// No host watches a native run's progress.
void TellBlocksPlayed(std::uint64_t)
{
}

// As the system delivers an event: in a thread of its own, which the caller waits for until
// the request is noted (a handler that waits for the end of the process goes on waiting).
void RaiseStopRequest(int signal)
{
    auto event = reinterpret_cast<void*>(static_cast<std::uintptr_t>(EventFor(signal)));
    HANDLE thread = CreateThread(nullptr, 0, DeliverEvent, event, 0, nullptr);
    if (thread == nullptr)
        return;
    while (StopRequest.load() == 0 && WaitForSingleObject(thread, 1) == WAIT_TIMEOUT) {
    }
    CloseHandle(thread);
}

// main's arguments are in the ANSI code page, which cannot hold every name: the arguments
// are split from the wide command line instead, by the system's own rules.
std::vector<std::string> ProgramArguments(int, char**)
{
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8FromWide(words[i]));
    LocalFree(words);
    return arguments;
}
