// Texts of at most 255 characters and the few operations the program takes them apart with.
#pragma once

#include "base/text_limit.h"

#include <cstddef>
#include <string>
#include <string_view>

// first followed by as much of second as fits in 255 characters.
std::string JoinText(std::string_view first, std::string_view second);

// The first 255 characters of text.
std::string_view CutText(std::string_view text);

inline char UpperLetter(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
