// The program's entry: the arguments in, the run's exit status out.
#include "app/run.h"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // A console that is gone, or a file that reaches the size limit, shows as a failed
    // write, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunLensmith(arguments);
}
