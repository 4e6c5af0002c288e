// The program's entry: the arguments in, the run's exit status out.
#include "app/lensmith_run.h"
#include "run/program_entry.h"

int main(int argc, char** argv)
{
    return EnterProgram(argc, argv, RunLensmith);
}
