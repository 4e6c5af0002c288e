// Decimal digits eight at a time: a word of eight digit bytes (each 0 to 9, the first digit in
// the lowest byte) turned into its value, by multiplications that add neighbouring bytes, or
// two such words at once with SSE2; and the powers of ten that divide the digits' value.
#pragma once

#include <cstdint>

#if defined(__SSE2__) && !defined(LENSMITH_PORTABLE)
#define LENSMITH_SSE2_DIGITS 1
#include <emmintrin.h>
#endif

// The powers of ten that a double holds exactly. A whole number below 2^53 divided by one of
// them is the correctly rounded value of its digits with that many decimals: both operands
// are exact and the division rounds once.
inline constexpr double ExactPowersOfTen[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
inline constexpr int LargestExactPower = 22;

// The value of one word: pairs, then fours, then all eight.
inline std::uint32_t EightDigitsValue(std::uint64_t digits)
{
    digits = digits * 10 + (digits >> 8);
    constexpr std::uint64_t pairs = 0x000000FF000000FF;
    digits = ((digits & pairs) * (100 + (1000000ull << 32)) +
              ((digits >> 16) & pairs) * (1 + (10000ull << 32))) >> 32;
    return static_cast<std::uint32_t>(digits);
}

// The values of two words, one at a time; the tests compare this with the SSE2 version.
inline void TwoEightDigitsValuesPortable(std::uint64_t first, std::uint64_t second,
                                         std::uint32_t& firstValue, std::uint32_t& secondValue)
{
    firstValue = EightDigitsValue(first);
    secondValue = EightDigitsValue(second);
}

#ifdef LENSMITH_SSE2_DIGITS
// The same, both words in one register (the first in the low half): the bytes as 16-bit
// pairs, then fours, then eights.
inline void TwoEightDigitsValuesSse2(__m128i digits, std::uint32_t& firstValue,
                                     std::uint32_t& secondValue)
{
    __m128i leading = _mm_and_si128(digits, _mm_set1_epi16(0x00FF)); // digits 1, 3, 5, 7
    __m128i trailing = _mm_srli_epi16(digits, 8);                     // digits 2, 4, 6, 8
    __m128i pairs = _mm_add_epi16(_mm_mullo_epi16(leading, _mm_set1_epi16(10)), trailing);
    __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(100 | 1 << 16));
    __m128i eights = _mm_add_epi64(_mm_mul_epu32(fours, _mm_set1_epi32(10000)),
                                   _mm_srli_epi64(fours, 32));
    firstValue = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    secondValue = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 8)));
}

inline void TwoEightDigitsValuesSse2(std::uint64_t first, std::uint64_t second,
                                     std::uint32_t& firstValue, std::uint32_t& secondValue)
{
    __m128i digits = _mm_set_epi64x(static_cast<long long>(second), static_cast<long long>(first));
    TwoEightDigitsValuesSse2(digits, firstValue, secondValue);
}
#endif

inline void TwoEightDigitsValues(std::uint64_t first, std::uint64_t second,
                                 std::uint32_t& firstValue, std::uint32_t& secondValue)
{
#ifdef LENSMITH_SSE2_DIGITS
    TwoEightDigitsValuesSse2(first, second, firstValue, secondValue);
#else
    TwoEightDigitsValuesPortable(first, second, firstValue, secondValue);
#endif
}
