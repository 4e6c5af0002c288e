// The console over standard output, each piece handed to the system as it comes.
#include "platform/console.h"

#include "platform/files.h"

#include <unistd.h>

namespace {
int ConsoleHandle = STDOUT_FILENO;
}

int WriteConsole(const char* data, std::size_t size)
{
    return WriteAllToConsole(ConsoleHandle, data, size);
}

void RedirectConsole(int handle)
{
    ConsoleHandle = handle < 0 ? STDOUT_FILENO : handle;
}
