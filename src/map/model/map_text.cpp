// Number and text forms for the map.
#include "map/model/map_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A rounded zero keeps no sign: "-0" and "-0.0" become "0".
void AppendWithoutNegativeZero(std::string& out, std::string_view text)
{
    bool negativeZero =
        text.size() > 1 && text.front() == '-' && text.find_first_not_of("0.", 1) == text.npos;
    if (negativeZero)
        out += '0';
    else
        out += text;
}

// A magnitude of at most four decimals, as area files and demos mostly hold, in its fixed
// form, or an empty text where the general way is needed. Below 2^50 after the scaling, the
// values that read back as the magnitude hold at most one number of these decimals, the
// nearest to the scaled magnitude, and it reads back when it divides back to the magnitude
// (the division is rounded as the reading is); the fewest decimals give the fewest digits.
// Where the scientific form would be shorter, the general way writes it.
std::string ShortFixedNumber(double magnitude)
{
    double scale = 1;
    for (int decimals = 0; decimals <= 4; ++decimals, scale *= 10) {
        double scaled = magnitude * scale;
        if (!(scaled < 0x1p50))
            return {};
        double whole = std::floor(scaled + 0.5);
        if (whole / scale != magnitude)
            continue;
        std::string digits = std::to_string(static_cast<std::uint64_t>(whole));
        auto places = static_cast<std::size_t>(decimals);
        if (digits.size() <= places)
            digits.insert(0, places + 1 - digits.size(), '0');
        std::size_t significant = digits.find_last_not_of('0') + 1 - digits.find_first_not_of('0');
        std::size_t scientificSize = significant + (significant > 1 ? 1 : 0) + 4;
        std::size_t fixedSize = digits.size() + (places > 0 ? 1 : 0);
        if (fixedSize > scientificSize)
            return {};
        if (places > 0)
            digits.insert(digits.size() - places, ".");
        return digits;
    }
    return {};
}

} // namespace

std::string ShortNumberByPrintf(Real value)
{
    char buffer[400];
    if (!std::isfinite(value) || value == 0) {
        int length = std::snprintf(buffer, sizeof buffer, "%g", value);
        return std::string(buffer, static_cast<std::size_t>(length));
    }
    std::string sign = std::signbit(value) ? "-" : "";
    double magnitude = std::fabs(value);
    std::string fixedNumber = ShortFixedNumber(magnitude);
    if (!fixedNumber.empty())
        return sign + fixedNumber;
    // The fewest significant digits that read back as the value, correctly rounded.
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
        if (std::strtod(buffer, nullptr) == magnitude)
            break;
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
    std::string text = buffer;
    std::size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            mantissa += text[i];
    // The scientific form as to_chars writes it: at least two exponent digits.
    std::string scientific = mantissa.substr(0, 1);
    if (mantissa.size() > 1)
        scientific += "." + mantissa.substr(1);
    int shown = std::abs(exponent);
    scientific += exponent < 0 ? "e-" : "e+";
    scientific += (shown < 10 ? "0" : "") + std::to_string(shown);
    // The fixed form; a whole number is written exactly, the closest text of its length.
    std::string fixed;
    if (exponent >= digits - 1) {
        int length = std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        fixed.assign(buffer, static_cast<std::size_t>(length));
    } else if (exponent >= 0) {
        auto whole = static_cast<std::size_t>(exponent) + 1;
        fixed = mantissa.substr(0, whole) + "." + mantissa.substr(whole);
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::size_t Utf8Length(std::string_view text)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    // Overlong forms, surrogates and values beyond U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
        return 0;
    return length;
}

void AppendShortNumber(std::string& out, Real value)
{
#ifdef LENSMITH_NO_FLOAT_CHARCONV
    AppendWithoutNegativeZero(out, ShortNumberByPrintf(value));
#else
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    AppendWithoutNegativeZero(out, std::string_view(buffer, result.ptr - buffer));
#endif
}

std::string ShortNumber(Real value)
{
    std::string text;
    AppendShortNumber(text, value);
    return text;
}

void AppendWhole(std::string& out, std::uint64_t value)
{
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string RoundedNumber(Real value, int decimals)
{
    char buffer[400];
#ifdef LENSMITH_NO_FLOAT_CHARCONV
    // printf's fixed form is correctly rounded, as to_chars's is.
    int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string_view text(buffer, static_cast<std::size_t>(length));
#else
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string_view text(buffer, result.ptr - buffer);
#endif
    if (text.find('.') != text.npos) {
        text = text.substr(0, text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.remove_suffix(1);
    }
    std::string out;
    AppendWithoutNegativeZero(out, text);
    return out;
}

void AppendPointText(std::string& out, const Vec3& point)
{
    out += '(';
    AppendShortNumber(out, point.x);
    out += ", ";
    AppendShortNumber(out, point.y);
    out += ", ";
    AppendShortNumber(out, point.z);
    out += ')';
}

std::string PointText(const Vec3& point)
{
    std::string text;
    AppendPointText(text, point);
    return text;
}

std::string LineList(const std::vector<std::uint32_t>& lines)
{
    std::string text;
    for (std::uint32_t line : lines) {
        if (!text.empty())
            text += ", ";
        text += std::to_string(line);
    }
    return text;
}

void AppendXmlText(std::string& out, std::string_view text)
{
    while (!text.empty()) {
        unsigned char c = static_cast<unsigned char>(text[0]);
        if (c >= 0x80) {
            std::size_t length = Utf8Length(text);
            if (length == 0) {
                out += '?';
                length = 1;
            } else {
                out.append(text.substr(0, length));
            }
            text.remove_prefix(length);
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\n':
        case '\t': out += static_cast<char>(c); break;
        default: out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c); break;
        }
        text.remove_prefix(1);
    }
}
