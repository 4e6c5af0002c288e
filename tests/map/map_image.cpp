// Reading the PPM files of the tests.
#include "map_image.h"

#include <gtest/gtest.h>

#include <sstream>

// Splits a binary PPM into its header and pixel bytes, and reads colours from pixels and from
// "#rrggbb" text into the same form so that they can be compared. The checks are EXPECTs: a bad
// header fails the test, but the reading goes on. PixelAt needs coordinates inside the picture.
Image ReadPpm(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::string magic;
    int largest = 0;
    Image image;
    in >> magic >> image.Width >> image.Height >> largest;
    // Exactly one white space byte separates the header from the pixels. Skipping more could
    // swallow pixel bytes that happen to look like spaces.
    in.get();
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(largest, 255);
    std::size_t size = static_cast<std::size_t>(image.Width) * image.Height * 3;
    image.Pixels = bytes.substr(static_cast<std::size_t>(in.tellg()), size);
    EXPECT_EQ(image.Pixels.size(), size);
    return image;
}

Colour PixelAt(const Image& image, int x, int y)
{
    std::size_t at = (static_cast<std::size_t>(y) * image.Width + x) * 3;
    // A plain char may be signed, and then 255 would read as -1 without the cast.
    return {static_cast<unsigned char>(image.Pixels[at]),
            static_cast<unsigned char>(image.Pixels[at + 1]),
            static_cast<unsigned char>(image.Pixels[at + 2])};
}

Colour HexColour(const std::string& text)
{
    EXPECT_EQ(text.size(), 7u) << text;
    return {std::stoi(text.substr(1, 2), nullptr, 16), std::stoi(text.substr(3, 2), nullptr, 16),
            std::stoi(text.substr(5, 2), nullptr, 16)};
}

