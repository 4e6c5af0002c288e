// Every file, console and memory operation of a few representative runs is failed in turn,
// each time with a few of the system's error numbers. Each run must end with the code of the
// failure and its diagnostic line last, and leave a CAM file made of whole lines that the same
// run without the fault writes, in the same order.
#include "app/lensmith_run.h"
#include "failing_entry.h"
#include "failing_new.h"
#include "platform/console.h"
#include "platform/faults.h"
#include "platform/process.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    int Status = 0;
    std::string Console;
    std::optional<std::string> Cam;
    bool FaultFired = false;
    long Allocations = 0; // made by the run itself
};

// The inputs of one run and its command line; file names are relative to the scratch
// directory, "{dir}" stands for its path.
struct RunCase {
    std::string Name;
    std::string Ls;
    std::string Areas;
    std::vector<std::string> Arguments;
};

std::string LongDemo()
{
    // Blocks that move the player between two areas and the space outside them, with a
    // rocket fired now and then, so that every kind of CAM line is written many times and
    // the CAM file goes to the system in several pieces.
    std::string ls = "// a long demo\r\nserverversion 15;\r\n";
    const char* places[] = {"40", "700", "900", "-400"};
    for (int block = 0; block < 6000; ++block) {
        ls += "block {\r\n time " + std::to_string(block) + ".500000;\r\n";
        ls += " updateentity {\r\n  entity 1;\r\n";
        ls += std::string("  origin_x ") + places[block % 4] + ".000000;\r\n";
        ls += "  origin_y 260.000000;\r\n  origin_z 60.000000;\r\n";
        ls += block % 7 == 0 ? "  frame 107;\r\n }\r\n" : "  frame 12;\r\n }\r\n";
        if (block % 7 == 0 || block % 7 == 1) {
            ls += " updateentity {\r\n  entity 301;\r\n  origin_x 60.000000;\r\n";
            ls += "  model \"progs/missile.mdl\"\r\n }\r\n";
        }
        ls += "}\r\n";
    }
    return ls;
}

const std::string Level = "# two rooms and a court\r\n"
                          "P (100,200,64) V (100,400,0)\r\n"
                          "C (0,0,0) (256,512,128)\r\n"
                          "C (256,200,0) (600,300,96)\r\n"
                          "P (800,260,120) V (900,260,40)\r\n"
                          "O (900,260,40) 150\r\n"
                          "P (-300,50,100)\r\n"
                          "C (-512,0,-128) (-256,256,0)\r\n";

std::vector<RunCase> RepresentativeRuns()
{
    std::string demo = LongDemo();
    std::string badBlock = demo;
    badBlock.insert(demo.size() / 2, "block {\r\n time 12,5;\r\n}\r\n");
    // The distance to the court's centre squared is beyond the Real range: code 205.
    std::string outOfRange = demo;
    outOfRange.insert(demo.size() / 2, "block {\r\n updateentity {\r\n  entity 1;\r\n"
                                       "  origin_x 1e38;\r\n }\r\n}\r\n");
    return {
        {"long", demo, Level, {"demo.ls", "out.cam", "level.zdf", "/T", "/L2.5"}},
        {"chase", demo.substr(0, 20000) + "}\r\n", Level,
         {"demo.ls", "out.cam", "level.zdf", "/C", "/E3", "/P", "/V", "/T"}},
        {"bad block", badBlock, Level, {"demo.ls", "out.cam", "level.zdf", "/T"}},
        {"bad area", demo, Level + "X (0,0,0)\r\n", {"demo.ls", "out.cam", "level.zdf"}},
        {"missing input", demo, Level, {"demo.ls", "out.cam", "nothing.zdf"}},
        {"usage", demo, Level, {"demo.ls", "out.cam"}},
        {"beyond the Real range", outOfRange, Level, {"demo.ls", "out.cam", "level.zdf"}},
    };
}

// Writes the file only when it holds other bytes: thousands of runs of the same long demo
// would otherwise write gigabytes, and the system's writeback of them, not the runs, would
// set the pace on a busy machine.
void PutInput(const std::string& path, const std::string& bytes)
{
    if (ReadFile(path) != bytes)
        WriteFile(path, bytes);
}

