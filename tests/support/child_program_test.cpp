// The child-program runner on small system programs: what later tests rely on when they stop a
// run with a signal, run two programs side by side, or run one as an unprivileged user.
#include "child_program.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

ChildRun Shell(const std::string& command)
{
    return {.Program = "/bin/sh", .Arguments = {"-c", command}};
}

// The shell's own child holds the output pipe too: it must go as well.
TEST(ChildProgram, AHangIsKilledAtTheTimeLimit)
{
    ChildRun run = Shell("sleep 30; echo late");
    run.TimeLimit = 200ms;
    auto start = std::chrono::steady_clock::now();
    ChildEnd end = RunChild(run);
    EXPECT_TRUE(end.TimedOut);
    EXPECT_EQ(end.Status, 1000 + SIGKILL);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(ChildProgram, ASignalAfterADelayOrOnDemand)
{
    ChildRun run = Shell("exec sleep 30");
    run.DelayedSignal = SIGTERM;
    run.SignalDelay = 50ms;
    ChildEnd delayed = RunChild(run);
    EXPECT_FALSE(delayed.TimedOut);
    EXPECT_EQ(delayed.Status, 1000 + SIGTERM);

    ChildProcess child = StartChild(Shell("exec sleep 30"));
    SignalChild(child, SIGINT);
    WaitForChildren({&child});
    EXPECT_EQ(child.End.Status, 1000 + SIGINT);
}

// Each writes more than a pipe holds before it ends: served one after the other, the first
// would wait for ever on the second.
TEST(ChildProgram, TwoChildrenAtOnceWithLargeOutputs)
{
    ChildProcess first = StartChild(Shell("head -c 300000 /dev/zero; echo done >&2"));
    ChildProcess second = StartChild(Shell("head -c 200000 /dev/zero; exit 3"));
    WaitForChildren({&second, &first});
    EXPECT_EQ(first.End.Status, 0);
    EXPECT_EQ(first.End.Output.size(), 300000u);
    EXPECT_EQ(first.End.Errors, "done\n");
    EXPECT_EQ(second.End.Status, 3);
    EXPECT_EQ(second.End.Output.size(), 200000u);
}

TEST(ChildProgram, TheChildHasOnlyTheStandardHandlesAndItsDirectory)
{
    ScratchDir scratch;
    ChildEnd end = RunChild({.Program = "ls", .Arguments = {"/proc/self/fd"},
                             .Directory = scratch.Path});
    EXPECT_EQ(end.Status, 0) << end.Errors;
    EXPECT_EQ(end.Output, "0\n1\n2\n3\n") << "ls holds its own directory as 3";
    EXPECT_EQ(RunChild({.Program = "pwd", .Directory = scratch.Path}).Output,
              std::filesystem::canonical(scratch.Path).string() + "\n");
}

TEST(ChildProgram, OutputToAFileToDevFullOrClosed)
{
    ScratchDir scratch;
    ChildEnd file = RunChild({.Program = "/bin/sh", .Arguments = {"-c", "echo one"},
                              .Output = ChildOutput::File, .OutputFile = scratch / "out"});
    EXPECT_EQ(file.Output, "one\n");
    EXPECT_EQ(ReadFile(scratch / "out"), "one\n");
    for (ChildOutput output : {ChildOutput::DevFull, ChildOutput::Closed}) {
        ChildRun run = Shell("echo one || exit 7");
        run.Output = output;
        EXPECT_EQ(RunChild(run).Status, 7) << static_cast<int>(output);
    }
    // The child gets SIGPIPE as it comes: a program must guard itself against it.
    ChildRun dead = Shell("echo one; exit 7");
    dead.Output = ChildOutput::DeadPipe;
    EXPECT_EQ(RunChild(dead).Status, 1000 + SIGPIPE);
}

TEST(ChildProgram, ACallThatCannotStartSaysWhy)
{
    EXPECT_NE(RunChild({.Program = "/nonexistent/program"}).Failure, "");
    EXPECT_NE(RunChild({.Program = "no-such-program-anywhere"}).Failure, "");
    ChildEnd missingDirectory = RunChild({.Program = "/bin/true", .Directory = "/nonexistent"});
    EXPECT_NE(missingDirectory.Failure.find("working directory"), std::string::npos)
        << missingDirectory.Failure;
}

// The program lies in a directory only its owner may enter, as a checkout in a fresh
// mktemp -d does: the unprivileged run still reaches it.
TEST(ChildProgram, AnUnprivilegedRunReachesAProgramInAClosedDirectory)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "the tests do not run as root, so there is no user to switch to";
    if (std::string problem = UnprivilegedRunProblem(); !problem.empty())
        GTEST_SKIP() << problem;
    ScratchDir closed;
    ASSERT_EQ(chmod(closed.Path.c_str(), 0700), 0);
    std::filesystem::copy_file(FindOnPath("id"), closed / "id");
    ChildEnd end = RunChild({.Program = closed / "id", .Arguments = {"-u"},
                             .Directory = closed.Path, .Unprivileged = true});
    ASSERT_EQ(end.Failure, "");
    EXPECT_EQ(end.Status, 0) << end.Errors;
    EXPECT_NE(end.Output, "0\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(closed.Path),
                            std::filesystem::directory_iterator()),
              1)
        << "the program's copy stays out of the working directory";
}

} // namespace
