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
#include <emmintrin.h>
// All 16 bytes at once with SSE2.
bool ReadFixedPointSse2(const char* end, std::size_t length, Real& value);
#endif

// A text of the fixed-point form kept for a later reading: the 16 bytes that end with it, and
// its length. A value that may never be needed is checked at once and converted only when
// it is wanted, which costs half the reading where it is not.
// Aligned to 16 bytes, so that the texts of a list of them lie 32 bytes apart: one shift
// finds a text's place.
struct alignas(16) HeldFixedPoint {
    char Bytes[16] = {};
    std::uint8_t Length = 0;
};

// True when the length characters before end have the form that ReadFixedPoint reads, and
// then with their 16 bytes kept in held; false for every other text, as ReadFixedPoint.
// The 16 bytes before end are read. The SSE2 version where the build has SSE2, the portable
// one otherwise (below).

// The portable version, through ReadFixedPointPortable; the tests compare the two.
bool HoldFixedPointPortable(const char* end, std::size_t length, HeldFixedPoint& held);

#ifdef LENSMITH_SSE2_FIXED_POINT

// What the check of the form finds in the 16 bytes that end with a text.
struct FixedPointShape {
    __m128i Digits;     // each byte less '0'
    __m128i IsDigit;    // all ones where the byte is a digit
    unsigned PointBits; // the points within the text
    std::int32_t Sign;  // -1 for a text that starts with a minus sign, 0 otherwise
};

// Whether the text in the last length bytes of bytes (1 to 16, first its first character)
// has the form: digits throughout but for one point and a minus sign in front. Inline here,
// so that ReadFixedPointSse2 and HoldFixedPointSse2 check by the same code, and the LS
// reader holds a value without a call.
[[gnu::always_inline]] inline bool HasFixedPointForm(__m128i bytes, std::size_t length, char first,
                                                     FixedPointShape& shape)
{
    // The text fills the last length bytes, bits 16 - length to 15 of each mask below.
    shape.Digits = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    __m128i nine = _mm_set1_epi8(9);
    shape.IsDigit = _mm_cmpeq_epi8(_mm_max_epu8(shape.Digits, nine), nine);
    auto digitBits = static_cast<unsigned>(_mm_movemask_epi8(shape.IsDigit));
    auto pointBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))));
    unsigned firstBit = 1u << (16 - length);
    unsigned text = 0x10000u - firstBit;
    shape.Sign = -static_cast<std::int32_t>(first == '-');
    pointBits &= text;
    shape.PointBits = pointBits;
    return ((digitBits | pointBits | (firstBit & static_cast<unsigned>(shape.Sign))) & text) == text &&
           pointBits != 0 && (pointBits & (pointBits - 1)) == 0;
}

// The check of ReadFixedPointSse2 alone, and one store of the bytes it looked at.
[[gnu::always_inline]] inline bool HoldFixedPointSse2(const char* end, std::size_t length,
                                                      HeldFixedPoint& held)
{
    if (length == 0 || length > 16)
        return false;
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
    FixedPointShape shape;
    if (!HasFixedPointForm(bytes, length, end[-static_cast<std::ptrdiff_t>(length)], shape))
        return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(held.Bytes), bytes);
    held.Length = static_cast<std::uint8_t>(length);
    return true;
}

inline bool HoldFixedPoint(const char* end, std::size_t length, HeldFixedPoint& held)
{
    return HoldFixedPointSse2(end, length, held);
}

#else

inline bool HoldFixedPoint(const char* end, std::size_t length, HeldFixedPoint& held)
{
    return HoldFixedPointPortable(end, length, held);
}

#endif

// The value of a text that HoldFixedPoint kept: ReadFixedPoint's of the same bytes.
Real HeldValue(const HeldFixedPoint& held);

// ParseNumber of text, through ReadFixedPoint where the text's 16 bytes are readable: those
// of a text of 16 characters or more, or those in front of it up to roomBefore bytes.
// readGenerally becomes true where ParseNumber reads it; it is left as it was otherwise.
Real ParseNumberWithRoom(std::string_view text, std::size_t roomBefore, bool& readGenerally);
