// JSON text for the page's data, safe to stand inside a script element whatever the input
// names hold.
#pragma once

#include "base/real.h"

#include <string>
#include <string_view>

// Appends text as a JSON string in quotes. "<", ">", "&", the quotes, the backslash, control
// characters and the line and paragraph separators are written as \u escapes, so that no
// text can end the script element or start a comment in it; bytes that are not UTF-8 become
// U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// Appends the shortest text that reads back as the same value.
void AppendJsonNumber(std::string& out, Real value);

// Appends "[x,y,z]".
void AppendJsonPoint(std::string& out, const Vec3& point);
