// The console over standard output, each piece handed to the system as it comes.
#include "platform/console.h"

#include "platform/files.h"

namespace {
std::intptr_t ConsoleHandle = -1; // below 0: the process's standard output
bool MidLine = false; // the last byte the console took was not a line end
}

int WriteConsole(const char* data, std::size_t size)
{
    std::size_t written = 0;
    std::intptr_t handle = ConsoleHandle < 0 ? StandardOutput() : ConsoleHandle;
    int code = WriteAllToConsole(handle, data, size, written);
    if (written > 0)
        MidLine = data[written - 1] != '\n';
    return code;
}

bool ConsoleMidLine()
{
    return MidLine;
}

void RedirectConsole(std::intptr_t handle)
{
    ConsoleHandle = handle;
    MidLine = false;
}
