// The commonest form of a number in an LS file, read in one go: an optional minus sign and
// up to 15 digits with one point among them, at most 16 characters, where the 16 bytes that
// end with the text's last may all be read (the text ends a longer line). ParseNumber reads
// every other text.
#pragma once

#include "base/real.h"

#include <cstddef>
#include <string_view>

// True with the value when the length characters before end (1 to 16) have that form;
// false for every other text, and for lengths beyond 16. The 16 bytes before end are read.
// The SSE2 version where the build has SSE2, the portable one otherwise.
bool ReadFixedPoint(const char* end, std::size_t length, Real& value);

// The portable version, one character at a time; the tests compare the two with each other
// and with TextToReal.
bool ReadFixedPointPortable(const char* end, std::size_t length, Real& value);

#if defined(__SSE2__) && !defined(LENSMITH_PORTABLE)
#define LENSMITH_SSE2_FIXED_POINT 1
// All 16 bytes at once with SSE2.
bool ReadFixedPointSse2(const char* end, std::size_t length, Real& value);
#endif

// ParseNumber of text, through ReadFixedPoint where the text's 16 bytes are readable: those
// of a text of 16 characters or more, or those in front of it up to roomBefore bytes.
// readGenerally becomes true where ParseNumber reads it; it is left as it was otherwise.
Real ParseNumberWithRoom(std::string_view text, std::size_t roomBefore, bool& readGenerally);
