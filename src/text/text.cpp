// The text operations: search, clamped copy and joining within the 255-character limit.
#include "text/text.h"

std::size_t FindText(std::string_view needle, std::string_view haystack)
{
    if (needle.empty())
        return 0;
    std::size_t at = haystack.find(needle);
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view SubText(std::string_view text, long index, long count)
{
    if (index < 1)
        index = 1;
    if (count < 0)
        count = 0;
    std::size_t start = static_cast<std::size_t>(index - 1);
    if (start >= text.size())
        return {};
    return text.substr(start, static_cast<std::size_t>(count));
}

std::string_view CutText(std::string_view text)
{
    return text.substr(0, MaxTextLength);
}

std::string JoinText(std::string_view first, std::string_view second)
{
    std::string joined(CutText(first));
    joined.append(second.substr(0, MaxTextLength - joined.size()));
    return joined;
}
