// The child process of a test: fork, set up the child's handles, user, signals and limits,
// exec; the parent serves the pipes, sends the signals, enforces the time limit and reaps.
#include "child_program.h"

#include "scratch_dir.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// In the child: the handle on which it reports why it could not start. It closes on exec,
// which the parent sees as a clean start, so the program never sees it.
int StartReportHandle = -1;

struct UserIds {
    uid_t User = 65534;
    gid_t Group = 65534;
};

UserIds Nobody()
{
    UserIds ids;
    if (const passwd* entry = getpwnam("nobody")) {
        ids.User = entry->pw_uid;
        ids.Group = entry->pw_gid;
    }
    return ids;
}

// In the child: only async-signal-safe calls until exec.
[[noreturn]] void FailInChild(const char* what)
{
    int error = errno;
    const char* reason = strerror(error);
    (void)!write(StartReportHandle, "cannot ", 7);
    (void)!write(StartReportHandle, what, strlen(what));
    (void)!write(StartReportHandle, ": ", 2);
    (void)!write(StartReportHandle, reason, strlen(reason));
    _exit(127);
}

void PlaceHandle(int from, int to, const char* what)
{
    if (from < 0 || dup2(from, to) < 0)
        FailInChild(what);
}

void SetLimit(int resource, rlim_t limit)
{
    if (limit == RLIM_INFINITY)
        return;
    struct rlimit value {limit, limit};
    if (setrlimit(resource, &value) != 0)
        FailInChild("set a resource limit");
}

struct ChildHandles {
    int Output = -1;  // for the standard output, -1 with ChildOutput::Closed
    int Errors = -1;
    int Report = -1;  // the writing end of the start report
};

[[noreturn]] void BecomeChild(const ChildRun& run, const std::vector<char*>& argv,
                              const ChildHandles& handles, UserIds nobody)
{
    StartReportHandle = handles.Report;
    // A group of its own, so that a hang is ended with everything the child started.
    setpgid(0, 0);
    PlaceHandle(handles.Errors, STDERR_FILENO, "set up standard error");
    PlaceHandle(open("/dev/null", O_RDONLY), STDIN_FILENO, "read standard input from /dev/null");
    if (run.Output == ChildOutput::Closed)
        close(STDOUT_FILENO);
    else
        PlaceHandle(handles.Output, STDOUT_FILENO, "set up standard output");
    if (!run.Directory.empty() && chdir(run.Directory.c_str()) != 0)
        FailInChild("enter the working directory");
    if (run.RemoveDirectory && rmdir(run.Directory.c_str()) != 0)
        FailInChild("remove the working directory");
    // A clean signal state: nothing blocked, nothing ignored that the tests ignore, so that
    // the program must guard itself against SIGPIPE and SIGXFSZ.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal = 1; signal < NSIG; ++signal)
        std::signal(signal, SIG_DFL);
    if (run.Unprivileged && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(nobody.Group, nobody.Group, nobody.Group) != 0 ||
            setresuid(nobody.User, nobody.User, nobody.User) != 0)
            FailInChild("become the user nobody");
    }
    // The child sees only the standard handles, so that an open-files limit counts exactly
    // its own files.
    if (StartReportHandle > 3)
        close_range(3, static_cast<unsigned>(StartReportHandle) - 1, 0);
    close_range(static_cast<unsigned>(StartReportHandle) + 1, ~0u, 0);
    SetLimit(RLIMIT_FSIZE, run.Limits.FileSize);
    SetLimit(RLIMIT_NOFILE, run.Limits.OpenFiles);
    SetLimit(RLIMIT_AS, run.Limits.AddressSpace);
    if (run.InProcess) {
        close(StartReportHandle);
        _exit(run.InProcess());
    }
    execv(argv[0], argv.data());
    FailInChild("start the program");
}

