// The commonest form of a number in an LS file, read in one go: an optional minus sign and
// up to 15 digits with one point among them, at most 16 characters, where the 16 bytes that
// end with the text's last may all be read (the text ends a longer line). ParseNumber reads
// every other text.
#pragma once

#include "base/real.h"

#include <cstddef>
#include <cstdint>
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

// A text of the fixed-point form kept for a later reading: the 16 bytes that end with it, and
// its length. A value that may never be needed is checked at once and converted only when
// it is wanted, which costs half the reading where it is not.
struct HeldFixedPoint {
    char Bytes[16] = {};
    std::uint8_t Length = 0;
};

// True when the length characters before end have the form that ReadFixedPoint reads, and
// then with their 16 bytes kept in held; false for every other text, as ReadFixedPoint.
// The 16 bytes before end are read. The SSE2 version where the build has SSE2, the portable
// one otherwise.
bool HoldFixedPoint(const char* end, std::size_t length, HeldFixedPoint& held);

// The portable version, through ReadFixedPointPortable; the tests compare the two.
bool HoldFixedPointPortable(const char* end, std::size_t length, HeldFixedPoint& held);

#ifdef LENSMITH_SSE2_FIXED_POINT
// The check of ReadFixedPointSse2 alone.
bool HoldFixedPointSse2(const char* end, std::size_t length, HeldFixedPoint& held);
#endif

// The value of a text that HoldFixedPoint kept: ReadFixedPoint's of the same bytes.
Real HeldValue(const HeldFixedPoint& held);

// ParseNumber of text, through ReadFixedPoint where the text's 16 bytes are readable: those
// of a text of 16 characters or more, or those in front of it up to roomBefore bytes.
// readGenerally becomes true where ParseNumber reads it; it is left as it was otherwise.
Real ParseNumberWithRoom(std::string_view text, std::size_t roomBefore, bool& readGenerally);
