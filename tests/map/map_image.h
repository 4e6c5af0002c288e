// Pictures as the tests read them: binary PPM files, as pngtopnm writes them, and colours.
#pragma once

#include <array>
#include <string>

struct Image {
    int Width = 0;
    int Height = 0;
    std::string Pixels; // RGB, row by row
};

// A binary PPM (P6) with 255 as its largest value; a malformed one fails the test.
Image ReadPpm(const std::string& bytes);

using Colour = std::array<int, 3>;

Colour PixelAt(const Image& image, int x, int y);

// "#rrggbb".
Colour HexColour(const std::string& text);
