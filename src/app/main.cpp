// The program's entry: the arguments in, the run's exit status out.
#include "run/program_entry.h"
#include "run/run.h"

int main(int argc, char** argv)
{
    return EnterProgram(argc, argv, RunLensmith);
}
