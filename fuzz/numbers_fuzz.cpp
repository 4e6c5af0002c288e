// Fuzz target for the number rules. Whatever the text, TextToReal and TextToWhole agree with
// simple reference readers, a Real read prints in the fixed-point form, and printing a value
// and reading the text back gives the same text again wherever the reading rule can take it.
#include "fuzz_support.h"
#include "text/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view DropLeadingZeros(std::string_view digits)
{
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

// True when the decimal digits (no leading zeros) stand for 2^127 or more.
bool AtLeastTwoTo127(std::string_view digits)
{
    constexpr std::string_view limit = "170141183460469231731687303715884105728";
    return digits.size() != limit.size() ? digits.size() > limit.size() : digits >= limit;
}

struct Reference {
    bool Applies = false; // false: a form the reference does not know ($ in the exponent)
    bool Failed = true;
    double Value = 0;
};

// The whole-number rule: blanks, a sign, decimal digits or "$" and hexadecimal digits.
Reference ReferenceWhole(std::string_view text)
{
    Reference result{true, true, 0};
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    bool hexadecimal = at < text.size() && text[at] == '$';
    at += hexadecimal;
    std::string_view digits = text.substr(at);
    if (digits.empty())
        return result;
    for (char c : digits)
        if (!(IsDigit(c) || (hexadecimal && std::strchr("abcdefABCDEF", c) && c != 0)))
            return result;
    std::string_view significant = DropLeadingZeros(digits);
    if (hexadecimal) {
        if (significant.size() > 8)
            return result;
        std::uint32_t pattern = significant.empty()
                                    ? 0
                                    : static_cast<std::uint32_t>(std::stoul(
                                          std::string(significant), nullptr, 16));
        if (negative)
            pattern = 0u - pattern;
        result.Value = static_cast<std::int32_t>(pattern);
        result.Failed = false;
        return result;
    }
    if (significant.size() > 10)
        return result;
    long long magnitude = significant.empty() ? 0 : std::stoll(std::string(significant));
    long long value = negative ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL)
        return result;
    result.Value = static_cast<double>(value);
    result.Failed = false;
    return result;
}

// The Real rule for texts whose exponent, if any, is decimal.
Reference ReferenceReal(std::string_view text)
{
    Reference result{true, true, 0};
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at == text.size())
        return result;
    bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    std::string mantissa;
    std::size_t before = at;
    while (at < text.size() && IsDigit(text[at]))
        mantissa += text[at++];
    bool point = at < text.size() && text[at] == '.';
    int fractionDigits = 0;
    if (point) {
        ++at;
        while (at < text.size() && IsDigit(text[at])) {
            mantissa += text[at++];
            ++fractionDigits;
        }
    }
    if (at == before)
        return result; // neither a digit nor a point
    long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::string_view rest = text.substr(at + 1);
        if (rest.find('$') != std::string_view::npos)
            return Reference{};
        if (rest.empty() || rest[0] == ' ')
            return result;
        Reference power = ReferenceWhole(rest);
        if (power.Failed || power.Value < -63 || power.Value > 63)
            return result;
        exponent = static_cast<long>(power.Value);
        at = text.size();
    }
    if (at != text.size())
        return result;
    std::string_view digits = DropLeadingZeros(mantissa);
    long scale = exponent - fractionDigits;
    if (AtLeastTwoTo127(digits) || scale < -74 || scale > 38)
        return result;
    double value = 0;
    if (!digits.empty())
        value = std::strtod((std::string(digits) + "e" + std::to_string(scale)).c_str(), nullptr);
    if (value >= 0x1p127)
        return result;
    if (value < 0x1p-128)
        value = 0;
    result.Failed = false;
    result.Value = negative && value != 0 ? -value : value;
    return result;
}

