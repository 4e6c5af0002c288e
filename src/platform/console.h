// The console: the process's standard output, written a whole line at a time.
#pragma once

#include <cstddef>
#include <string_view>

// Hands the bytes to the system at once; answers 0 or CodeWriteFailed.
int WriteConsole(const char* data, std::size_t size);

// Writes text and the CR LF line end, needing no memory. What a line repeats from the inputs
// must not steer the terminal or split the line, so every byte below 32 other than the tab,
// and 127, is shown as "?". Answers as WriteConsole.
int WriteConsoleText(std::string_view text);

// True when a write that failed part-way left the console inside a line.
bool ConsoleMidLine();

// Points the console at another open handle (tests capture it this way); -1 restores
// standard output.
void RedirectConsole(int handle);