// failAllocation and sticky are passed to FailAllocation for the run itself.
Outcome RunInScratch(const ScratchDir& scratch, const RunCase& run, long failAllocation = 0,
                     bool sticky = false)
{
    PutInput(scratch / "demo.ls", run.Ls);
    PutInput(scratch / "level.zdf", run.Areas);
    unlink((scratch / "out.cam").c_str());
    std::vector<std::string> arguments;
    for (const std::string& argument : run.Arguments)
        arguments.push_back(argument.find('.') != std::string::npos ? scratch / argument
                                                                       : argument);
    std::string consoleName = scratch / "console";
    int console = open(consoleName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    RedirectConsole(console);
    Outcome outcome;
    FailAllocation(failAllocation, sticky);
    outcome.Status = RunLensmith(arguments);
    outcome.Allocations = AllocationsCounted();
    FailAllocation(0, false);
    RedirectConsole(-1);
    close(console);
    outcome.Console = ReadFile(consoleName).value_or("");
    outcome.Cam = ReadFile(scratch / "out.cam");
    return outcome;
}

struct Failure {
    int Error;
    int Status; // -1: the operation counts as done, the run ends as without the fault
};

const char* OperationName(PlatformOperation operation)
{
    switch (operation) {
    case PlatformOperation::Open: return "open";
    case PlatformOperation::Create: return "create";
    case PlatformOperation::Read: return "read";
    case PlatformOperation::Write: return "write";
    case PlatformOperation::ConsoleWrite: return "console write";
    case PlatformOperation::Close: return "close";
    case PlatformOperation::Allocate: return "allocation";
    case PlatformOperation::StopCheck: return "stop check";
    case PlatformOperation::Release: return "release";
    case PlatformOperation::Remove: return "removal";
    }
    return "?";
}

// The system's error numbers each kind is failed with, and the exit status each must give.
std::vector<Failure> FailuresOf(PlatformOperation operation)
{
    switch (operation) {
    case PlatformOperation::Open:
        return {{ENOENT, 2}, {EMFILE, 4}, {EACCES, 5}, {EIO, 5}, {ENAMETOOLONG, 36}};
    case PlatformOperation::Create:
        return {{ENOENT, 3},  {ENOTDIR, 3}, {ENFILE, 4},     {EROFS, 5},
                {EISDIR, 5}, {ENOSPC, 28}, {EDQUOT, EDQUOT}, {ELOOP, ELOOP}};
    case PlatformOperation::Read:
        return {{EIO, 5}, {EISDIR, 5}, {EOVERFLOW, EOVERFLOW}};
    case PlatformOperation::Write:
    case PlatformOperation::ConsoleWrite:
        return {{ENOSPC, 101}, {EPIPE, 101}, {EIO, 101}, {EFBIG, 101}, {EDQUOT, 101}};
    case PlatformOperation::Close:
        return {{EIO, 101}, {ENOSPC, 101}, {EDQUOT, 101}, {EBADF, 9}, {EINTR, -1}};
    case PlatformOperation::Allocate:
        return {{ENOMEM, 203}};
    case PlatformOperation::StopCheck: // cannot fail; the stop tests raise signals there
    case PlatformOperation::Release:
    case PlatformOperation::Remove:
        return {};
    }
    return {};
}

// What the diagnostic line may name for a failure of the kind.
std::vector<std::string> LocationsOf(PlatformOperation operation, const ScratchDir& scratch)
{
    std::string ls = scratch / "demo.ls", cam = scratch / "out.cam";
    std::string areas = scratch / "level.zdf";
    switch (operation) {
    case PlatformOperation::Open: return {"opening LS file " + ls, "opening area file " + areas};
    case PlatformOperation::Create: return {"creating CAM file " + cam};
    case PlatformOperation::Read: return {"reading LS file " + ls, "reading area file " + areas};
    case PlatformOperation::Write: return {"writing CAM file " + cam};
    case PlatformOperation::ConsoleWrite: return {"writing to the console"};
    case PlatformOperation::Close:
        return {"closing LS file " + ls, "closing CAM file " + cam, "closing area file " + areas};
    case PlatformOperation::Allocate: return {"allocating an area record"};
    case PlatformOperation::StopCheck:
    case PlatformOperation::Release:
    case PlatformOperation::Remove: return {};
    }
    return {};
}

std::string Digits3(int code)
{
    std::string digits = std::to_string(code);
    return std::string(3 - digits.size(), '0') + digits;
}

bool IsPrefix(const std::string& prefix, const std::string& whole)
{
    return prefix.size() <= whole.size() && whole.compare(0, prefix.size(), prefix) == 0;
}

// Equal texts, or where they first differ; CAM files are too long to show whole.
::testing::AssertionResult SameText(const std::optional<std::string>& actual,
                                    const std::optional<std::string>& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    if (!actual || !expected)
        return ::testing::AssertionFailure() << (actual ? "the file should not exist"
                                                        : "the file is missing");
    std::size_t at = 0;
    while (at < actual->size() && at < expected->size() && (*actual)[at] == (*expected)[at])
        ++at;
    return ::testing::AssertionFailure()
           << "sizes " << actual->size() << " and " << expected->size()
           << ", first difference at byte " << at << ": \"" << actual->substr(at, 60)
           << "\" where \"" << expected->substr(at, 60) << "\" was expected";
}

class FaultInjection : public ::testing::Test {
protected:
    ScratchDir Scratch;

    void TearDown() override { DisarmFaults(); }

    Outcome RunWith(const RunCase& run, const PlatformFault& fault)
    {
        ArmFault(fault);
        Outcome outcome = RunInScratch(Scratch, run);
        outcome.FaultFired = FaultFired();
        DisarmFaults();
        return outcome;
    }

    // The console of a run that ended through the fault: lines of the fault-free run, then
    // the diagnostic line, unless the console itself was failing.
    void ExpectConsole(const Outcome& faulted, const Outcome& clean, PlatformOperation operation,
                       int status, bool consoleGone)
    {
        const std::string& console = faulted.Console;
        ASSERT_TRUE(WholeCrLfLines(console)) << console;
        if (consoleGone) {
            EXPECT_TRUE(IsPrefix(console, clean.Console)) << console;
            return;
        }
        // The last line starts after the line feed before the final one.
        std::size_t lastLine = console.size() < 2 ? 0 : console.rfind('\n', console.size() - 2);
        lastLine = lastLine == std::string::npos ? 0 : lastLine + 1;
        std::string before = console.substr(0, lastLine);
        std::string last = console.substr(lastLine);
        EXPECT_TRUE(IsPrefix(before, clean.Console)) << console;
        bool named = false;
        for (const std::string& location : LocationsOf(operation, Scratch))
            named = named ||
                    last == "Runtime error " + Digits3(status) + " at " + location + ".\r\n";
        EXPECT_TRUE(named) << "last console line: " << last;
    }

    void ExpectCam(const Outcome& faulted, const Outcome& clean)
    {
        if (!clean.Cam) {
            EXPECT_FALSE(faulted.Cam) << "a CAM file was created";
            return;
        }
        if (!faulted.Cam)
            return;
        EXPECT_TRUE(WholeCrLfLines(*faulted.Cam)) << "the CAM file ends inside a line";
        EXPECT_TRUE(IsPrefix(*faulted.Cam, *clean.Cam))
            << "the CAM file holds other lines: " << SameText(faulted.Cam, clean.Cam).message();
    }

    // Fails every operation of every kind of one run in turn.
    void WalkEveryOperation(const RunCase& run)
    {
        DisarmFaults();
        Outcome clean = RunInScratch(Scratch, run);
        long counts[PlatformOperationCount];
        for (int kind = 0; kind < PlatformOperationCount; ++kind)
            counts[kind] = CountedOperations(static_cast<PlatformOperation>(kind));
        if (std::getenv("LENSMITH_SHOW_COUNTS"))
            for (int kind = 0; kind < PlatformOperationCount; ++kind)
                std::printf("%s: %s %ld\n", run.Name.c_str(),
                            OperationName(static_cast<PlatformOperation>(kind)), counts[kind]);

        for (int kind = 0; kind < PlatformOperationCount; ++kind) {
            auto operation = static_cast<PlatformOperation>(kind);
            for (long nth = 1; nth <= counts[kind] + 1; ++nth) {
                for (const Failure& failure : FailuresOf(operation)) {
                    for (bool sticky : {false, true}) {
                        SCOPED_TRACE(run.Name + ": " + OperationName(operation) + " " +
                                     std::to_string(nth) + " of " +
                                     std::to_string(counts[kind]) + " fails with errno " +
                                     std::to_string(failure.Error) +
                                     (sticky ? ", and every later one" : ""));
                        Outcome faulted = RunWith(run, {operation, nth, failure.Error, 0, sticky});
                        if (nth > counts[kind] || failure.Status < 0) {
                            EXPECT_EQ(faulted.Status, clean.Status);
                            EXPECT_TRUE(SameText(faulted.Console, clean.Console));
                            EXPECT_TRUE(SameText(faulted.Cam, clean.Cam));
                            continue;
                        }
                        ASSERT_TRUE(faulted.FaultFired);
                        // A run that already ends with code 205 keeps it when a write of its
                        // ending fails: the CAM lines it hands over last, or its diagnostic
                        // line, are what is lost.
                        bool write = operation == PlatformOperation::Write ||
                                     operation == PlatformOperation::ConsoleWrite;
                        if (write && clean.Status == 205 && faulted.Status == 205) {
                            EXPECT_TRUE(IsPrefix(faulted.Console, clean.Console));
                            ExpectCam(faulted, clean);
                            continue;
                        }
                        EXPECT_EQ(faulted.Status, failure.Status);
                        bool consoleGone = sticky && operation == PlatformOperation::ConsoleWrite;
                        ExpectConsole(faulted, clean, operation, failure.Status, consoleGone);
                        ExpectCam(faulted, clean);
                        // The areas are read before the first CAM line, and every line is
                        // in the file before the first close.
                        if (operation == PlatformOperation::Allocate) {
                            EXPECT_TRUE(SameText(faulted.Cam, std::string()));
                        }
                        if (operation == PlatformOperation::Close) {
                            EXPECT_TRUE(SameText(faulted.Cam, clean.Cam));
                        }
                    }
                }
            }
        }
    }
};

TEST_F(FaultInjection, EveryOperationOfALongRunWithTracking)
{
    WalkEveryOperation(RepresentativeRuns()[0]);
}

TEST_F(FaultInjection, EveryOperationOfARunWithEverySwitch)
{
    WalkEveryOperation(RepresentativeRuns()[1]);
}

TEST_F(FaultInjection, EveryOperationOfRunsThatEndEarly)
{
    std::vector<RunCase> runs = RepresentativeRuns();
    for (std::size_t at = 2; at < runs.size(); ++at)
        WalkEveryOperation(runs[at]);
}

// A CAM write that fails keeps every line it was given: the lines that did not reach the
// file go to the system once more as the run ends, so a write that fails only once loses
// nothing, and a write that keeps failing loses exactly the lines of the failed writes.
TEST_F(FaultInjection, FailedCamWritesLoseOnlyTheLinesThatCouldNotBeWritten)
{
    RunCase run = RepresentativeRuns()[0];
    DisarmFaults();
    Outcome clean = RunInScratch(Scratch, run);
    long writes = CountedOperations(PlatformOperation::Write);
    ASSERT_GE(writes, 4) << "the run should hand its CAM file over in several pieces";

    std::size_t keptBefore = 0; // the CAM file when every write from the n-th on fails
    for (long nth = 1; nth <= writes; ++nth) {
        SCOPED_TRACE("write " + std::to_string(nth) + " of " + std::to_string(writes));
        Outcome sticky = RunWith(run, {PlatformOperation::Write, nth, ENOSPC, 0, true});
        Outcome once = RunWith(run, {PlatformOperation::Write, nth, ENOSPC, 0, false});
        ASSERT_TRUE(sticky.Cam && once.Cam);
        EXPECT_EQ(sticky.Cam->size(), keptBefore) << "a piece written before was lost";
        EXPECT_GT(once.Cam->size(), keptBefore);
        EXPECT_TRUE(IsPrefix(*once.Cam, *clean.Cam)) << SameText(once.Cam, clean.Cam).message();
        keptBefore = once.Cam->size();
    }
    EXPECT_EQ(keptBefore, clean.Cam->size());
}

// A write that stops part-way leaves only whole lines: the file is cut back to the last line
// end that reached it, and the rest goes to the system again as the run ends.
TEST_F(FaultInjection, ShortCamWritesLeaveOnlyWholeLines)
{
    RunCase run = RepresentativeRuns()[0];
    DisarmFaults();
    Outcome clean = RunInScratch(Scratch, run);
    long writes = CountedOperations(PlatformOperation::Write);
    for (long nth = 1; nth <= writes; ++nth) {
        Outcome none = RunWith(run, {PlatformOperation::Write, nth, ENOSPC, 0, true});
        Outcome once = RunWith(run, {PlatformOperation::Write, nth, ENOSPC, 0, false});
        std::size_t before = none.Cam->size(), after = once.Cam->size();
        for (std::size_t room : {std::size_t{1}, std::size_t{2}, std::size_t{37},
                                 std::size_t{1000}, (after - before) / 2, after - before - 1,
                                 after - before}) {
            SCOPED_TRACE("write " + std::to_string(nth) + " stops after " +
                         std::to_string(room) + " of " + std::to_string(after - before) +
                         " bytes");
            Outcome stopped = RunWith(run, {PlatformOperation::Write, nth, ENOSPC, room, true});
            ASSERT_TRUE(stopped.Cam);
            EXPECT_EQ(stopped.Status, 101);
            std::size_t lineEnd = clean.Cam->rfind('\n', before + room - 1) + 1;
            EXPECT_TRUE(SameText(stopped.Cam, clean.Cam->substr(0, std::max(lineEnd, before))));

            Outcome retried = RunWith(run, {PlatformOperation::Write, nth, ENOSPC, room, false});
            EXPECT_EQ(retried.Status, 101);
            EXPECT_TRUE(SameText(retried.Cam, once.Cam)) << "the cut lost or doubled a line";
        }
    }
}

// A console write that stops part-way leaves a cut line; the diagnostic line still stands on
// a line of its own after it.
TEST_F(FaultInjection, ShortConsoleWritesLeaveTheDiagnosticOnALineOfItsOwn)
{
    RunCase run = RepresentativeRuns()[1];
    DisarmFaults();
    Outcome clean = RunInScratch(Scratch, run);
    long writes = CountedOperations(PlatformOperation::ConsoleWrite);
    for (long nth = 1; nth <= writes; ++nth) {
        for (std::size_t room : {1, 5, 20}) {
            SCOPED_TRACE("console write " + std::to_string(nth) + " stops after " +
                         std::to_string(room) + " bytes");
            Outcome cut = RunWith(run, {PlatformOperation::ConsoleWrite, nth, ENOSPC, room, false});
            EXPECT_EQ(cut.Status, 101);
            const std::string last = "\r\nRuntime error 101 at writing to the console.\r\n";
            ASSERT_TRUE(cut.Console.ends_with(last)) << cut.Console;
            std::string before = cut.Console.substr(0, cut.Console.size() - last.size());
            EXPECT_TRUE(IsPrefix(before, clean.Console)) << cut.Console;
        }
    }
}

// Memory that runs out anywhere in a run, for an area record, a text or a buffer, ends it with
// code 203, whether the heap comes back after one failure or stays empty.
TEST_F(FaultInjection, EveryAllocationOfARun)
{
    std::vector<RunCase> runs = RepresentativeRuns();
    for (const RunCase& run : runs) {
        DisarmFaults();
        Outcome clean = RunInScratch(Scratch, run);
        ASSERT_GT(clean.Allocations, 0);
        if (std::getenv("LENSMITH_SHOW_COUNTS"))
            std::printf("%s: %ld allocations\n", run.Name.c_str(), clean.Allocations);
        for (long nth = 1; nth <= clean.Allocations; ++nth) {
            for (bool sticky : {false, true}) {
                SCOPED_TRACE(run.Name + ": allocation " + std::to_string(nth) + " of " +
                             std::to_string(clean.Allocations) + " fails" +
                             (sticky ? ", and every later one" : ""));
                Outcome faulted = RunInScratch(Scratch, run, nth, sticky);
                EXPECT_EQ(faulted.Status, 203);
                EXPECT_TRUE(EndsForWantOfMemory(faulted.Console, clean.Console))
                    << faulted.Console;
                ExpectCam(faulted, clean);
            }
        }
    }
}

// A stop signal raised at many points of a run: before the n-th block (the n-th question
// whether to stop), or as the n-th read or write of a file or the console begins. Each run
// must finish the block in hand, hand over its whole lines, close its files and end with the
// Stopped line and 128 + the signal's number.
class StopRequests : public FaultInjection {
protected:
    void SetUp() override { PrepareProcess(); }
    void TearDown() override
    {
        DisarmFaults();
        StopRequest = 0;
    }

    Outcome RunStopped(const RunCase& run, PlatformOperation operation, long nth, int signal)
    {
        PrepareProcess(); // the handler gave the signals their default action back
        StopRequest = 0;
        PlatformFault fault;
        fault.Operation = operation;
        fault.Nth = nth;
        fault.Signal = signal;
        return RunWith(run, fault);
    }

    void ExpectStopped(const Outcome& stopped, const Outcome& clean, int signal)
    {
        const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
        std::string last = std::string("Stopped by ") + name + ".\r\n";
        EXPECT_EQ(stopped.Status, 128 + signal);
        ASSERT_TRUE(stopped.Console.ends_with(last)) << stopped.Console;
        EXPECT_TRUE(IsPrefix(stopped.Console.substr(0, stopped.Console.size() - last.size()),
                             clean.Console))
            << stopped.Console;
        ASSERT_TRUE(stopped.Cam);
        EXPECT_TRUE(WholeCrLfLines(*stopped.Cam)) << "the CAM file ends inside a line";
        EXPECT_TRUE(IsPrefix(*stopped.Cam, *clean.Cam))
            << SameText(stopped.Cam, clean.Cam).message();
    }
};

TEST_F(StopRequests, BeforeEveryBlockOfALongRun)
{
    RunCase run = RepresentativeRuns()[0];
    DisarmFaults();
    Outcome clean = RunInScratch(Scratch, run);
    long checks = CountedOperations(PlatformOperation::StopCheck);
    ASSERT_GT(checks, 5000) << "one question for every block";
    std::size_t keptBefore = 0;
    for (long nth = 1; nth <= checks; ++nth) {
        int signal = nth % 3 == 0 ? SIGINT : nth % 3 == 1 ? SIGTERM : SIGHUP;
        SCOPED_TRACE("signal " + std::to_string(signal) + " before block " + std::to_string(nth));
        Outcome stopped = RunStopped(run, PlatformOperation::StopCheck, nth, signal);
        ASSERT_TRUE(stopped.FaultFired);
        ExpectStopped(stopped, clean, signal);
        // Each block later keeps at least as much: nothing finished is lost.
        EXPECT_GE(stopped.Cam->size(), keptBefore);
        keptBefore = stopped.Cam->size();
        if (HasFailure())
            break;
    }
}

TEST_F(StopRequests, DuringEveryReadAndWrite)
{
    for (const RunCase& run : {RepresentativeRuns()[0], RepresentativeRuns()[1]}) {
        DisarmFaults();
        Outcome clean = RunInScratch(Scratch, run);
        for (PlatformOperation operation : {PlatformOperation::Read, PlatformOperation::Write,
                                            PlatformOperation::ConsoleWrite}) {
            long count = CountedOperations(operation);
            for (long nth = 1; nth <= count; ++nth) {
                for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
                    SCOPED_TRACE(run.Name + ": signal " + std::to_string(signal) + " at " +
                                 OperationName(operation) + " " + std::to_string(nth) + " of " +
                                 std::to_string(count));
                    Outcome stopped = RunStopped(run, operation, nth, signal);
                    ASSERT_TRUE(stopped.FaultFired);
                    // Also a signal in the last block or while the files close: it is never
                    // swallowed.
                    ExpectStopped(stopped, clean, signal);
                }
            }
        }
    }
}

