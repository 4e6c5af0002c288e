// The process set-up on Windows, and the arguments from the system's UTF-16 command line.
#include "platform/process.h"

#include "platform/windows/wide_text.h"

#include <windows.h>
#include <shellapi.h>

void PrepareProcess()
{
    // A missing disk or drive is a failed call that the run reports, not a dialog box that
    // waits for someone to answer it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

// main's arguments are in the ANSI code page, which cannot hold every name: the arguments
// are split from the wide command line instead, by the system's own rules.
std::vector<std::string> ProgramArguments(int, char**)
{
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8FromWide(words[i]));
    LocalFree(words);
    return arguments;
}