// A copy of the program in a fresh directory that every user can reach, for a run as an
// unprivileged user; answers the copy's directory, or nothing with why in failure.
std::string StageProgram(std::string& program, std::string& failure)
{
    std::string base = BaseReachableByEveryone();
    if (base.empty()) {
        failure = UnprivilegedRunProblem();
        return "";
    }
    std::string pattern = base + "/lensmith-program-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chmod(pattern.c_str(), 0755) != 0) {
        failure = "cannot make a directory in " + base + " for the program's copy";
        return "";
    }
    std::string copy = pattern + "/" + fs::path(program).filename().string();
    std::error_code error;
    fs::copy_file(program, copy, error);
    if (error || chmod(copy.c_str(), 0755) != 0) {
        failure = "cannot copy " + program + " to " + copy;
        fs::remove_all(pattern, error);
        return "";
    }
    program = copy;
    return pattern;
}

void CloseHandle(int& handle)
{
    if (handle >= 0)
        close(handle);
    handle = -1;
}

// Reads what there is on a pipe into text; closes the pipe at its end.
void Drain(int& pipe, std::string& text)
{
    char buffer[65536];
    ssize_t got = read(pipe, buffer, sizeof buffer);
    if (got > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    else if (got == 0 || errno != EINTR)
        CloseHandle(pipe);
}

void Finish(ChildProcess& child)
{
    child.Done = true;
    if (!child.OutputFile.empty())
        child.End.Output = ReadFile(child.OutputFile).value_or("");
    if (!child.StagedCopy.empty()) {
        std::error_code ignored;
        fs::remove_all(child.StagedCopy, ignored);
    }
}

} // namespace

bool RunningAsRoot()
{
    return geteuid() == 0;
}

