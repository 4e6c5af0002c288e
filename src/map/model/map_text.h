// The texts the map shows: numbers in their shortest exact form, points, lists of line
// numbers, and text made safe for XML.
#pragma once

#include "base/real.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The shortest text that reads back as the same value: 256, 12.5, -0.1.
std::string ShortNumber(Real value);
void AppendShortNumber(std::string& out, Real value);

// A whole number in decimal: 1234.
void AppendWhole(std::string& out, std::uint64_t value);

// The same through the C library's printf and strtod, for a standard library without the
// floating-point to_chars; the tests hold it equal to ShortNumber where both are built.
std::string ShortNumberByPrintf(Real value);

// The value rounded to the given decimals, trailing zeros dropped: 12.5 with 2 is "12.5".
std::string RoundedNumber(Real value, int decimals);

// "(100, 200, 64)".
std::string PointText(const Vec3& point);
void AppendPointText(std::string& out, const Vec3& point);

// "5, 6, 9".
std::string LineList(const std::vector<std::uint32_t>& lines);

// The length of the UTF-8 sequence at the front of text, or 0 when it is not one (a stray
// byte, an overlong form, a surrogate or a value beyond U+10FFFF).
std::size_t Utf8Length(std::string_view text);

// Appends text to out with the five XML special characters escaped; control characters and
// bytes that are not UTF-8 become "?" so that any name can be shown.
void AppendXmlText(std::string& out, std::string_view text);
