// Console lines over the platform's console.
#include "run/console_line.h"

#include "base/failure.h"
#include "platform/console.h"

void WriteConsoleLine(std::string_view text)
{
    int code = WriteConsoleText(text);
    if (code != 0)
        AbortRun(code, "writing to the console");
}
