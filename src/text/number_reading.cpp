// Reading numbers from text: the Real rule with its range and scale limits, and the
// whole-number rule with its "$" hexadecimal form.
#include "text/numbers.h"

#include "base/failure.h"
#include "text/bits.h"
#include "text/digit_words.h"
#include "text/text.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::size_t SkipBlanks(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    return at;
}

// 2^127, the first whole number beyond the Real range.
constexpr std::string_view RangeLimitDigits = "170141183460469231731687303715884105728";

bool BeyondRealRange(std::string_view digits)
{
    if (digits.size() != RangeLimitDigits.size())
        return digits.size() > RangeLimitDigits.size();
    return digits >= RangeLimitDigits;
}

WholeReading Fail()
{
    return WholeReading{0, true};
}

} // namespace

WholeReading TextToWholeGenerally(std::string_view text)
{
    std::size_t at = SkipBlanks(text);
    if (at == text.size())
        return Fail();
    bool negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-')
        ++at;
    if (at < text.size() && text[at] == '$') {
        ++at;
        if (at == text.size())
            return Fail();
        std::uint32_t pattern = 0;
        for (; at < text.size(); ++at) {
            int digit = HexValue(text[at]);
            if (digit < 0 || (pattern >> 28) != 0)
                return Fail();
            pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
        }
        if (negative)
            pattern = 0u - pattern;
        return WholeReading{static_cast<std::int32_t>(pattern), false};
    }
    if (at == text.size())
        return Fail();
    std::int64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        if (!IsDigit(text[at]))
            return Fail();
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > 0x80000000LL)
            return Fail();
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > 0x7FFFFFFFLL)
        return Fail();
    return WholeReading{static_cast<std::int32_t>(value), false};
}

