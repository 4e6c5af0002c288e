// Whole runs of one built program (named on the command line, with its kind: lensmith or
// lensmap) under control from outside: stop signals at many points of a long run, a stalled
// pipe, a second signal, signals ignored at start, two runs on one output file, and
// address-space limits from below what the program needs up to a normal run.
#include "child_program.h"
#include "program_texts.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Program;
bool IsLensmap = false;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void WriteFileBytes(const fs::path& path, const std::string& bytes)
{
    WriteFile(path.string(), bytes);
}

std::string ReadFileBytes(const fs::path& path)
{
    return ReadFile(path.string()).value_or(MissingFile);
}

// A run to its end, its console read through a pipe.
ChildEnd RunProgram(const std::vector<std::string>& arguments, const fs::path& directory)
{
    ChildRun run;
    run.Program = Program;
    run.Arguments = arguments;
    run.Directory = directory.string();
    return RunChild(run);
}

// The command line for the inputs and the output, in the order the program takes them.
std::vector<std::string> Arguments(const std::string& ls, const std::string& output,
                                   const std::string& areas = "level.zdf")
{
    if (IsLensmap)
        return {ls, areas, output};
    return {ls, output, areas, "/T"};
}

std::string OutputName()
{
    return IsLensmap ? "out.svg" : "out.cam";
}

const std::string Level = "P (100,200,64) V (100,400,0)\r\nC (0,0,0) (256,512,128)\r\n";

// The player goes in and out of the box every block: three CAM lines for every two blocks.
std::string Demo(int blocks)
{
    std::string ls;
    for (int block = 0; block < blocks; ++block) {
        ls += "block {\r\n time " + std::to_string(block) + ".500000;\r\n updateentity {\r\n"
              "  entity 1;\r\n  origin_x ";
        ls += block % 2 ? "-50.000000" : "50.000000";
        ls += ";\r\n  origin_y 10.000000;\r\n  origin_z 10.000000;\r\n }\r\n}\r\n";
    }
    return ls;
}

