// The entry of lensdraft: the arguments in, the run's exit status out.
#include "draft/draft_run.h"
#include "run/program_entry.h"

int main(int argc, char** argv)
{
    return EnterProgram(argc, argv, RunLensdraft);
}
