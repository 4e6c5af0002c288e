// Console lines: each written whole with its CR LF line end, or the run ends with code 101.
#pragma once

#include <string_view>

void WriteConsoleLine(std::string_view text);