// A signal that comes when no block is left to stop before: in the last block, at the last
// write (the CAM lines handed over as the file closes), as the last file closes or at the
// last question. The run ends as a complete one, then says it was stopped.
TEST_F(StopRequests, AfterTheLastBlockStartedTheRunStillEndsStopped)
{
    RunCase run = RepresentativeRuns()[0];
    DisarmFaults();
    Outcome clean = RunInScratch(Scratch, run);
    ASSERT_EQ(clean.Status, 0);
    std::vector<std::pair<PlatformOperation, long>> lasts;
    for (PlatformOperation operation :
         {PlatformOperation::Read, PlatformOperation::Write, PlatformOperation::Close,
          PlatformOperation::StopCheck})
        lasts.emplace_back(operation, CountedOperations(operation));
    for (auto [operation, last] : lasts) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string("signal ") + std::to_string(signal) + " at the last " +
                         OperationName(operation));
            Outcome stopped = RunStopped(run, operation, last, signal);
            ASSERT_TRUE(stopped.FaultFired);
            EXPECT_EQ(stopped.Status, 128 + signal);
            const char* name = signal == SIGINT    ? "SIGINT"
                               : signal == SIGTERM ? "SIGTERM"
                                                   : "SIGHUP";
            EXPECT_TRUE(SameText(stopped.Console,
                                 clean.Console + "Stopped by " + name + ".\r\n"));
            EXPECT_TRUE(SameText(stopped.Cam, clean.Cam));
        }
    }
}

