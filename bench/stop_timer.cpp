// lensmith-stop-timer POINTS PROGRAM ARGUMENT...: how soon a run ends once it is asked to stop.
// It runs the command once to the end to learn its length, then POINTS times more, sending
// each run SIGINT at another point spread evenly over that length, and prints for each the
// time from the signal to the end of the process (its last byte written, its records
// released, its picture removed), then the median and the longest. The command's output goes
// to /dev/null; it runs in the current directory.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double Now()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void SleepUntil(double when)
{
    timespec until {};
    until.tv_sec = static_cast<time_t>(when);
    until.tv_nsec = static_cast<long>((when - static_cast<double>(until.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

pid_t Start(char** command)
{
    pid_t child = fork();
    if (child < 0) {
        std::perror("lensmith-stop-timer: fork");
        std::exit(1);
    }
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Started in the background, the timer may have been given SIGINT ignored.
        signal(SIGINT, SIG_DFL);
        execvp(command[0], command);
        _exit(127);
    }
    return child;
}

int StatusOf(int wait)
{
    if (WIFEXITED(wait))
        return WEXITSTATUS(wait);
    return 128 + WTERMSIG(wait);
}

struct Stop {
    double At = 0;      // seconds into the run
    double Took = 0;    // seconds from the signal to the end
    int Status = 0;
    bool Before = false; // the run had ended before the signal
};

Stop StopAt(char** command, double at)
{
    Stop stop;
    stop.At = at;
    double start = Now();
    pid_t child = Start(command);
    SleepUntil(start + at);
    int wait = 0;
    if (waitpid(child, &wait, WNOHANG) == child) {
        stop.Before = true;
        stop.Status = StatusOf(wait);
        return stop;
    }
    double signalled = Now();
    kill(child, SIGINT);
    waitpid(child, &wait, 0);
    stop.Took = Now() - signalled;
    stop.Status = StatusOf(wait);
    return stop;
}

} // namespace

int main(int argc, char** argv)
{
    int points = argc > 2 ? std::atoi(argv[1]) : 0;
    if (points <= 0) {
        std::fprintf(stderr, "usage: lensmith-stop-timer POINTS PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    char** command = argv + 2;
    double start = Now();
    pid_t child = Start(command);
    int wait = 0;
    waitpid(child, &wait, 0);
    double length = Now() - start;
    std::printf("whole run: %.3f s, status %d\n", length, StatusOf(wait));
    std::fflush(stdout);

    std::vector<Stop> stops;
    for (int i = 0; i < points; ++i) {
        Stop stop = StopAt(command, length * (i + 0.5) / points);
        if (stop.Before)
            std::printf("  at %7.3f s: ended before the signal, status %d\n", stop.At, stop.Status);
        else
            std::printf("  at %7.3f s: %8.2f ms, status %d\n", stop.At, stop.Took * 1e3, stop.Status);
        std::fflush(stdout);
        stops.push_back(stop);
    }

    std::vector<Stop> stopped;
    int otherStatus = 0;
    for (const Stop& stop : stops) {
        if (stop.Before)
            continue;
        stopped.push_back(stop);
        if (stop.Status != 130)
            ++otherStatus;
    }
    if (stopped.empty()) {
        std::printf("no run was stopped\n");
        return 1;
    }
    std::sort(stopped.begin(), stopped.end(),
              [](const Stop& a, const Stop& b) { return a.Took < b.Took; });
    const Stop& longest = stopped.back();
    std::printf("stopped %zu of %d: median %.2f ms, longest %.2f ms (at %.3f s, %.0f%% of the run); "
                "%d ended with another status than 130\n",
                stopped.size(), points, stopped[(stopped.size() - 1) / 2].Took * 1e3,
                longest.Took * 1e3, longest.At, 100 * longest.At / length, otherStatus);
    return 0;
}