// The printed form: an optional minus, the whole digits without leading zeros, and for
// decimals > 0 a point and exactly that many digits.
bool FixedPointForm(const std::string& text, int decimals)
{
    std::size_t at = text.size() > 0 && text[0] == '-';
    std::size_t point = text.find('.');
    std::size_t wholeEnd = decimals > 0 ? point : text.size();
    if (wholeEnd == std::string::npos || wholeEnd <= at)
        return false;
    for (std::size_t i = at; i < wholeEnd; ++i)
        if (!IsDigit(text[i]))
            return false;
    if (text[at] == '0' && wholeEnd - at > 1)
        return false;
    if (decimals == 0)
        return true;
    if (text.size() - point - 1 != static_cast<std::size_t>(decimals))
        return false;
    for (std::size_t i = point + 1; i < text.size(); ++i)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

// The expected print of value, from printf: rounding half away from zero at the requested
// decimals, or at the 11th significant digit where the decimals would need more.
std::string ReferencePrint(double value, int decimals)
{
    double magnitude = std::fabs(value);
    // printf rounds exact ties to even; the next double away from zero is never a tie and
    // rounds like the tie does under half away from zero.
    char exact[1500];
    std::snprintf(exact, sizeof exact, "%.1100f", magnitude);
    std::string_view expansion = exact;
    std::size_t point = expansion.find('.');
    int wholeDigits = expansion.substr(0, point) == "0" ? 0 : static_cast<int>(point);
    int kept = wholeDigits + decimals > 11 && wholeDigits > 0 ? 11 - wholeDigits : decimals;
    std::size_t tiePlace = point + 1 + static_cast<std::size_t>(kept < 0 ? 0 : kept);
    bool tie = false;
    if (kept >= 0) {
        tie = expansion[tiePlace] == '5' &&
              expansion.find_first_not_of('0', tiePlace + 1) == std::string_view::npos;
    } else {
        std::size_t place = point - static_cast<std::size_t>(-kept);
        std::string rest = std::string(expansion.substr(place + 1, point - place - 1)) +
                           std::string(expansion.substr(point + 1));
        tie = expansion[place] == '5' && rest.find_first_not_of('0') == std::string::npos;
    }
    double printed = tie ? std::nextafter(magnitude, INFINITY) : magnitude;

    std::string text;
    char buffer[1500];
    if (kept == decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, printed);
        text = buffer;
    } else {
        // Eleven significant digits and their decimal exponent, then written out in full.
        std::snprintf(buffer, sizeof buffer, "%.10e", printed);
        std::string_view form = buffer;
        std::string digits = std::string(form.substr(0, 1)) + std::string(form.substr(2, 10));
        int exponent = std::atoi(buffer + form.find('e') + 1);
        if (exponent >= 10) {
            text = digits + std::string(static_cast<std::size_t>(exponent - 10), '0');
            if (decimals > 0)
                text += "." + std::string(static_cast<std::size_t>(decimals), '0');
        } else {
            std::size_t whole = static_cast<std::size_t>(exponent + 1);
            std::string fraction = digits.substr(whole);
            fraction.resize(static_cast<std::size_t>(decimals), '0');
            text = digits.substr(0, whole) + "." + fraction;
        }
    }
    return value < 0 ? "-" + text : text;
}

void CheckPrinting(double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= 0x1p127 ||
        (value != 0 && std::fabs(value) < 0x1p-128))
        return;
    std::string printed = RealToText(value, decimals);
    FuzzCheck(FixedPointForm(printed, decimals), "RealToText gave a malformed text", printed);
    std::string expected = ReferencePrint(value, decimals);
    FuzzCheck(printed == expected, "RealToText differs from the reference", printed + " " + expected);

    // Read back where the digits as a whole number stay below 2^127: the same text again,
    // but for the sign of a value whose printed digits are all zeros.
    std::string digits;
    for (char c : printed)
        if (IsDigit(c))
            digits += c;
    if (AtLeastTwoTo127(DropLeadingZeros(digits)))
        return;
    RealReading back = TextToReal(printed);
    FuzzCheck(!back.Failed, "a printed Real does not read back", printed);
    std::string again = RealToText(back.Value, decimals);
    bool allZeros = DropLeadingZeros(digits).empty();
    std::string unsigned_ = allZeros && printed[0] == '-' ? printed.substr(1) : printed;
    FuzzCheck(again == unsigned_, "printing the read-back value changed the text",
              printed + " " + again);
}

void CheckReal(std::string_view text)
{
    RealReading reading = TextToReal(text);
    if (!reading.Failed) {
        double value = reading.Value;
        FuzzCheck(std::isfinite(value) && std::fabs(value) < 0x1p127,
                  "TextToReal gave a value beyond the Real range", text);
        FuzzCheck(value == 0 || std::fabs(value) >= 0x1p-128,
                  "TextToReal gave a value below the smallest Real", text);
        FuzzCheck(!(value == 0 && std::signbit(value)), "TextToReal gave a negative zero", text);
    } else {
        FuzzCheck(reading.Value == 0 && !std::signbit(reading.Value),
                  "a failed TextToReal has a value", text);
    }
    Reference reference = ReferenceReal(text);
    if (reference.Applies) {
        FuzzCheck(reading.Failed == reference.Failed,
                  reading.Failed ? "TextToReal refused a number" : "TextToReal took a non-number",
                  text);
        FuzzCheck(reading.Failed || reading.Value == reference.Value,
                  "TextToReal read another value than the reference", text);
    }
    if (!reading.Failed)
        for (int decimals : {0, 2, 5, 8, 11})
            CheckPrinting(reading.Value, decimals);
}

void CheckWhole(std::string_view text)
{
    WholeReading reading = TextToWhole(text);
    Reference reference = ReferenceWhole(text);
    FuzzCheck(reading.Failed == reference.Failed,
              reading.Failed ? "TextToWhole refused a number" : "TextToWhole took a non-number",
              text);
    FuzzCheck(reading.Value == (reading.Failed ? 0 : reference.Value),
              "TextToWhole read another value than the reference", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckReal(text);
    CheckWhole(text);
    // The first bytes as a double, and as a whole number over a power of two, which gives
    // the exact ties of the rounding rule.
    if (size >= 9) {
        double value;
        std::memcpy(&value, data, sizeof value);
        int decimals = data[8] % 12;
        CheckPrinting(value, decimals);
        std::int64_t whole;
        std::memcpy(&whole, data, sizeof whole);
        CheckPrinting(std::ldexp(static_cast<double>(whole >> 11), -(data[8] / 12 % 64)),
                      decimals);
    }
    return 0;
}