// A child started and left running; its console goes to a file or to a handle of the test.
// One that a failed test leaves behind is ended with it.
struct Child {
    pid_t Pid = -1;
    fs::path Console;
    Child() = default;
    Child(Child&& other) noexcept : Pid(other.Pid), Console(std::move(other.Console))
    {
        other.Pid = -1;
    }
    ~Child()
    {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
};

struct ChildSetup {
    std::vector<std::string> Arguments;
    fs::path Directory;
    int ConsoleHandle = -1;          // -1: the file Directory/.console-N
    std::vector<int> IgnoredSignals; // ignored when the program starts, as nohup does
    rlim_t AddressSpace = RLIM_INFINITY;
};

ChildSetup ChildOf(std::vector<std::string> arguments, fs::path directory, int console = -1)
{
    ChildSetup setup;
    setup.Arguments = std::move(arguments);
    setup.Directory = std::move(directory);
    setup.ConsoleHandle = console;
    return setup;
}

Child Start(const ChildSetup& setup)
{
    static int started = 0;
    Child child;
    child.Console = setup.Directory / (".console-" + std::to_string(++started));
    int console = setup.ConsoleHandle;
    if (console < 0)
        console = open(child.Console.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<std::string> words{Program};
    words.insert(words.end(), setup.Arguments.begin(), setup.Arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string directory = setup.Directory.string();
    child.Pid = fork();
    if (child.Pid == 0) {
        if (chdir(directory.c_str()) != 0 || dup2(console, STDOUT_FILENO) < 0)
            _exit(126);
        for (int stop : {SIGHUP, SIGINT, SIGTERM})
            signal(stop, SIG_DFL);
        for (int ignored : setup.IgnoredSignals)
            signal(ignored, SIG_IGN);
        if (setup.AddressSpace != RLIM_INFINITY) {
            // The system's loader may complain there, before the program starts.
            int none = open("/dev/null", O_WRONLY);
            dup2(none, STDERR_FILENO);
            struct rlimit limit {setup.AddressSpace, setup.AddressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        execv(Program.c_str(), argv.data());
        _exit(127);
    }
    if (setup.ConsoleHandle < 0)
        close(console);
    return child;
}

// The exit status, or 1000 + the signal that ended the child.
int Wait(Child& child)
{
    int status = 0;
    while (waitpid(child.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    child.Pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

bool StillRunning(const Child& child)
{
    int status = 0;
    return waitpid(child.Pid, &status, WNOHANG) == 0;
}

// Waits until the console file holds something: the program has set up its signals.
void AwaitConsole(const Child& child)
{
    for (int i = 0; i < 5000; ++i) {
        struct stat info {};
        if (stat(child.Console.c_str(), &info) == 0 && info.st_size > 0)
            return;
        std::this_thread::sleep_for(1ms);
    }
    FAIL() << "the program wrote nothing";
}

// Waits until the console file ends with text.
void AwaitConsoleEnding(const Child& child, const std::string& text)
{
    for (int i = 0; i < 60000; ++i) {
        if (ReadFile(child.Console.string()).value_or("").ends_with(text))
            return;
        std::this_thread::sleep_for(1ms);
    }
    FAIL() << "the program did not write " << text;
}

// The line of /proc/PID/status that begins with key, or empty.
std::string ProcessStatus(pid_t pid, const std::string& key)
{
    std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status").value_or("");
    std::size_t at = status.find("\n" + key);
    return at == std::string::npos ? "" : status.substr(at + 1, status.find('\n', at + 1) - at - 1);
}

// Waits, on what the system shows of the process, until it catches the stop signals (or,
// with catching false, no longer does: it has noted a request) and sleeps in a call that
// waits (a full pipe, a stalled read): the state the test means, not a guess at how long the
// program takes to get there under load.
void AwaitWaitingRun(const Child& child, bool catching = true)
{
    for (int i = 0; i < 60000; ++i) {
        std::string caught = ProcessStatus(child.Pid, "SigCgt:");
        std::string state = ProcessStatus(child.Pid, "State:");
        bool catches = caught.size() > 8 &&
                       (std::stoull(caught.substr(8), nullptr, 16) >> (SIGINT - 1) & 1) != 0;
        if (catches == catching && state.find("(sleeping)") != std::string::npos)
            return;
        if (state.empty() || state.find("(zombie)") != std::string::npos)
            FAIL() << "the program ended before it waited";
        std::this_thread::sleep_for(1ms);
    }
    FAIL() << "the program never waited";
}

bool IsPrefix(const std::string& prefix, const std::string& whole)
{
    return prefix.size() <= whole.size() && whole.compare(0, prefix.size(), prefix) == 0;
}

bool EndsInWholeLine(const std::string& text)
{
    return text.empty() || text.ends_with("\r\n");
}

std::string StoppedLine(int signal)
{
    const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
    return std::string("Stopped by ") + name + ".\r\n";
}

std::string ProgressWord()
{
    return IsLensmap ? "Drawing map " : "Writing CAM file ";
}

class RunControl : public ::testing::Test {
protected:
    ScratchDir Scratch;
    fs::path Dir{Scratch.Path};

    void SetUp() override { WriteFileBytes(Dir / "level.zdf", Level); }

    fs::path At(const std::string& name) const { return Dir / name; }

    // The console and the output of the same run left alone; the output is then renamed.
    ChildEnd Complete(const std::string& ls, const std::string& renamed)
    {
        ChildEnd result = RunProgram(Arguments(ls, OutputName()), Dir);
        EXPECT_EQ(result.Status, 0) << result.Output;
        fs::rename(At(OutputName()), At(renamed));
        return result;
    }

    // A run that a stop request ended: the Stopped line last after lines of the complete
    // run; for lensmith whole CAM lines that begin the complete run's file, for lensmap no
    // picture, or the whole one when the signal came as it was written.
    void ExpectStopped(const std::string& console, const std::string& output, int signal,
                       const std::string& completeConsole, const std::string& completeOutput)
    {
        std::string last = StoppedLine(signal);
        ASSERT_TRUE(console.ends_with(last)) << console;
        EXPECT_TRUE(IsPrefix(console.substr(0, console.size() - last.size()), completeConsole))
            << console;
        if (IsLensmap) {
            EXPECT_TRUE(output == MissingFile || output == completeOutput)
                << "a stopped run left part of a picture";
            return;
        }
        EXPECT_TRUE(EndsInWholeLine(output)) << "the CAM file ends inside a line";
        EXPECT_TRUE(IsPrefix(output, completeOutput)) << "the CAM file holds other lines";
    }
};

TEST_F(RunControl, StopSignalsAtManyPointsOfALongRun)
{
    WriteFileBytes(At("long.ls"), Demo(IsLensmap ? 200000 : 600000));
    ChildEnd complete = Complete("long.ls", "complete.out");
    std::string completeOutput = ReadFileBytes(At("complete.out"));
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        int stopped = 0;
        for (auto delay : {0us, 200us, 1000us, 3000us, 7000us, 15000us, 30000us, 60000us}) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " after " +
                         std::to_string(delay.count()) + " us");
            fs::remove(At(OutputName()));
            Child child = Start(ChildOf(Arguments("long.ls", OutputName()), Dir));
            AwaitConsole(child);
            std::this_thread::sleep_for(delay);
            kill(child.Pid, signal);
            int status = Wait(child);
            std::string console = ReadFileBytes(child.Console);
            std::string output = ReadFileBytes(At(OutputName()));
            // The run was over before the signal came, or the signal ended the process
            // after the run, as it ended.
            if (status == 0 || status == 1000 + signal) {
                EXPECT_EQ(console, complete.Output);
                EXPECT_TRUE(output == completeOutput);
                continue;
            }
            ++stopped;
            EXPECT_EQ(status, 128 + signal);
            ExpectStopped(console, output, signal, complete.Output, completeOutput);
        }
        EXPECT_GT(stopped, 2) << "the run is too short to be stopped";
    }
}

// The LS file is a named pipe whose writer has given half a demo and then waits: the run
// waits in a read, and the signal still stops it.
TEST_F(RunControl, ASignalStopsARunWaitingOnAStalledPipe)
{
    std::string part = Demo(2000);
    WriteFileBytes(At("part.ls"), part);
    ChildEnd complete = Complete("part.ls", "complete.out");
    std::string completeOutput = ReadFileBytes(At("complete.out"));
    fs::remove(At("part.ls"));
    ASSERT_EQ(mkfifo(At("part.ls").c_str(), 0644), 0);
    Child child = Start(ChildOf(Arguments("part.ls", OutputName()), Dir));
    // Open for reading too, so that the open waits for nobody and no write meets a pipe
    // without a reader (the program's first look at the file opens and closes it).
    int writer = open(At("part.ls").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, part.data(), part.size()), static_cast<ssize_t>(part.size()));
    AwaitWaitingRun(child);
    ASSERT_TRUE(StillRunning(child)) << "the run did not wait for the rest";
    kill(child.Pid, SIGHUP);
    int status = Wait(child);
    close(writer);
    EXPECT_EQ(status, 128 + SIGHUP);
    ExpectStopped(ReadFileBytes(child.Console), ReadFileBytes(At(OutputName())), SIGHUP,
                  complete.Output, completeOutput);
}

// The CAM file is a named pipe whose reader takes nothing: the run waits in a write.
TEST_F(RunControl, ASignalStopsARunWaitingToWriteToAStalledPipe)
{
    if (IsLensmap)
        GTEST_SKIP() << "lensmap writes its picture only after reading everything";
    WriteFileBytes(At("long.ls"), Demo(20000));
    ASSERT_EQ(mkfifo(At("pipe.cam").c_str(), 0644), 0);
    int reader = open(At("pipe.cam").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Child child = Start(ChildOf(Arguments("long.ls", "pipe.cam"), Dir));
    AwaitWaitingRun(child);
    ASSERT_TRUE(StillRunning(child)) << "the run did not wait for the reader";
    kill(child.Pid, SIGINT);
    int status = Wait(child);
    close(reader);
    EXPECT_EQ(status, 128 + SIGINT);
    std::string console = ReadFileBytes(child.Console);
    EXPECT_TRUE(console.ends_with(ProgressWord() + "pipe.cam from LS file long.ls using data "
                                  "from level.zdf...\r\n" + StoppedLine(SIGINT)))
        << console;
}

// A console that takes nothing keeps the run waiting in its first line. The first signal
// makes it stop, and stopping waits for the console again: a second signal ends it at
// once, or the console taking its lines lets it end in order.
TEST_F(RunControl, ASecondSignalEndsTheProcessAtOnce)
{
    for (bool second : {true, false}) {
        SCOPED_TRACE(second ? "a second signal" : "the console drained");
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        std::string filled;
        while (true) {
            char block[4096] = {};
            ssize_t put = write(ends[1], block, sizeof block);
            if (put <= 0)
                break;
            filled.append(block, static_cast<std::size_t>(put));
        }
        fcntl(ends[1], F_SETFL, 0);
        Child child = Start(ChildOf(Arguments("level.zdf", OutputName()), Dir, ends[1]));
        close(ends[1]);
        AwaitWaitingRun(child);
        kill(child.Pid, SIGINT);
        // The run has noted the request, stops, and waits for the console again to say so.
        AwaitWaitingRun(child, false);
        ASSERT_TRUE(StillRunning(child)) << "the run should wait for its console";
        if (second)
            kill(child.Pid, SIGINT);
        std::string console;
        char block[65536];
        for (ssize_t got; (got = read(ends[0], block, sizeof block)) > 0;)
            console.append(block, static_cast<std::size_t>(got));
        close(ends[0]);
        int status = Wait(child);
        if (second) {
            EXPECT_EQ(status, 1000 + SIGINT);
        } else {
            EXPECT_EQ(status, 128 + SIGINT);
            EXPECT_TRUE(console == filled + StoppedLine(SIGINT)) << console.substr(filled.size());
        }
    }
}

// nohup and a shell's background jobs start the program with these signals ignored.
TEST_F(RunControl, SignalsIgnoredAtStartStayIgnored)
{
    WriteFileBytes(At("long.ls"), Demo(100000));
    ChildEnd complete = Complete("long.ls", "complete.out");
    ChildSetup setup = ChildOf(Arguments("long.ls", OutputName()), Dir);
    setup.IgnoredSignals = {SIGHUP, SIGINT, SIGTERM};
    Child child = Start(setup);
    AwaitConsole(child);
    for (int signal : {SIGHUP, SIGINT, SIGTERM})
        kill(child.Pid, signal);
    EXPECT_EQ(Wait(child), 0);
    EXPECT_EQ(ReadFileBytes(child.Console), complete.Output);
    EXPECT_TRUE(ReadFileBytes(At(OutputName())) == ReadFileBytes(At("complete.out")));
}

// A signal at each release of memory the system sees, through strace's injection into the
// n-th munmap: the last ones come after the files are closed, while the run's memory is
// released. A run that got the signal ends with it (the Stopped line, or the signal itself
// before the program set up its handlers or after its run), never with status 0.
TEST_F(RunControl, ASignalAtEachReleaseOfMemoryCounts)
{
    if (std::system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed";
    WriteFileBytes(At("demo.ls"), Demo(300));
    ChildEnd complete = Complete("demo.ls", "complete.out");
    std::string trace = (Dir / "trace").string();
    int signalled = 0;
    for (int nth = 1; nth <= 40; ++nth) {
        SCOPED_TRACE("SIGTERM at munmap " + std::to_string(nth));
        // LeakSanitizer cannot look for leaks in a traced process and fails the run instead,
        // so a sanitized build runs here without it.
        std::vector<std::string> arguments = {
            "-f", "-o", trace, "-E", "LSAN_OPTIONS=detect_leaks=0", "-e", "trace=munmap",
            "-e", "inject=munmap:signal=SIGTERM:when=" + std::to_string(nth), Program};
        for (const std::string& argument : Arguments("demo.ls", OutputName()))
            arguments.push_back(argument);
        ChildEnd end = RunChild({.Program = "strace", .Arguments = arguments,
                                 .Directory = Dir.string()});
        std::optional<std::string> traced = ReadFile(trace);
        if (nth == 1 && (!traced || traced->find("munmap") == std::string::npos))
            GTEST_SKIP() << "strace cannot trace here: " << end.Errors;
        if (traced->find("--- SIGTERM") == std::string::npos) {
            EXPECT_EQ(end.Status, 0) << end.Output << end.Errors;
            break; // no munmap is left to inject into
        }
        ++signalled;
        EXPECT_TRUE(end.Status == 128 + SIGTERM || end.Status == 1000 + SIGTERM)
            << "status " << end.Status << ": " << end.Output;
        if (end.Status == 128 + SIGTERM) {
            EXPECT_TRUE(end.Output.ends_with(StoppedLine(SIGTERM))) << end.Output;
        }
    }
    EXPECT_GT(signalled, 0);
}

// Another run holds the output file: the run ends with the lock error and leaves it alone.
TEST_F(RunControl, AnOutputFileLockedByAnotherRunIsLeftAlone)
{
    WriteFileBytes(At("demo.ls"), Demo(10));
    Complete("demo.ls", "complete.out");
    // A file the program wrote, so that it would replace it.
    std::string before = IsLensmap ? ReadFileBytes(At("complete.out"))
                                   : "# created by Lensmith - a file another run is writing\r\n";
    WriteFileBytes(At(OutputName()), before);
    int holder = open(At(OutputName()).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    ChildEnd locked = RunProgram(Arguments("demo.ls", OutputName()), Dir);
    close(holder);
    EXPECT_EQ(locked.Status, 1);
    std::string what = IsLensmap ? "SVG file " : "CAM file ";
    EXPECT_TRUE(locked.Output.ends_with("\r\nError: " + what + OutputName() +
                                         " is being written by another run\r\n"))
        << locked.Output;
    EXPECT_EQ(ReadFileBytes(At(OutputName())), before);

    ChildEnd free = RunProgram(Arguments("demo.ls", OutputName()), Dir);
    EXPECT_EQ(free.Status, 0) << "the lock outlived the run that held it";
}

// Two runs of the program itself: the first waits on a pipe with the CAM file open; a second
// on the same CAM file fails, and the first then writes exactly its normal file.
TEST_F(RunControl, ASecondRunOnTheSameCamFileFailsAndTheFirstIsUntouched)
{
    if (IsLensmap)
        GTEST_SKIP() << "lensmap holds its picture open only while it writes it";
    std::string demo = Demo(50000);
    WriteFileBytes(At("demo.ls"), demo);
    ChildEnd complete = Complete("demo.ls", "complete.cam");
    ASSERT_EQ(mkfifo(At("pipe.ls").c_str(), 0644), 0);
    Child first = Start(ChildOf(Arguments("pipe.ls", "s.cam"), Dir));
    int writer = open(At("pipe.ls").c_str(), O_RDWR | O_CLOEXEC); // as above
    ASSERT_GE(writer, 0);
    std::size_t half = demo.size() / 2;
    ASSERT_EQ(write(writer, demo.data(), half), static_cast<ssize_t>(half));
    // The progress line comes once the CAM file is created and locked.
    AwaitConsoleEnding(first, "using data from level.zdf...\r\n");

    ChildEnd second = RunProgram({"demo.ls", "s.cam", "level.zdf", "/C"},
                                      Dir);
    EXPECT_EQ(second.Status, 1);
    EXPECT_EQ(second.Output,
              BannerLines() + "Error: CAM file s.cam is being written by another run\r\n");

    ASSERT_EQ(write(writer, demo.data() + half, demo.size() - half),
              static_cast<ssize_t>(demo.size() - half));
    close(writer);
    EXPECT_EQ(Wait(first), 0);
    std::string written = ReadFileBytes(At("s.cam"));
    EXPECT_TRUE(written == ReadFileBytes(At("complete.cam")))
        << "the first run's CAM file changed: " << written.size() << " bytes";
}

TEST_F(RunControl, RunsOnDifferentFilesAtOnceAreUnaffected)
{
    WriteFileBytes(At("long.ls"), Demo(IsLensmap ? 50000 : 200000));
    ChildEnd complete = Complete("long.ls", "complete.out");
    std::string completeOutput = ReadFileBytes(At("complete.out"));
    std::vector<Child> children;
    for (const char* name : {"a.out", "b.out", "c.out"})
        children.push_back(Start(ChildOf(Arguments("long.ls", name), Dir)));
    for (Child& child : children) {
        EXPECT_EQ(Wait(child), 0);
        std::string console = ReadFileBytes(child.Console);
        EXPECT_TRUE(console.find(" is being written by another run") == std::string::npos);
    }
    for (const char* name : {"a.out", "b.out", "c.out"})
        EXPECT_TRUE(ReadFileBytes(At(name)) == completeOutput) << name;
}

// From the first limit at which the program runs at all (below it the system's loader or
// the C library's start-up code fails before anything of the program runs), every limit
// gives a normal run or code 203 with its line last, never a signal.
TEST_F(RunControl, AddressSpaceLimitsFromBelowWhatTheProgramNeeds)
{
#ifdef LENSMITH_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limits";
#endif
    WriteFileBytes(At("demo.ls"), Demo(300));
    ChildEnd complete = Complete("demo.ls", "complete.out");
    bool started = false;
    int outOfMemory = 0;
    rlim_t limit = 512 * 1024;
    for (; limit < 256u * 1024 * 1024; limit += 4096) {
        SCOPED_TRACE("address space of " + std::to_string(limit) + " bytes");
        ChildSetup setup = ChildOf(Arguments("demo.ls", OutputName()), Dir);
        setup.AddressSpace = limit;
        Child child = Start(setup);
        int status = Wait(child);
        std::string console = ReadFileBytes(child.Console);
        if (status == 0) {
            EXPECT_EQ(console, complete.Output);
            break;
        }
        // The loader that finds no room answers 127; a static program's start-up code
        // ends by SIGSEGV. An abort (the C++ runtime giving up) is the program's own.
        if (!started && console.empty() && (status == 127 || status == 1000 + SIGSEGV))
            continue;
        started = true;
        ASSERT_EQ(status, 203) << console;
        ++outOfMemory;
        bool named = console.ends_with("Runtime error 203 at allocating memory.\r\n") ||
                     console.ends_with("Runtime error 203 at allocating an area record.\r\n");
        EXPECT_TRUE(named) << console;
        EXPECT_TRUE(IsPrefix(console.substr(0, console.rfind("Runtime error 203")),
                             complete.Output))
            << console;
    }
    EXPECT_LT(limit, 256u * 1024 * 1024) << "no limit gave a normal run";
    EXPECT_GT(outOfMemory, 0) << "no limit fell inside the program";
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3 || (std::string(argv[2]) != "lensmith" && std::string(argv[2]) != "lensmap")) {
        std::fprintf(stderr, "usage: run_control_tests PROGRAM lensmith|lensmap\n");
        return 2;
    }
    Program = fs::absolute(argv[1]).string();
    signal(SIGPIPE, SIG_IGN);
    IsLensmap = std::string(argv[2]) == "lensmap";
    return RUN_ALL_TESTS();
}
