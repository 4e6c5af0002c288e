// Console lines: each written whole with its CR LF line end, the control bytes it repeats
// from the inputs shown as "?", or the run ends with code 101.
#pragma once

#include <string_view>

void WriteConsoleLine(std::string_view text);

// The line of a run that memory ran out for; writing it needs none.
inline constexpr std::string_view OutOfMemoryLine = "Runtime error 203 at allocating memory.";

// Ends a console line that a failed write cut short, so that the next line stands alone;
// needs no memory. False when the console takes nothing more.
bool EndCutConsoleLine();
