// The console: the process's standard output, written a whole line at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Hands the bytes to the system at once; answers 0 or CodeWriteFailed.
int WriteConsole(const char* data, std::size_t size);

// Writes text and the CR LF line end, needing no memory. What a line repeats from the inputs
// must not steer the terminal or split the line, so every byte below 32 other than the tab,
// 127, and every C1 control (U+0080 to U+009F in UTF-8, or a byte 80 to 9F that is part of
// no valid UTF-8 character) is shown as one "?". Valid UTF-8 and the other bytes from A0 to
// FF are kept. Answers as WriteConsole.
int WriteConsoleText(std::string_view text);

// True when a write that failed part-way left the console inside a line.
bool ConsoleMidLine();

// Points the console at another open handle (tests capture it this way); -1 restores
// standard output.
void RedirectConsole(std::intptr_t handle);
