// Texts of at most 255 characters and the few operations the program takes them apart with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t MaxTextLength = 255;

// Position, counted from 1, of the first occurrence of needle in haystack; 0 when it does not
// occur or needle is empty.
std::size_t FindText(std::string_view needle, std::string_view haystack);

// At most count characters of text from position index on, clamped to the text: an index
// below 1 counts as 1, a negative count as 0.
std::string_view SubText(std::string_view text, long index, long count);

// first followed by as much of second as fits in 255 characters.
std::string JoinText(std::string_view first, std::string_view second);

// The first 255 characters of text.
std::string_view CutText(std::string_view text);

inline char UpperLetter(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
