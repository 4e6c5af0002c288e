// The entry of lensmap: the arguments in, the run's exit status out.
#include "map/map_run.h"
#include "run/program_entry.h"

int main(int argc, char** argv)
{
    return EnterProgram(argc, argv, RunLensmapProgram);
}
