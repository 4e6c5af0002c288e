// The console over standard output, each piece handed to the system as it comes.
#include "platform/console.h"

#include "platform/files.h"

#include <cstdint>

namespace {
std::intptr_t ConsoleHandle = -1; // below 0: the process's standard output
bool MidLine = false; // the last byte the console took was not a line end

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence that starts at text[at], or 0 when the byte there
// starts none: no overlong form, no surrogate, nothing above U+10FFFF. point is its character.
std::size_t Utf8Length(std::string_view text, std::size_t at, std::uint32_t& point)
{
    unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (lead > 0xF4 || length == 0 || text.size() - at < length)
        return 0;
    point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte))
            return 0;
        point = point << 6 | (byte & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

bool IsC0Control(unsigned char byte)
{
    return (byte < 32 && byte != '\t') || byte == 127;
}

bool IsC1Control(std::uint32_t point)
{
    return point >= 0x80 && point <= 0x9F;
}
} // namespace

int WriteConsole(const char* data, std::size_t size)
{
    std::size_t written = 0;
    std::intptr_t handle = ConsoleHandle < 0 ? StandardOutput() : ConsoleHandle;
    int code = WriteAllToConsole(handle, data, size, written);
    if (written > 0)
        MidLine = data[written - 1] != '\n';
    return code;
}

int WriteConsoleText(std::string_view text)
{
    // Most lines go in one write; a longer one in pieces of the buffer's size. A piece always
    // has room for a whole character and the line end.
    char piece[4096];
    std::size_t filled = 0;
    std::size_t i = 0;
    while (i <= text.size()) {
        if (i == text.size()) {
            piece[filled++] = '\r';
            piece[filled++] = '\n';
            ++i;
        } else {
            unsigned char byte = static_cast<unsigned char>(text[i]);
            // A byte that starts no valid character is a character of its own, as in Latin-1.
            std::uint32_t point = byte;
            std::size_t length = 1;
            std::uint32_t decoded = 0;
            if (byte >= 0x80)
                if (std::size_t whole = Utf8Length(text, i, decoded)) {
                    length = whole;
                    point = decoded;
                }
            if (IsC0Control(byte) || IsC1Control(point)) {
                piece[filled++] = '?';
            } else {
                for (std::size_t k = 0; k < length; ++k)
                    piece[filled++] = text[i + k];
            }
            i += length;
        }
        if (filled >= sizeof piece - 6 || i > text.size()) {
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

void RedirectConsole(std::intptr_t handle)
{
    ConsoleHandle = handle;
    MidLine = false;
}
