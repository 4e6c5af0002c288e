// The program's entry: the arguments in, the run's exit status out.
#include "app/program_entry.h"
#include "app/run.h"

int main(int argc, char** argv)
{
    return EnterProgram(argc, argv, RunLensmith);
}