namespace {

// Whether the user nobody may use path in the way mode asks (R_OK, W_OK, X_OK), asked of the
// system by a child that has become that user, so that every directory on the way counts.
bool NobodyCanUse(const std::string& path, int mode)
{
    UserIds nobody = Nobody();
    pid_t id = fork();
    if (id < 0)
        return false;
    if (id == 0) {
        bool became = setgroups(0, nullptr) == 0 &&
                      setresgid(nobody.Group, nobody.Group, nobody.Group) == 0 &&
                      setresuid(nobody.User, nobody.User, nobody.User) == 0;
        _exit(became && access(path.c_str(), mode) == 0 ? 0 : 1);
    }
    int status = 0;
    while (waitpid(id, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::string UnprivilegedRunProblem()
{
    if (!RunningAsRoot())
        return "";
    if (BaseReachableByEveryone().empty())
        return "no directory here that the user nobody can reach (the temporary directory, "
               "/tmp, /var/tmp and /dev/shm are all closed to it)";
    // A program that stands for another (a script that runs a Windows program under wine)
    // needs more than its own copy: LENSMITH_UNPRIVILEGED_NEEDS lists, separated by colons,
    // the files the user nobody must be able to read and the directories it must write.
    const char* needs = std::getenv("LENSMITH_UNPRIVILEGED_NEEDS");
    std::string list = needs ? needs : "";
    for (std::size_t start = 0; start < list.size();) {
        std::size_t end = std::min(list.find(':', start), list.size());
        std::string path = list.substr(start, end - start);
        int mode = fs::is_directory(path) ? R_OK | W_OK | X_OK : R_OK;
        if (!path.empty() && !NobodyCanUse(path, mode))
            return "the user nobody cannot reach " + path + " (the checkout is closed to it)";
        start = end + 1;
    }
    return "";
}

std::string FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string directory = list.substr(start, end - start);
        std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
        struct stat status;
        if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

ChildProcess StartChild(const ChildRun& run)
{
    ChildProcess child;
    child.Started = std::chrono::steady_clock::now();
    child.TimeLimit = run.TimeLimit;
    child.DelayedSignal = run.DelayedSignal;
    child.SignalDelay = run.SignalDelay;
    auto fail = [&child](const std::string& why) {
        child.End.Failure = why;
        Finish(child);
        return std::move(child);
    };

    std::string program = run.Program;
    if (!run.InProcess && program.find('/') == std::string::npos) {
        program = FindOnPath(run.Program);
        if (program.empty())
            return fail("no program " + run.Program + " in PATH");
    }
    if (!run.InProcess && run.Unprivileged && RunningAsRoot()) {
        std::string failure;
        child.StagedCopy = StageProgram(program, failure);
        if (child.StagedCopy.empty())
            return fail(failure);
    }
    std::vector<std::string> words{program};
    words.insert(words.end(), run.Arguments.begin(), run.Arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    ChildHandles handles;
    int outputEnds[2] = {-1, -1};
    int errorEnds[2] = {-1, -1};
    int reportEnds[2] = {-1, -1};
    bool ready = pipe2(reportEnds, O_CLOEXEC) == 0;
    switch (run.Output) {
    case ChildOutput::Pipe:
    case ChildOutput::DeadPipe:
        ready = ready && pipe2(outputEnds, O_CLOEXEC) == 0;
        handles.Output = outputEnds[1];
        if (run.Output == ChildOutput::DeadPipe)
            CloseHandle(outputEnds[0]); // nobody reads: a write gets EPIPE
        break;
    case ChildOutput::File:
        handles.Output = open(run.OutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ready = ready && handles.Output >= 0;
        child.OutputFile = run.OutputFile;
        break;
    case ChildOutput::DevFull:
        handles.Output = open("/dev/full", O_WRONLY | O_CLOEXEC);
        ready = ready && handles.Output >= 0;
        break;
    case ChildOutput::Closed:
        break;
    }
    if (run.ErrorFile.empty()) {
        ready = ready && pipe2(errorEnds, O_CLOEXEC) == 0;
        handles.Errors = errorEnds[1];
    } else {
        handles.Errors = open(run.ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ready = ready && handles.Errors >= 0;
    }
    handles.Report = reportEnds[1];
    UserIds nobody = Nobody();
    pid_t id = ready ? fork() : -1;
    if (id == 0)
        BecomeChild(run, argv, handles, nobody);
    int parentEnds[] = {handles.Output, handles.Errors, reportEnds[1]};
    for (int handle : parentEnds)
        if (handle >= 0)
            close(handle);
    if (id < 0) {
        CloseHandle(outputEnds[0]);
        CloseHandle(errorEnds[0]);
        CloseHandle(reportEnds[0]);
        return fail(ready ? "cannot fork" : "cannot set up the child's handles");
    }
    child.Id = id;
    child.OutputPipe = outputEnds[0];
    child.ErrorPipe = errorEnds[0];

    // The report closes without a word when the exec succeeds.
    std::string report;
    while (reportEnds[0] >= 0)
        Drain(reportEnds[0], report);
    if (!report.empty())
        child.End.Failure = report;
    return child;
}

void SignalChild(const ChildProcess& child, int signal)
{
    if (!child.Done && child.Id > 0)
        kill(child.Id, signal);
}

void WaitForChildren(std::vector<ChildProcess*> children)
{
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        std::vector<pollfd> waiting;
        bool running = false;
        for (ChildProcess* child : children) {
            if (child->Done)
                continue;
            running = true;
            if (child->DelayedSignal != 0 && now >= child->Started + child->SignalDelay) {
                kill(child->Id, child->DelayedSignal);
                child->DelayedSignal = 0;
            }
            if (!child->End.TimedOut && now >= child->Started + child->TimeLimit) {
                kill(-child->Id, SIGKILL);
                child->End.TimedOut = true;
            }
            for (int pipe : {child->OutputPipe, child->ErrorPipe})
                if (pipe >= 0)
                    waiting.push_back({pipe, POLLIN, 0});
        }
        if (!running)
            return;
        poll(waiting.data(), waiting.size(), 1);
        for (ChildProcess* child : children) {
            if (child->Done)
                continue;
            for (const pollfd& ready : waiting) {
                if (ready.revents == 0)
                    continue;
                if (ready.fd == child->OutputPipe)
                    Drain(child->OutputPipe, child->End.Output);
                else if (ready.fd == child->ErrorPipe)
                    Drain(child->ErrorPipe, child->End.Errors);
            }
            // The pipes are read to their end before the child counts as done.
            if (child->OutputPipe >= 0 || child->ErrorPipe >= 0)
                continue;
            int status = 0;
            pid_t done = waitpid(child->Id, &status, child->End.TimedOut ? 0 : WNOHANG);
            if (done == child->Id) {
                child->End.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
                Finish(*child);
            } else if (done < 0 && errno != EINTR) {
                child->End.Failure = "cannot wait for the child";
                Finish(*child);
            }
        }
    }
}

ChildEnd RunChild(const ChildRun& run)
{
    ChildProcess child = StartChild(run);
    WaitForChildren({&child});
    return child.End;
}
