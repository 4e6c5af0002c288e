// The fixed-point form of a number read in one go, portable and with SSE2. Both give the
// value the Real reading rule gives: at most 15 digits make a whole number below 10^15, exact
// in a double, and the decimals are at most 15, so one division by an exact power of ten
// rounds the value correctly; no such value is beyond the Real range or below its smallest
// magnitude. A minus sign negates the whole number before the division, so that a zero is
// never negative and no branch hangs on the sign.
#include "text/fixed_point.h"

#include "text/digit_words.h"
#include "text/numbers.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t LongestFixedPoint = 16;

// -1 for a negative number, 0 otherwise: the whole number's sign as a mask.
std::int32_t SignMask(char first)
{
    return -static_cast<std::int32_t>(first == '-');
}

std::int64_t ApplySign(std::int64_t whole, std::int32_t sign)
{
    return (whole ^ sign) - sign;
}

} // namespace

bool ReadFixedPointPortable(const char* end, std::size_t length, Real& value)
{
    if (length == 0 || length > LongestFixedPoint)
        return false;
    const char* text = end - length;
    std::int32_t sign = SignMask(text[0]);
    std::int64_t whole = 0;
    std::size_t points = 0, decimals = 0;
    for (std::size_t at = sign != 0 ? 1 : 0; at < length; ++at) {
        char c = text[at];
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            whole = whole * 10 + (c - '0');
            decimals += points;
        } else {
            return false;
        }
    }
    if (points != 1)
        return false;
    value = static_cast<double>(ApplySign(whole, sign)) / ExactPowersOfTen[decimals];
    return true;
}

#ifdef LENSMITH_SSE2_FIXED_POINT

namespace {

// Sixteen zero bytes, then sixteen of all ones: the 16 bytes from OnesBehind + k on have ones
// in their last k bytes.
alignas(16) constexpr unsigned char OnesBehind[32] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};

__m128i LastBytes(std::size_t count)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(OnesBehind + count));
}

} // namespace

bool ReadFixedPointSse2(const char* end, std::size_t length, Real& value)
{
    if (length == 0 || length > LongestFixedPoint)
        return false;
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
    FixedPointShape shape;
    if (!HasFixedPointForm(bytes, length, end[-static_cast<std::ptrdiff_t>(length)], shape))
        return false;
    auto point = static_cast<unsigned>(std::countr_zero(shape.PointBits));
    // The digits alone, the rest zero; then those in front of the point moved up by one byte
    // into its place, so that the 16 bytes hold one run of digits behind leading zeros.
    __m128i kept = _mm_and_si128(_mm_and_si128(shape.Digits, shape.IsDigit), LastBytes(length));
    __m128i decimalBytes = LastBytes(15 - point);
    __m128i joined = _mm_or_si128(_mm_and_si128(decimalBytes, kept),
                                  _mm_andnot_si128(decimalBytes, _mm_slli_si128(kept, 1)));
    std::uint32_t high = 0, low = 0;
    TwoEightDigitsValuesSse2(joined, high, low);
    std::int64_t whole = std::int64_t{high} * 100000000 + low;
    value = static_cast<double>(ApplySign(whole, shape.Sign)) / ExactPowersOfTen[15 - point];
    return true;
}

bool ReadFixedPoint(const char* end, std::size_t length, Real& value)
{
    return ReadFixedPointSse2(end, length, value);
}

#else

bool ReadFixedPoint(const char* end, std::size_t length, Real& value)
{
    return ReadFixedPointPortable(end, length, value);
}

#endif

bool HoldFixedPointPortable(const char* end, std::size_t length, HeldFixedPoint& held)
{
    Real value;
    if (!ReadFixedPointPortable(end, length, value))
        return false;
    std::memcpy(held.Bytes, end - 16, 16);
    held.Length = static_cast<std::uint8_t>(length);
    return true;
}

// The kept bytes are those the check passed, so the reading takes the same form and gives
// the value the text had where it stood.
Real HeldValue(const HeldFixedPoint& held)
{
    Real value = 0;
    ReadFixedPoint(held.Bytes + 16, held.Length, value);
    return value;
}

Real ParseNumberWithRoom(std::string_view text, std::size_t roomBefore, bool& readGenerally)
{
    Real value;
    if (text.size() + roomBefore >= 16 &&
        ReadFixedPoint(text.data() + text.size(), text.size(), value))
        return value;
    readGenerally = true;
    return ParseNumber(text);
}
