// The child process of a program run: fork, set up, exec, and a time limit so that a hang
// shows as a failure instead of stopping the tests.
#include "program_runner.h"

#include "scratch.h"

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr unsigned TimeLimitSeconds = 120;
constexpr uid_t Nobody = 65534;

// Runs between fork and exec, so it uses raw write and _exit: stdio buffers and exit handlers
// copied from the parent must not run a second time here. The parent sees the failure as Status
// 127.
[[noreturn]] void FailInChild(const char* what)
{
    const char prefix[] = "program runner: cannot ";
    (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!write(STDERR_FILENO, what, std::char_traits<char>::length(what));
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(127);
}

// RLIM_INFINITY leaves the inherited limit as it is. Otherwise the soft and hard limits are both
// set, so an unprivileged program cannot raise its own.
void SetLimit(int resource, rlim_t limit)
{
    if (limit == RLIM_INFINITY)
        return;
    struct rlimit value {limit, limit};
    if (setrlimit(resource, &value) != 0)
        FailInChild("set a resource limit");
}

// The copy dup2 makes has no close-on-exec flag, so it reaches the program although the parent's
// descriptors are marked O_CLOEXEC.
void PrepareConsole(ConsoleKind kind, int consoleFile, int deadPipe)
{
    int target = -1;
    switch (kind) {
    case ConsoleKind::File: target = consoleFile; break;
    case ConsoleKind::DevFull: target = open("/dev/full", O_WRONLY); break;
    case ConsoleKind::DeadPipe: target = deadPipe; break;
    case ConsoleKind::Closed: close(STDOUT_FILENO); return;
    }
    if (target < 0 || dup2(target, STDOUT_FILENO) < 0)
        FailInChild("set up standard output");
}

} // namespace

bool RunningAsRoot()
{
    return geteuid() == 0;
}

ProgramEnd RunProgram(const ProgramRun& run)
{
    std::string consoleName = run.Directory + "/.console";
    int consoleFile = open(consoleName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int pipeEnds[2];
    if (consoleFile < 0 || pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot set up a program run");
    close(pipeEnds[0]); // nobody reads: a write gets EPIPE

    std::vector<char*> argv;
    std::string program = run.Program == ProgramKind::Lensmap ? LENSMAP_PROGRAM : LENSMITH_PROGRAM;
    // argv holds pointers into program and arguments, so neither may change or go away before
    // execv.
    argv.push_back(program.data());
    std::vector<std::string> arguments = run.Arguments;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        if (chdir(run.Directory.c_str()) != 0)
            FailInChild("enter the working directory");
        PrepareConsole(run.Console, consoleFile, pipeEnds[1]);
        // The program must guard itself against both.
        std::signal(SIGXFSZ, SIG_DFL);
        std::signal(SIGPIPE, SIG_DFL);
        if (run.Unprivileged && RunningAsRoot()) {
            // The user ID goes last, since giving up root also gives up the right to change
            // groups.
            if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
                setresuid(Nobody, Nobody, Nobody) != 0)
                FailInChild("become an unprivileged user");
        }
        // Only the standard handles go to the program, so that the open-files limit counts
        // its own files.
        close_range(3, ~0u, 0);
        // The limits come after the setup, which needs descriptors of its own.
        SetLimit(RLIMIT_FSIZE, run.FileSizeLimit);
        SetLimit(RLIMIT_NOFILE, run.OpenFilesLimit);
        SetLimit(RLIMIT_AS, run.AddressSpaceLimit);
        // A pending alarm survives execv, so a hanging program dies of SIGALRM, signal 14, and
        // gives Status 1014.
        alarm(TimeLimitSeconds);
        execv(argv[0], argv.data());
        FailInChild("start the program");
    }
    close(pipeEnds[1]);
    close(consoleFile);
    int status = 0;
    // A signal may interrupt the wait, so it is repeated.
    while (waitpid(child, &status, 0) < 0) {
    }
    ProgramEnd end;
    // Exit statuses end at 255, so adding 1000 keeps signals apart: exit 101 stays 101, while
    // SIGKILL, signal 9, gives 1009.
    end.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    end.Console = ReadFile(consoleName).value_or("");
    unlink(consoleName.c_str());
    return end;
}