namespace {

constexpr std::uint64_t ExactMantissaLimit = std::uint64_t{1} << 53;
constexpr std::size_t GatheredDigits = 19; // always fit in 64 bits

// Eight characters as a word, the first in the lowest byte.
std::uint64_t LoadEight(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

constexpr std::uint64_t PowersOfTenWhole[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                              100000000};

// Up to eight characters from at on as digit bytes (0 to 9 where the text has a digit),
// zeros past the end of the text; the text has at least eight characters.
std::uint64_t DigitBytes(const char* text, std::size_t at, std::size_t size)
{
    std::size_t available = size - at;
    std::uint64_t word = available >= 8 ? LoadEight(text + at)
                                        : LoadEight(text + size - 8) >> (8 * (8 - available));
    return word - 0x3030303030303030;
}

// How many of the digit bytes are digits: a byte of any other character has a bit in its
// upper half (a borrow or carry only runs on to later bytes); 8 when all are.
std::size_t DigitCount(std::uint64_t digits)
{
    std::uint64_t others = (digits | (digits + 0x0606060606060606)) & 0xF0F0F0F0F0F0F0F0;
    return static_cast<std::size_t>(LowestSetBit(others)) / 8;
}

// The first count digit bytes, count from 0 to 8, as a word of eight digit bytes: zeros in
// front of them.
std::uint64_t LeadingDigits(std::uint64_t digits, std::size_t count)
{
    return count == 0 ? 0 : digits << (64 - 8 * count);
}

// The digits from at on, eight at a time where the text has eight characters, appended to
// gathered, whose value is exact while it holds at most 19 digits; answers where they end.
// Inline in the one function that calls it, which keeps gathered in a register.
[[gnu::always_inline]] inline std::size_t GatherDigits(const char* text, std::size_t at,
                                                      std::size_t size, std::uint64_t& gathered)
{
    if constexpr (std::endian::native == std::endian::little) {
        while (at < size && size >= 8) {
            std::uint64_t digits = DigitBytes(text, at, size);
            std::size_t count = DigitCount(digits);
            gathered = gathered * PowersOfTenWhole[count] +
                       EightDigitsValue(LeadingDigits(digits, count));
            at += count;
            if (count < 8)
                return at;
        }
    }
    for (; at < size && IsDigit(text[at]); ++at)
        gathered = gathered * 10 + static_cast<unsigned>(text[at] - '0');
    return at;
}

// The shortest way for the commonest numbers: an optional sign, one to seven digits, a point
// and up to eight digits, in a text of at least eight characters. One word holds the digits
// before the point, one the digits after it. False for every other text.
bool ReadShortReal(std::string_view text, Real& value)
{
    if constexpr (std::endian::native != std::endian::little)
        return false;
    const char* const p = text.data();
    const std::size_t size = text.size();
    if (size < 8 || size > 17)
        return false;
    bool negative = p[0] == '-';
    std::size_t at = p[0] == '+' || p[0] == '-' ? 1 : 0;
    std::uint64_t whole = DigitBytes(p, at, size);
    std::size_t wholeCount = DigitCount(whole);
    if (wholeCount == 0 || wholeCount == 8 || at + wholeCount == size || p[at + wholeCount] != '.')
        return false;
    at += wholeCount + 1;
    std::size_t fractionDigits = size - at;
    if (fractionDigits > 8)
        return false;
    std::uint64_t fraction = fractionDigits > 0 ? DigitBytes(p, at, size) : 0;
    if (fractionDigits > 0 && DigitCount(fraction) < fractionDigits)
        return false;
    std::uint32_t wholeValue, fractionValue;
    TwoEightDigitsValues(LeadingDigits(whole, wholeCount), LeadingDigits(fraction, fractionDigits),
                         wholeValue, fractionValue);
    std::uint64_t gathered = wholeValue * PowersOfTenWhole[fractionDigits] + fractionValue;
    // At most 15 digits, exact in a double.
    double magnitude = static_cast<double>(gathered) / ExactPowersOfTen[fractionDigits];
    value = negative && gathered != 0 ? -magnitude : magnitude;
    return true;
}

// The common form, in one pass: an optional sign, digits with at most one point among them
// and nothing else, at most 19 significant digits and at most 22 decimals. The digits as a
// whole number, exact in a double up to 2^53, divided by an exact power of ten: one correctly
// rounded division, never beyond the Real range nor below its smallest magnitude. False for
// every other text, which the general reading then decides. Out of line, so that TextToReal
// keeps the short way free of the registers this one needs.
[[gnu::noinline]] bool ReadCommonReal(std::string_view text, Real& value)
{
    const char* const p = text.data();
    const std::size_t size = text.size();
    if (size == 0)
        return false;
    bool negative = p[0] == '-';
    std::size_t at = p[0] == '+' || p[0] == '-' ? 1 : 0;
    const std::size_t mantissaStart = at;
    std::uint64_t gathered = 0;
    while (at < size && p[at] == '0')
        ++at;
    std::size_t firstSignificant = at;
    at = GatherDigits(p, at, size, gathered);
    std::size_t significant = at - firstSignificant;
    std::size_t fractionDigits = 0;
    if (at < size && p[at] == '.') {
        std::size_t fractionStart = ++at;
        if (significant == 0)
            while (at < size && p[at] == '0')
                ++at;
        firstSignificant = at;
        at = GatherDigits(p, at, size, gathered);
        significant += at - firstSignificant;
        fractionDigits = at - fractionStart;
    } else if (at == mantissaStart) {
        return false;
    }
    if (at != size || significant > GatheredDigits || gathered > ExactMantissaLimit ||
        fractionDigits > LargestExactPower)
        return false;
    double magnitude = static_cast<double>(gathered) / ExactPowersOfTen[fractionDigits];
    value = negative && gathered != 0 ? -magnitude : magnitude;
    return true;
}

// The Real reading rule in full: the digits gathered as text, then converted by the standard
// library, correctly rounded. For whatever the common form leaves.
[[gnu::noinline]] RealReading ReadRealGenerally(std::string_view text)
{
    const RealReading failed{0, true};
    std::size_t at = SkipBlanks(text);
    if (at == text.size())
        return failed;
    bool negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-')
        ++at;

    // The mantissa's digits, point dropped, gathered without their leading zeros.
    // More digits than fit here are far beyond the Real range.
    char digits[RangeLimitDigits.size() + 1];
    std::size_t digitCount = 0;
    bool tooManyDigits = false;
    bool sawMantissa = false;
    int fractionDigits = 0;
    auto gather = [&](char c) {
        if (digitCount == 0 && c == '0')
            return;
        if (digitCount < sizeof digits)
            digits[digitCount++] = c;
        else
            tooManyDigits = true;
    };
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        gather(text[at]);
        sawMantissa = true;
    }
    if (at < text.size() && text[at] == '.') {
        sawMantissa = true;
        for (++at; at < text.size() && IsDigit(text[at]); ++at) {
            gather(text[at]);
            ++fractionDigits;
        }
    }
    if (!sawMantissa)
        return failed;

    int exponent = 0;
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        std::string_view rest = text.substr(at + 1);
        if (rest.empty() || rest[0] == ' ')
            return failed;
        WholeReading power = TextToWhole(rest);
        if (power.Failed || power.Value < -63 || power.Value > 63)
            return failed;
        exponent = power.Value;
        at = text.size();
    }
    if (at != text.size())
        return failed;

    std::string_view mantissa(digits, digitCount);
    int scale = exponent - fractionDigits;
    if (tooManyDigits || BeyondRealRange(mantissa) || scale < -74 || scale > 38)
        return failed;
    if (mantissa.empty())
        return RealReading{0, false};

    // The digits and the scale as one decimal number, rounded correctly to a double.
    char number[64];
    std::size_t length = mantissa.copy(number, mantissa.size());
    number[length++] = 'e';
    auto written = std::to_chars(number + length, number + sizeof number, scale);
#ifdef LENSMITH_NO_FLOAT_CHARCONV
    // A standard library without the floating-point from_chars reads through the C library's
    // strtod, which rounds correctly as well; the text has no decimal point that a locale
    // could change.
    *written.ptr = '\0';
    double value = std::strtod(number, nullptr);
#else
    double value = 0;
    std::from_chars(number, written.ptr, value);
#endif
    if (value >= RealRangeLimit)
        return failed;
    if (value < RealSmallest)
        value = 0;
    return RealReading{negative && value != 0 ? -value : value, false};
}

} // namespace

RealReading TextToReal(std::string_view text)
{
    Real value;
    if (ReadShortReal(text, value) || ReadCommonReal(text, value))
        return RealReading{value, false};
    return ReadRealGenerally(text);
}

Real ParseNumber(std::string_view text)
{
    RealReading reading = TextToReal(text);
    if (reading.Failed)
        FailWith(JoinText("Number expected - ", text));
    return reading.Value;
}
