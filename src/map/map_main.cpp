// The entry of lensmap: the arguments in, the run's exit status out.
#include "map/map_run.h"
#include "platform/process.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    PrepareProcess();
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunLensmap(arguments);
}
