// Printing numbers: Reals in fixed point, rounded half away from zero on the exact decimal
// value of the double, and whole numbers as plain decimals.
#include "text/numbers.h"

#include <charconv>
#include <cmath>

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

std::string RealToText(Real value, int decimals)
{
    // The exact decimal expansion: at most 309 whole digits, a point and 1074 decimals.
    char exact[1400];
    double magnitude = std::fabs(value);
    auto written = std::to_chars(exact, exact + sizeof exact, magnitude,
                                 std::chars_format::fixed, ExactDecimals(magnitude));
    std::string_view expansion(exact, static_cast<std::size_t>(written.ptr - exact));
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

std::string WholeToText(std::uint32_t value)
{
    return std::to_string(value);
}