// A signal while the run's memory is released, after the last file is closed: the
// program's entry still ends the complete run with the Stopped line and its status. The
// first, a middle and the last release of the area records' memory, of a file of many areas.
TEST_F(StopRequests, DuringTheMemoryRelease)
{
    std::string areas = Level;
    for (int room = 0; room < 30000; ++room)
        areas += "C (" + std::to_string(2000 + 2 * room) + ",0,0) (" +
                 std::to_string(2001 + 2 * room) + ",1,1)\r\n";
    WriteFile(Scratch / "demo.ls", RepresentativeRuns()[0].Ls);
    WriteFile(Scratch / "level.zdf", areas);
    std::vector<std::string> words = {"lensmith", Scratch / "demo.ls", Scratch / "out.cam",
                                      Scratch / "level.zdf", "/T"};
    std::string consoleName = Scratch / "console";
    DisarmFaults();
    EntryEnd clean = EnterWithFailingHeap(RunLensmith, words, consoleName, 0, false);
    std::optional<std::string> cleanCam = ReadFile(Scratch / "out.cam");
    long releases = CountedOperations(PlatformOperation::Release);
    ASSERT_EQ(clean.Status, 0) << clean.Console;
    ASSERT_GT(releases, 2) << "the records' memory comes in several blocks";
    for (long nth : {1L, releases / 2, releases}) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " at release " +
                         std::to_string(nth) + " of " + std::to_string(releases));
            StopRequest = 0;
            PlatformFault fault;
            fault.Operation = PlatformOperation::Release;
            fault.Nth = nth;
            fault.Signal = signal;
            ArmFault(fault);
            EntryEnd stopped = EnterWithFailingHeap(RunLensmith, words, consoleName, 0, false);
            ASSERT_TRUE(FaultFired());
            DisarmFaults();
            const char* name = signal == SIGINT    ? "SIGINT"
                               : signal == SIGTERM ? "SIGTERM"
                                                   : "SIGHUP";
            EXPECT_EQ(stopped.Status, 128 + signal);
            EXPECT_TRUE(SameText(stopped.Console,
                                 clean.Console + "Stopped by " + name + ".\r\n"));
            EXPECT_TRUE(SameText(ReadFile(Scratch / "out.cam"), cleanCam));
        }
    }
}

