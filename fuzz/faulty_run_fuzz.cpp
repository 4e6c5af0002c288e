// Fuzz target for a whole run in which the system fails. The first six bytes choose the
// failure: the kind of operation, which one of that kind, the system's error number, how far
// a failing write gets, and whether the later operations of the kind fail too. The rest is
// split like the whole-run target's input. The run is made once without the failure and once
// with it; with it the run must end with the failure's code and its diagnostic line last
// (unless the console is what fails), and leave a CAM file of whole lines that the run
// without the failure writes, in the same order.
#include "app/lensmith_run.h"
#include "fuzz_support.h"
#include "platform/console.h"
#include "platform/faults.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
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
        return {};
    }
    return {};
}

struct Outcome {
    int Status = 0;
    std::string Console;
    std::optional<std::string> Cam;
};

Outcome RunOnce(const std::string& directory, const std::vector<std::string>& arguments)
{
    std::string consoleName = directory + "/console";
    unlink((directory + "/out.cam").c_str());
    int console = open(consoleName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    RedirectConsole(console);
    Outcome outcome;
    outcome.Status = RunLensmith(arguments);
    RedirectConsole(-1);
    close(console);
    outcome.Console = ReadFile(consoleName).value_or("");
    outcome.Cam = ReadFile(directory + "/out.cam");
    return outcome;
}

bool IsPrefix(std::string_view prefix, std::string_view whole)
{
    return whole.starts_with(prefix);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ScratchDir scratch;
    if (size < 6)
        return 0;
    // Every kind but the last, the stop check, which cannot fail.
    auto operation = static_cast<PlatformOperation>(data[0] % (PlatformOperationCount - 1));
    std::vector<Failure> failures = FailuresOf(operation);
    Failure failure = failures[data[2] % failures.size()];
    PlatformFault fault{operation, 1 + data[1] % 24, failure.Error,
                        static_cast<std::size_t>(data[3] | data[4] << 8), (data[5] & 1) != 0};

    std::string_view rest(reinterpret_cast<const char*>(data) + 6, size - 6);
    std::string_view switches = NextPart(rest);
    std::string_view ls = NextPart(rest);
    std::string_view areas = rest;
    PutFile(scratch / "demo.ls", ls);
    PutFile(scratch / "level.zdf", areas);
    std::vector<std::string> arguments = {scratch / "demo.ls",
                                          scratch / "out.cam",
                                          scratch / "level.zdf"};
    while (!switches.empty() && arguments.size() < 12) {
        std::size_t end = switches.find_first_of(std::string_view("\n\0", 2));
        arguments.emplace_back(switches.substr(0, end));
        switches = end == std::string_view::npos ? std::string_view() : switches.substr(end + 1);
    }

    DisarmFaults();
    Outcome clean = RunOnce(scratch.Path, arguments);
    ArmFault(fault);
    Outcome faulted = RunOnce(scratch.Path, arguments);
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
    if (!clean.Cam) {
        FuzzCheck(!faulted.Cam, "a CAM file appeared only with the fault", faulted.Console);
    } else if (faulted.Cam) {
        FuzzCheck(WholeCrLfLines(*faulted.Cam), "the CAM file ends inside a line", *faulted.Cam);
        FuzzCheck(IsPrefix(*faulted.Cam, *clean.Cam),
                  "the CAM file holds lines the run without the fault does not write",
                  *faulted.Cam);
    }
    return 0;
}
