// ProgramTexts: what tells lensmith and lensmap apart in the run skeleton they share, their
// names, their usage texts, the place of each file on the command line and how their output
// begins.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

struct ProgramTexts {
    const char* Name;                        // "Lensmith", for the banner
    const char* BannerTail;                  // what follows the version on the banner's line
    std::span<const char* const> UsageLines; // the usage text before the switches' lines
    std::size_t AreaArgument;                // where the area file stands among the three names
    std::size_t OutputArgument;              // and where the output file stands
    const char* OutputKind;                  // "CAM file", for the output that names an input
    std::string_view OutputMarker;           // how every output the program writes begins
    const char* Doing;                       // "Writing CAM file", the progress line's start
};

// The LS file is always the first name.
inline constexpr std::size_t LsArgument = 0;
