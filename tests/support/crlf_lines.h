// Text of lines each ended by CR LF, as the programs' inputs and console lines have them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

inline std::string CrLf(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (std::string_view line : lines)
        text.append(line).append("\r\n");
    return text;
}

inline std::string CrLf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    return text;
}
