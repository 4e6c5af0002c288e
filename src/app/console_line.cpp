// Console lines over the platform's console.
#include "app/console_line.h"

#include "base/failure.h"
#include "platform/console.h"

#include <string>

// Text and CR LF go to WriteConsole in one call, and a nonzero code is passed to AbortRun.
void WriteConsoleLine(std::string_view text)
{
    std::string line(text);
    line += "\r\n";
    int code = WriteConsole(line.data(), line.size());
    if (code != 0)
        AbortRun(code, "writing to the console");
}
