// Fuzz target for a whole run in which the system fails. The first six bytes choose the
// failure: the kind of operation, which one of that kind, the system's error number, how far
// a failing write gets, and whether the later operations of the kind fail too. The rest is
// split like the whole-run target's input, its files in memory. The run is made once without
// the failure and once with it; with it the run must end with the failure's code and its
// diagnostic line last (unless the console is what fails), and leave a CAM file of whole lines
// that the run without the failure writes, in the same order.
#include "app/lensmith_run.h"
#include "fuzz_support.h"
#include "platform/console.h"
#include "platform/faults.h"
#include "run_mutator.h"

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Failure {
    int Error;
    int Status; // -1: the operation counts as done
};

// The errors each kind fails with, and the status each gives.
std::vector<Failure> FailuresOf(PlatformOperation operation)
{
    switch (operation) {
    case PlatformOperation::Open:
        return {{ENOENT, 2}, {EMFILE, 4}, {EACCES, 5}, {EIO, 5}, {ENAMETOOLONG, 36}};
    case PlatformOperation::Create:
        return {{ENOENT, 3}, {ENOTDIR, 3}, {ENFILE, 4}, {EROFS, 5}, {ENOSPC, 28}};
    case PlatformOperation::Read:
        return {{EIO, 5}, {EISDIR, 5}, {EOVERFLOW, EOVERFLOW}};
    case PlatformOperation::Write:
    case PlatformOperation::ConsoleWrite:
        return {{ENOSPC, 101}, {EPIPE, 101}, {EFBIG, 101}};
    case PlatformOperation::Close:
        return {{EIO, 101}, {EBADF, 9}, {EINTR, -1}};
    case PlatformOperation::Allocate:
        return {{ENOMEM, 203}};
    case PlatformOperation::StopCheck: // cannot fail
    case PlatformOperation::Release:
        return {};
    }
    return {};
}

struct Outcome {
    int Status = 0;
    std::string Console;
    std::string Cam;
};

Outcome RunOnce(MemoryRunFiles& files, const RunInput& input)
{
    StartMemoryRun(files, input.Ls, input.Areas);
    Outcome outcome;
    outcome.Status = RunLensmith(MemoryRunArguments(files, input.Switches, true));
    outcome.Console = EndMemoryRun(files);
    outcome.Cam = MemoryFileContent(files.OutputName);
    return outcome;
}

bool IsPrefix(std::string_view prefix, std::string_view whole)
{
    return whole.starts_with(prefix);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    // The kinds that can fail.
    const PlatformOperation kinds[] = {
        PlatformOperation::Open,         PlatformOperation::Create, PlatformOperation::Read,
        PlatformOperation::Write,        PlatformOperation::ConsoleWrite,
        PlatformOperation::Close,        PlatformOperation::Allocate,
    };
    PlatformOperation operation = kinds[data[0] % std::size(kinds)];
    std::vector<Failure> failures = FailuresOf(operation);
    Failure failure = failures[data[2] % failures.size()];
    PlatformFault fault{operation, 1 + data[1] % 24, failure.Error,
                        static_cast<std::size_t>(data[3] | data[4] << 8), (data[5] & 1) != 0};

    RunInput input =
        SplitRunInput(std::string_view(reinterpret_cast<const char*>(data) + 6, size - 6));
    MemoryRunFiles& files = RunFilesInMemory();

    DisarmFaults();
    Outcome clean = RunOnce(files, input);
    ArmFault(fault);
    Outcome faulted = RunOnce(files, input);
    bool fired = FaultFired();
    DisarmFaults();

    if (!fired || failure.Status < 0) {
        FuzzCheck(faulted.Status == clean.Status && faulted.Console == clean.Console &&
                      faulted.Cam == clean.Cam,
                  "a fault that did not count changed the run", faulted.Console);
        return 0;
    }
    // A run that already ends with code 205 keeps it when a write of its ending fails: the
    // CAM lines it hands over last, or its diagnostic line, are what is lost.
    bool write = operation == PlatformOperation::Write ||
                 operation == PlatformOperation::ConsoleWrite;
    bool endingFailed = write && clean.Status == 205 && faulted.Status == 205;
    FuzzCheck(faulted.Status == failure.Status || endingFailed,
              "a failed operation gave another status", faulted.Console);

    std::string_view console = faulted.Console;
    bool consoleGone = operation == PlatformOperation::ConsoleWrite && fault.Sticky;
    if (consoleGone || endingFailed) {
        FuzzCheck(IsPrefix(console, clean.Console), "a failing console wrote other text",
                  faulted.Console);
    } else {
        std::size_t last = console.size() < 3 ? std::string_view::npos
                                               : console.rfind("\r\n", console.size() - 3);
        std::size_t start = last == std::string_view::npos ? 0 : last + 2;
        FuzzCheck(console.substr(start).starts_with("Runtime error ") &&
                      console.ends_with(".\r\n"),
                  "the diagnostic line is not the last", faulted.Console);
        // A console write that failed part-way leaves a cut line, ended before the diagnostic.
        std::string_view before = console.substr(0, start);
        FuzzCheck(IsPrefix(before, clean.Console) ||
                      (before.ends_with("\r\n") &&
                       IsPrefix(before.substr(0, before.size() - 2), clean.Console)),
                  "the console before the diagnostic differs from the run without the fault",
                  faulted.Console);
    }
    FuzzCheck(WholeCrLfLines(faulted.Cam), "the CAM file ends inside a line", faulted.Cam);
    FuzzCheck(IsPrefix(faulted.Cam, clean.Cam),
              "the CAM file holds lines the run without the fault does not write", faulted.Cam);
    return 0;
}

// The six bytes of the failure now and then, else the run's input, as the run targets change
// it.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed)
{
    if (size < 6 || maxSize < 6)
        return LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 8 == 0) {
        data[seed / 8 % 6] = static_cast<std::uint8_t>(seed >> 16);
        return size;
    }
    return 6 + MutateRunInput(data + 6, size - 6, maxSize - 6, seed);
}
