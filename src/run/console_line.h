// Console lines: each written whole with its CR LF line end, the control bytes it repeats
// from the inputs shown as "?", or the run ends with code 101.
#pragma once

#include <string_view>

void WriteConsoleLine(std::string_view text);
