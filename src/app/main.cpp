// The program's entry: the arguments in, the run's exit status out.
#include "app/run.h"
#include "platform/process.h"

int main(int argc, char** argv)
{
    PrepareProcess();
    return RunLensmith(ProgramArguments(argc, argv));
}
