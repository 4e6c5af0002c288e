// Reading numbers from text: the Real rule with its range and scale limits, and the
// whole-number rule with its "$" hexadecimal form.
#include "text/numbers.h"

#include "app/failure.h"
#include "text/text.h"

#include <charconv>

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

WholeReading TextToWhole(std::string_view text)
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

RealReading TextToReal(std::string_view text)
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
    double value = 0;
    std::from_chars(number, written.ptr, value);
    if (value >= RealRangeLimit)
        return failed;
    if (value < RealSmallest)
        value = 0;
    return RealReading{negative && value != 0 ? -value : value, false};
}

Real ParseNumber(std::string_view text)
{
    RealReading reading = TextToReal(text);
    if (reading.Failed)
        FailWith(JoinText("Number expected - ", text));
    return reading.Value;
}
