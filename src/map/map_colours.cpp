// Camera colours: a fixed palette of well separated colours, then hues spread by the golden
// angle for files with many stay points.
#include "map/map_colours.h"

#include "map/map_model.h"

#include <cmath>
#include <cstdio>

namespace {

const char* const Palette[] = {
    "#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b",
    "#e377c2", "#bcbd22", "#17becf", "#393b79", "#ad494a", "#637939",
};
constexpr int PaletteSize = sizeof Palette / sizeof Palette[0];

// Expects hue in degrees, from 0 up to but not including 360. Hue 137.508 lies in sector 2 with
// chroma 0.546 and second about 0.159, which gives "#25b14e".
std::string HueColour(double hue)
{
    // HSL with saturation 0.65 and lightness 0.42.
    double chroma = (1 - std::fabs(2 * 0.42 - 1)) * 0.65;
    double sector = hue / 60;
    double second = chroma * (1 - std::fabs(std::fmod(sector, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector) % 6) {
    case 0: r = chroma; g = second; break;
    case 1: r = second; g = chroma; break;
    case 2: g = chroma; b = second; break;
    case 3: g = second; b = chroma; break;
    case 4: r = second; b = chroma; break;
    default: r = chroma; b = second; break;
    }
    // Added to each channel, this keeps them between 0.147 and 0.693, so each one fits two hex
    // digits.
    double base = 0.42 - chroma / 2;
    // Room for the hash sign, six digits and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround((r + base) * 255)),
                  static_cast<int>(std::lround((g + base) * 255)),
                  static_cast<int>(std::lround((b + base) * 255)));
    return text;
}

} // namespace

std::string CameraColour(int camera)
{
    // Tested first, so that this special value never serves as a palette index.
    if (camera == DefaultViewCamera)
        return "#8c8c8c";
    if (camera < PaletteSize)
        return Palette[camera];
    // Camera 12 gets hue 0, camera 13 gets 137.508, and camera 15 wraps from 412.524 to 52.524.
    return HueColour(std::fmod((camera - PaletteSize) * 137.508, 360.0));
}
