// The console over standard output, each piece handed to the system as it comes.
#include "platform/console.h"

#include "platform/files.h"

#include <unistd.h>

namespace {
int ConsoleHandle = STDOUT_FILENO;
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

int WriteConsoleText(std::string_view text)
{
    // Most lines go in one write; a longer one in pieces of the buffer's size.
    char piece[4096];
    std::size_t filled = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size()) {
            piece[filled++] = '\r';
            piece[filled++] = '\n';
        } else {
            unsigned char byte = static_cast<unsigned char>(text[i]);
            bool control = (byte < 32 && byte != '\t') || byte == 127;
            piece[filled++] = control ? '?' : text[i];
        }
        if (filled >= sizeof piece - 2 || i == text.size()) {
            if (int code = WriteConsole(piece, filled))
                return code;
            filled = 0;
        }
    }
    return 0;
}

bool ConsoleMidLine()
{
    return MidLine;
}

void RedirectConsole(int handle)
{
    ConsoleHandle = handle < 0 ? STDOUT_FILENO : handle;
    MidLine = false;
}
