// The text operations: cutting and joining within the 255-character limit.
#include "text/text.h"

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
