// The console over standard output, each piece handed to the system as it comes.
#include "platform/console.h"

#include "platform/files.h"

#include <unistd.h>

namespace {
std::intptr_t ConsoleHandle = STDOUT_FILENO;
bool MidLine = false; // the last byte the console took was not a line end
}

int WriteConsole(const char* data, std::size_t size)
{
    std::size_t written = 0;
    int code = WriteAllToConsole(ConsoleHandle, data, size, written);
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
    ConsoleHandle = handle < 0 ? STDOUT_FILENO : handle;
    MidLine = false;
}
