// The texts every run of lensmith begins with, as the tests expect them.
#pragma once

#include "lensmith_version.h"

#include <string>

// The console bytes of the banner, with CR LF line ends.
inline std::string BannerLines()
{
    return std::string("Lensmith v. ") + LensmithVersion + " for ReMaic\r\n" +
           "by the Lensmith authors\r\n\r\n";
}

// The three lines every CAM file begins with.
inline std::string CamHeader()
{
    return std::string("# created by Lensmith - ") + LensmithHomePage + "\r\n0 view e1\r\n0 eyes\r\n";
}

// What a test reads for a file that does not exist: a marker no CAM file can hold.
inline constexpr const char* MissingFile = "<no such file>";
