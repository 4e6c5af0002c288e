// The program's entry: memory that runs out outside the run, or so far that not even the
// exception that reports it can be had, still ends with code 203 and never by a signal; a stop
// request is not passed over while the run's memory is released.
#include "run/program_entry.h"

#include "base/failure.h"
#include "platform/console.h"
#include "platform/process.h"
#include "run/run_skeleton.h"

#include <cstdlib>
#include <exception>
#include <new>

namespace {

constexpr char OutOfMemoryLine[] = "Runtime error 203 at allocating memory.";

bool OutOfMemory(std::exception_ptr current)
{
    if (!current)
        return true; // the exception itself could not be allocated
    try {
        std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Called where an exception cannot be thrown or finds no handler.
[[noreturn]] void EndWithoutMemory()
{
    if (!OutOfMemory(std::current_exception()))
        std::abort();
    if (!ConsoleMidLine() || WriteConsole("\r\n", 2) == 0)
        WriteConsoleText(OutOfMemoryLine);
    std::_Exit(CodeOutOfMemory);
}

// The run's records are released by now, which takes a while after a long area file: a stop
// request that came meanwhile still ends a complete run with the Stopped line and its status.
// One that comes later, while the process ends, ends it as the signal does.
int EndProcess(int status)
{
    EndStopRequests();
    return status == 0 ? EndOfNormalRun() : status;
}

} // namespace

int EnterProgram(int argc, char** argv, int (*run)(std::span<const std::string>))
{
    std::set_terminate(EndWithoutMemory);
    PrepareProcess();
    try {
        return EndProcess(run(ProgramArguments(argc, argv)));
    } catch (const std::bad_alloc&) {
        if (!ConsoleMidLine() || WriteConsole("\r\n", 2) == 0)
            WriteConsoleText(OutOfMemoryLine);
        return CodeOutOfMemory;
    }
}
