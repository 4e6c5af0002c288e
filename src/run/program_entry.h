// What each program's main does, from its first line to its last inside the handling of
// exhausted memory: the process set-up, the arguments copied, the run.
#pragma once

#include <span>
#include <string>

// run takes the command line without the program's name and answers the exit status.
int EnterProgram(int argc, char** argv, int (*run)(std::span<const std::string>));
