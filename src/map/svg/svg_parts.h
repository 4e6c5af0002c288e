// Small pieces of SVG text shared by the map drawing and the legend.
#pragma once

#include "map/svg/map_frame.h"

#include <string>
#include <string_view>

// A page coordinate or size in pixels, to a tenth of a pixel.
std::string Pixels(Real value);

// A level coordinate, precise to a tenth of a pixel at the frame's scale.
std::string Units(const MapFrame& frame, Real value);

// A length given in pixels, as level units inside the world group.
std::string PixelsAsUnits(const MapFrame& frame, Real pixels);

// <title>text</title>, escaped.
void AppendTitle(std::string& out, std::string_view text);

// <text x=".." y=".." attributes>text</text>, escaped; attributes may be empty.
void AppendText(std::string& out, Real x, Real y, std::string_view attributes,
                std::string_view text);
