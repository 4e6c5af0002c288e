// Runs the built program as a child process with the conditions a test asks for: a working
// directory, where standard output goes, resource limits and an unprivileged user.
#pragma once

#include <string>
#include <sys/resource.h>
#include <vector>

enum class ConsoleKind {
    File,     // standard output goes to a file the runner reads back
    Closed,   // standard output is not open
    DevFull,  // standard output is /dev/full
    DeadPipe, // standard output is a pipe whose reading end is closed
};

enum class ProgramKind {
    Lensmith,
    Lensmap,
};

struct ProgramRun {
    ProgramKind Program = ProgramKind::Lensmith;
    std::vector<std::string> Arguments;
    std::string Directory;
    ConsoleKind Console = ConsoleKind::File;
    rlim_t FileSizeLimit = RLIM_INFINITY; // bytes; the program must ignore SIGXFSZ itself
    rlim_t OpenFilesLimit = RLIM_INFINITY;
    rlim_t AddressSpaceLimit = RLIM_INFINITY; // bytes of memory the program may map
    bool Unprivileged = false;            // as the user nobody when the tests run as root
};

struct ProgramEnd {
    int Status = -1;      // the exit status, or 1000 + the signal that ended the program
    std::string Console;  // standard output, for ConsoleKind::File
};

// The programs' paths come from the build.
ProgramEnd RunProgram(const ProgramRun& run);

// True when the tests run as root, so that file modes alone do not refuse access.
bool RunningAsRoot();
