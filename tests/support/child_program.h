// Running a program as a child process under the conditions a test asks for: its arguments
// and working directory, where its standard output goes, resource limits, an unprivileged
// user, a time limit, and a signal sent after a delay or on demand. Several children may run
// at once; waiting for them serves all their outputs together, so none stalls on a full pipe.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

enum class ChildOutput {
    Pipe,     // standard output is read through a pipe into ChildEnd::Output
    File,     // standard output goes to OutputFile; ChildEnd::Output holds what it got
    DevFull,  // standard output is /dev/full, so that every write fails
    DeadPipe, // standard output is a pipe whose reading end is closed
    Closed,   // standard output is not open
};

struct ChildLimits {
    rlim_t FileSize = RLIM_INFINITY; // bytes; SIGXFSZ is ignored, so a write beyond fails
    rlim_t OpenFiles = RLIM_INFINITY;
    rlim_t AddressSpace = RLIM_INFINITY; // bytes of memory the child may map
};

struct ChildRun {
    std::string Program{}; // a path; a name without a slash is looked up in PATH
    std::vector<std::string> Arguments{};
    std::string Directory{}; // the working directory; empty: this process's
    ChildOutput Output = ChildOutput::Pipe;
    std::string OutputFile{};    // for ChildOutput::File
    std::string ErrorFile{};     // where standard error goes; empty: into ChildEnd::Errors
    ChildLimits Limits{};
    // Remove the working directory once the child is in it, just before the program starts,
    // so that every name relative to it fails.
    bool RemoveDirectory = false;
    // As the user nobody when the tests run as root. The program is first copied into a
    // scratch directory that user can reach, since the checkout may lie where it cannot.
    bool Unprivileged = false;
    // Then the child and all it started get SIGKILL.
    std::chrono::milliseconds TimeLimit = std::chrono::minutes(2);
    int DelayedSignal = 0; // sent once SignalDelay has passed since the start, when not 0
    std::chrono::milliseconds SignalDelay{0};
    // When set, the forked child calls this instead of starting Program, and ends with the
    // status it answers: for runs that need this process's libraries already loaded.
    std::function<int()> InProcess{};
};

struct ChildEnd {
    std::string Failure; // why the child could not be started; empty when it was
    int Status = -1;     // the exit status, or 1000 + the signal that ended the child
    bool TimedOut = false; // killed at the time limit
    std::string Output;  // standard output, for ChildOutput::Pipe and ChildOutput::File
    std::string Errors;  // standard error, unless ErrorFile took it
};

// A started child; WaitForChildren ends it.
struct ChildProcess {
    pid_t Id = -1;
    int OutputPipe = -1;
    int ErrorPipe = -1;
    std::chrono::steady_clock::time_point Started;
    std::chrono::milliseconds TimeLimit{0};
    int DelayedSignal = 0;
    std::chrono::milliseconds SignalDelay{0};
    std::string OutputFile; // read back at the end, for ChildOutput::File
    std::string StagedCopy; // the directory of the program's copy, removed at the end
    ChildEnd End;
    bool Done = false;
};

// Starts the child; a failure to start shows in the End of the process, and the wait then
// returns at once.
ChildProcess StartChild(const ChildRun& run);

// Sends a signal to a child that has not ended yet.
void SignalChild(const ChildProcess& child, int signal);

// Waits until every child has ended, reading their outputs meanwhile.
void WaitForChildren(std::vector<ChildProcess*> children);

// StartChild and WaitForChildren of one child.
ChildEnd RunChild(const ChildRun& run);

// True when the tests run as root, so that file modes alone do not refuse access and
// Unprivileged runs switch to the user nobody.
bool RunningAsRoot();

// Why an Unprivileged run cannot be made here (no directory an unprivileged user can reach,
// or a path in LENSMITH_UNPRIVILEGED_NEEDS that it cannot use); empty when it can. A test
// that needs one skips with this reason.
std::string UnprivilegedRunProblem();

// The path of an executable program of that name in PATH; empty when there is none.
std::string FindOnPath(const std::string& name);
