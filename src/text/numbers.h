// The number rules: reading Reals and whole numbers from text, printing them back.
#pragma once

#include "base/real.h"

#include <cstdint>
#include <string>
#include <string_view>

struct RealReading {
    Real Value = 0;
    bool Failed = false;
};

struct WholeReading {
    std::int32_t Value = 0;
    bool Failed = false;
};

RealReading TextToReal(std::string_view text);

// TextToWhole for every text but the common form, which TextToWhole reads inline.
WholeReading TextToWholeGenerally(std::string_view text);

inline WholeReading TextToWhole(std::string_view text)
{
    // One to nine decimal digits and nothing else, always in range: an entity's number.
    if (!text.empty() && text.size() <= 9) {
        std::int32_t value = 0;
        std::size_t digit = 0;
        for (; digit < text.size() && text[digit] >= '0' && text[digit] <= '9'; ++digit)
            value = value * 10 + (text[digit] - '0');
        if (digit == text.size())
            return WholeReading{value, false};
    }
    return TextToWholeGenerally(text);
}

// TextToReal, ending the run with "Number expected - " and the text when the reading fails.
Real ParseNumber(std::string_view text);

// A whole number as a 16-bit field stores it: the low 16 bits, unsigned.
inline std::uint16_t StoreWhole16(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

// Fixed-point with the given decimals (0 to 11), rounded half away from zero on the exact
// value, and to 11 significant digits where the decimals would need more.
std::string RealToText(Real value, int decimals);

// The most characters RealToText gives: a sign, 309 whole digits, a point and 11 decimals.
inline constexpr std::size_t RealTextRoom = 322;

// RealToText's characters written to out, which has room for RealTextRoom; answers how many.
// Allocates nothing for the common values (magnitudes below 2^52, within 11 digits).
std::size_t RealToChars(Real value, int decimals, char* out);

// The same by the exact decimal expansion alone, without the fast path that RealToText takes
// for the common values; the tests compare the two.
std::string RealToTextExactly(Real value, int decimals);

std::string WholeToText(std::uint32_t value);
