// Number and text forms for the map.
#include "map/model/map_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
// form written at text, answering its length, or 0 where the general way is needed. Below
// 2^50 after the scaling, the values that read back as the magnitude hold at most one number
// of these decimals, the nearest to the scaled magnitude, and it reads back when it divides
// back to the magnitude (the division is rounded as the reading is); the fewest decimals give
// the fewest digits. Where the scientific form would be shorter, the general way writes it.
// Written into a buffer of at least 24 bytes, with no text made on the way: this is the path
// of nearly every number a page's data holds where to_chars is missing.
std::size_t ShortFixedNumber(double magnitude, char* text)
{
    double scale = 1;
    for (int decimals = 0; decimals <= 4; ++decimals, scale *= 10) {
        double scaled = magnitude * scale;
        if (!(scaled < 0x1p50))
            return 0;
        double whole = std::floor(scaled + 0.5);
        if (whole / scale != magnitude)
            continue;
        // The digits, at least one more than the decimals, from the right.
        auto places = static_cast<std::size_t>(decimals);
        char digits[24];
        std::size_t count = 0;
        auto rest = static_cast<std::uint64_t>(whole);
        for (; rest != 0 || count <= places; rest /= 10)
            digits[sizeof digits - 1 - count++] = static_cast<char>('0' + rest % 10);
        const char* first = digits + sizeof digits - count;
        std::size_t leadingZeros = 0;
        while (first[leadingZeros] == '0')
            ++leadingZeros;
        std::size_t trailingZeros = 0;
        while (first[count - 1 - trailingZeros] == '0')
            ++trailingZeros;
        std::size_t significant = count - leadingZeros - trailingZeros;
        std::size_t scientificSize = significant + (significant > 1 ? 1 : 0) + 4;
        std::size_t fixedSize = count + (places > 0 ? 1 : 0);
        if (fixedSize > scientificSize)
            return 0;
        std::memcpy(text, first, count - places);
        if (places > 0) {
            text[count - places] = '.';
            std::memcpy(text + count - places + 1, first + count - places, places);
        }
        return fixedSize;
    }
    return 0;
}

// The value with its sign in the fixed form of ShortFixedNumber, or 0.
std::size_t ShortFixedText(Real value, char* text)
{
    if (!std::isfinite(value) || value == 0)
        return 0;
    bool negative = std::signbit(value);
    if (negative)
        *text = '-';
    std::size_t length = ShortFixedNumber(std::fabs(value), text + (negative ? 1 : 0));
    return length == 0 ? 0 : length + (negative ? 1 : 0);
}

} // namespace

std::string ShortNumberByPrintf(Real value)
{
    char buffer[400];
    if (std::size_t length = ShortFixedText(value, buffer))
        return std::string(buffer, length);
    if (!std::isfinite(value) || value == 0) {
        int length = std::snprintf(buffer, sizeof buffer, "%g", value);
        return std::string(buffer, static_cast<std::size_t>(length));
    }
    std::string sign = std::signbit(value) ? "-" : "";
    double magnitude = std::fabs(value);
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
    char buffer[32];
    if (std::size_t length = ShortFixedText(value, buffer))
        out.append(buffer, length);
    else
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

namespace {

bool IsPlainXml(unsigned char c)
{
    return (c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'') ||
           c == '\n' || c == '\t';
}

} // namespace

void AppendXmlText(std::string& out, std::string_view text)
{
    while (!text.empty()) {
        // A run of plain ASCII goes in at once.
        std::size_t plain = 0;
        while (plain < text.size() && IsPlainXml(static_cast<unsigned char>(text[plain])))
            ++plain;
        if (plain > 0) {
            out.append(text.substr(0, plain));
            text.remove_prefix(plain);
            continue;
        }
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
