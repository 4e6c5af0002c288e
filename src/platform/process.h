// The process around the run: what the program asks of it before the run starts.
#pragma once

#include <string>
#include <vector>

// A console that is gone, or a file that reaches the size limit, must show as a failed
// write that the run reports, not end the process by a signal.
void PrepareProcess();

// The arguments after the program's name, as UTF-8 text where the system keeps them in
// another form; argc and argv are main's.
std::vector<std::string> ProgramArguments(int argc, char** argv);
