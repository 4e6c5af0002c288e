// SVG pieces: numbers for the page and for the level, titles and texts.
#include "map/svg/svg_parts.h"

#include "map/model/map_text.h"

std::string Pixels(Real value)
{
    return RoundedNumber(value, 1);
}

std::string Units(const MapFrame& frame, Real value)
{
    return RoundedNumber(value, frame.Decimals);
}

std::string PixelsAsUnits(const MapFrame& frame, Real pixels)
{
    // The world group's matrix multiplies by frame.Scale, so dividing here cancels it and the
    // length keeps its pixel size at any scale. At scale 2, 1.2 pixels are 0.6 units; with
    // Decimals at 0 that would round to 1, hence the two extra places.
    return RoundedNumber(pixels / frame.Scale, frame.Decimals + 2);
}

void AppendTitle(std::string& out, std::string_view text)
{
    out += "<title>";
    AppendXmlText(out, text);
    out += "</title>";
}

void AppendText(std::string& out, Real x, Real y, std::string_view attributes,
                std::string_view text)
{
    out += "<text x=\"" + Pixels(x) + "\" y=\"" + Pixels(y) + "\"";
    if (!attributes.empty()) {
        out += ' ';
        out += attributes;
    }
    out += '>';
    AppendXmlText(out, text);
    out += "</text>\n";
}
