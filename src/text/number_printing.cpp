// Printing numbers: Reals in fixed point, rounded half away from zero on the exact decimal
// value of the double, and whole numbers as plain decimals.
#include "text/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr int SignificantDigits = 11;

// How many decimals the exact value of a finite double needs: a double is an odd whole
// number times a power of two, and 2^-k has exactly k decimals.
int ExactDecimals(double magnitude)
{
    int exponent = 0;
    double fraction = std::frexp(magnitude, &exponent);
    auto whole = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int power = exponent - 53;
    while (power < 0 && (whole & 1) == 0) {
        whole >>= 1;
        ++power;
    }
    return power < 0 ? -power : 0;
}

} // namespace

std::string RealToTextExactly(Real value, int decimals)
{
    // The exact decimal expansion: at most 309 whole digits, a point and 1074 decimals.
    char exact[1400];
    double magnitude = std::fabs(value);
#ifdef LENSMITH_NO_FLOAT_CHARCONV
    // A standard library without the floating-point to_chars prints through the C library's
    // printf, whose expansion is exact as well.
    int length = std::snprintf(exact, sizeof exact, "%.*f", ExactDecimals(magnitude), magnitude);
    std::string_view expansion(exact, static_cast<std::size_t>(length));
#else
    auto written = std::to_chars(exact, exact + sizeof exact, magnitude,
                                 std::chars_format::fixed, ExactDecimals(magnitude));
    std::string_view expansion(exact, static_cast<std::size_t>(written.ptr - exact));
#endif
    std::size_t point = expansion.find('.');
    std::string_view whole = expansion.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : expansion.substr(point + 1);

    // Where to round: after the requested decimals, or earlier where that would give more
    // than 11 significant digits.
    int wholeDigits = whole == "0" ? 0 : static_cast<int>(whole.size());
    int kept = decimals;
    if (wholeDigits > 0 && wholeDigits + decimals > SignificantDigits)
        kept = SignificantDigits - wholeDigits;

    // The digits up to the rounding place as one number, and the first digit dropped.
    std::string digits(whole);
    digits += fraction;
    auto keepCount = static_cast<std::size_t>(static_cast<int>(whole.size()) + kept);
    char dropped = keepCount < digits.size() ? digits[keepCount] : '0';
    digits.resize(keepCount, '0');
    if (dropped >= '5') {
        int at = static_cast<int>(digits.size()) - 1;
        while (at >= 0 && digits[at] == '9')
            digits[at--] = '0';
        if (at >= 0)
            ++digits[at];
        else
            digits.insert(digits.begin(), '1');
    }

    // Back to whole part and decimals, with zeros where digits were rounded away.
    std::string wholePart;
    std::string decimalPart;
    if (kept >= 0) {
        wholePart = digits.substr(0, digits.size() - kept);
        decimalPart = digits.substr(digits.size() - kept);
    } else {
        wholePart = digits + std::string(-kept, '0');
    }
    decimalPart.append(decimals - decimalPart.size(), '0');
    std::size_t firstDigit = wholePart.find_first_not_of('0');
    wholePart = firstDigit == std::string::npos ? "0" : wholePart.substr(firstDigit);

    std::string text;
    if (value < 0)
        text += '-';
    text += wholePart;
    if (decimals > 0) {
        text += '.';
        text += decimalPart;
    }
    return text;
}

namespace {

constexpr std::uint64_t PowersOfTen[] = {
    1ull,           10ull,           100ull,           1000ull,           10000ull,
    100000ull,      1000000ull,      10000000ull,      100000000ull,      1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull, 100000000000000ull,
    1000000000000000ull, 10000000000000000ull,
};
constexpr std::uint64_t PowersOfFive[] = {1,      5,       25,       125,       625,      3125,
                                          15625,  78125,   390625,   1953125,   9765625,  48828125};

// The whole digits of a magnitude below 2^53 (below 10^16): none below 1.
int WholeDigits(double magnitude)
{
    if (magnitude < 1)
        return 0;
    auto whole = static_cast<std::uint64_t>(magnitude);
    int digits = 1;
    while (digits < 16 && whole >= PowersOfTen[digits])
        ++digits;
    return digits;
}

// The common values by whole-number arithmetic: a magnitude m * 2^e (m below 2^53) times
// 10^k is m * 5^k * 2^(e + k), which takes 79 bits at most, held in two words; shifting it
// right with half of the last place added rounds half away from zero, exactly. Values too
// large for the significant digits, and those beyond 2^52, go the exact way.
bool FastRealToChars(Real value, int decimals, char* out, std::size_t& length)
{
    double magnitude = std::fabs(value);
    if (!(magnitude < 0x1p52) || decimals < 0 || decimals > SignificantDigits)
        return false;
    int wholeDigits = WholeDigits(magnitude);
    int kept = decimals;
    if (wholeDigits > 0 && wholeDigits + decimals > SignificantDigits)
        kept = SignificantDigits - wholeDigits;
    if (kept < 0)
        return false;

    std::uint64_t rounded = 0;
    if (magnitude != 0) {
        int exponent = 0;
        double fraction = std::frexp(magnitude, &exponent);
        auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
        int shift = 53 - exponent - kept; // the value is mantissa * 5^kept / 2^shift
        if (shift <= 0)
            return false;
        std::uint64_t five = PowersOfFive[kept];
        std::uint64_t high = (mantissa >> 32) * five; // below 2^47
        std::uint64_t low = (mantissa & 0xFFFFFFFF) * five; // below 2^58
        std::uint64_t productLow = low + (high << 32);
        std::uint64_t productHigh = (high >> 32) + (productLow < low ? 1 : 0);
        if (shift >= 80) {
            rounded = 0; // the product is below 2^79, half the last place is 2^79 or more
        } else {
            // Add half of the last place, then shift.
            if (shift - 1 < 64) {
                std::uint64_t half = std::uint64_t{1} << (shift - 1);
                std::uint64_t sum = productLow + half;
                productHigh += sum < productLow ? 1 : 0;
                productLow = sum;
            } else {
                productHigh += std::uint64_t{1} << (shift - 1 - 64);
            }
            rounded = shift < 64 ? (productLow >> shift) | (productHigh << (64 - shift))
                                 : productHigh >> (shift - 64);
        }
    }

    char* at = out;
    if (value < 0)
        *at++ = '-';
    std::uint64_t whole = rounded / PowersOfTen[kept];
    std::uint64_t part = rounded % PowersOfTen[kept];
    at = std::to_chars(at, out + RealTextRoom, whole).ptr;
    if (decimals > 0) {
        *at++ = '.';
        for (int place = kept - 1; place >= 0; --place) {
            *at++ = static_cast<char>('0' + part / PowersOfTen[place]);
            part %= PowersOfTen[place];
        }
        for (int place = kept; place < decimals; ++place)
            *at++ = '0';
    }
    length = static_cast<std::size_t>(at - out);
    return true;
}

} // namespace

std::size_t RealToChars(Real value, int decimals, char* out)
{
    std::size_t length = 0;
    if (FastRealToChars(value, decimals, out, length))
        return length;
    std::string text = RealToTextExactly(value, decimals);
    return text.copy(out, RealTextRoom);
}

std::string RealToText(Real value, int decimals)
{
    char text[RealTextRoom];
    return std::string(text, RealToChars(value, decimals, text));
}

std::string WholeToText(std::uint32_t value)
{
    return std::to_string(value);
}