// A signal while a long area file is read is obeyed within a few thousand lines, before the
// demo is begun: the CAM file stays empty.
TEST_F(StopRequests, DuringALongAreaRead)
{
    RunCase run = RepresentativeRuns()[0];
    for (int room = 0; room < 20000; ++room)
        run.Areas += "O (" + std::to_string(5000 + 10 * room) + ",0,0) 2\r\n";
    DisarmFaults();
    Outcome clean = RunInScratch(Scratch, run);
    ASSERT_EQ(clean.Status, 0);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal) + " at the first question");
        Outcome stopped = RunStopped(run, PlatformOperation::StopCheck, 1, signal);
        ASSERT_TRUE(stopped.FaultFired);
        ExpectStopped(stopped, clean, signal);
        EXPECT_EQ(stopped.Cam, "") << "the demo was begun";
    }
}

// Every allocation from the first line of main to the last, the copy of the arguments
// included: the run ends with code 203, whether the heap comes back or stays empty.
TEST_F(FaultInjection, EveryAllocationOfTheProgramsEntry)
{
    RunCase run = RepresentativeRuns()[0];
    WriteFile(Scratch / "demo.ls", run.Ls);
    WriteFile(Scratch / "level.zdf", run.Areas);
    std::vector<std::string> words = {"lensmith"};
    for (const std::string& argument : run.Arguments)
        words.push_back(argument.find('.') != std::string::npos ? Scratch / argument : argument);
    std::string consoleName = Scratch / "console";
    ExpectEveryAllocationToEndForWantOfMemory(RunLensmith, words, consoleName);
}

} // namespace
