// The one length limit every text of the program keeps, messages included.
#pragma once

#include <cstddef>

inline constexpr std::size_t MaxTextLength = 255;
