// The console: the process's standard output, written a whole line at a time.
#pragma once

#include <cstddef>
#include <cstdint>

// Hands the bytes to the system at once; answers 0 or CodeWriteFailed.
int WriteConsole(const char* data, std::size_t size);

// True when a write that failed part-way left the console inside a line.
bool ConsoleMidLine();

// Points the console at another open handle (tests capture it this way); -1 restores
// standard output.
void RedirectConsole(std::intptr_t handle);
