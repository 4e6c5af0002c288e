// The entry of lensmap: the arguments in, the run's exit status out.
#include "map/map_run.h"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // A console that is gone shows as a failed write, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunLensmap(arguments);
}
