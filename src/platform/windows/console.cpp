// The console over the process's standard output handle, each piece handed to the system as
// it comes.
#include "platform/console.h"

#include "platform/files.h"

#include <windows.h>
// The system's headers name one of their calls WriteConsole too.
#undef WriteConsole

namespace {
std::intptr_t ConsoleHandle = -1; // -1: the standard output handle, asked for at each write
bool MidLine = false;             // the last byte the console took was not a line end
}

int WriteConsole(const char* data, std::size_t size)
{
    std::intptr_t handle = ConsoleHandle;
    if (handle == -1)
        handle = reinterpret_cast<std::intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE));
    std::size_t written = 0;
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
