// The legend: lines of text, wrapped to its width, and a small symbol before each key entry.
#include "map/svg_legend.h"

#include "map/map_colours.h"
#include "map/map_summary.h"
#include "map/map_text.h"
#include "map/svg_parts.h"

#include <vector>

namespace {

// Writes the legend as one SVG group appended to a string, from top to bottom. DrawLegend sets up
// the Legend that the drawing functions share, and each text passes through Say, which wraps it,
// emits it line by line and moves Y down, so the order of calls is the order on the page. Symbols
// are built as strings from the current Y, so an entry's symbol has to be made before its text is
// said.
constexpr std::size_t LineLength = 68;    // characters that fit in the legend's width
constexpr Real KeyIndent = 22;            // pixels before the text of a key entry
constexpr Real LineHeight = 16;
constexpr std::size_t MaxCamerasShown = 20;
constexpr std::size_t MaxChecksShown = 40;

struct Legend {
    std::string& Out;
    Real Left;
    // The base line of the next line of text, not the top of it.
    Real Y;
};

// Breaks at blanks; a word longer than a line is cut.
std::vector<std::string> Wrap(std::string_view text, std::size_t length)
{
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        std::size_t blank = text.find(' ');
        std::string_view word = text.substr(0, blank);
        // With two blanks in a row the next word is empty; inside a line it still adds its blank,
        // so the spacing is kept, while blanks at the start of a line vanish.
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
        // length must be at least 1, or this loop would not end. With 68, a word of 150 characters
        // gives two full lines and leaves 14 to go on with.
        while (word.size() > length) {
            if (!line.empty())
                lines.push_back(std::move(line));
            lines.emplace_back(word.substr(0, length));
            line.clear();
            word.remove_prefix(length);
        }
        // The 1 is the joining blank: at 68, a line of 60 still takes a word of 7 but not one of
        // 8.
        if (!line.empty() && line.size() + 1 + word.size() > length) {
            lines.push_back(std::move(line));
            // A moved-from string has no promised content, so it is cleared before it is filled
            // again.
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += word;
    }
    // Empty text still gives one empty line, so Say moves down for it too.
    if (!line.empty() || lines.empty())
        lines.push_back(std::move(line));
    return lines;
}

void Say(Legend& legend, std::string_view text, Real indent = 0, std::string_view attributes = "")
{
    // Each full 7 pixels of indent cost one character: KeyIndent, 22, takes 3 and leaves 65.
    std::size_t length = LineLength - static_cast<std::size_t>(indent / 7);
    for (const std::string& line : Wrap(text, length)) {
        AppendText(legend.Out, legend.Left + indent, legend.Y, attributes, line);
        legend.Y += LineHeight;
    }
}

void Heading(Legend& legend, std::string_view text)
{
    // Added to the line step that Say already made after the text above.
    legend.Y += 6;
    Say(legend, text, 0, "font-weight=\"bold\" font-size=\"13\"");
}

// Symbols are drawn on the text's first line, their middle a little above its base line.
std::string Swatch(const Legend& legend, const std::string& colour)
{
    return "<rect x=\"" + Pixels(legend.Left) + "\" y=\"" + Pixels(legend.Y - 10) +
           "\" width=\"14\" height=\"10\" fill=\"" + colour + "\" fill-opacity=\"0.3\" stroke=\"" +
           colour + "\"/>\n";
}

std::string Stroke(const Legend& legend, const std::string& colour, std::string_view extra)
{
    return "<path d=\"M" + Pixels(legend.Left) + "," + Pixels(legend.Y - 5) + "h16\" fill=\"none\"" +
           " stroke=\"" + colour + "\" stroke-width=\"2\" " + std::string(extra) + "/>\n";
}

std::string Dot(const Legend& legend, const std::string& colour, Real radius, std::string_view extra)
{
    return "<circle cx=\"" + Pixels(legend.Left + 8) + "\" cy=\"" + Pixels(legend.Y - 5) +
           "\" r=\"" + Pixels(radius) + "\" fill=\"" + colour + "\" " + std::string(extra) + "/>\n";
}

void KeyEntry(Legend& legend, const std::string& symbol, std::string_view text)
{
    // The symbol was placed before this call, at the Y where the first line of text now goes;
    // further lines wrap below it at the same indent.
    legend.Out += symbol;
    Say(legend, text, KeyIndent);
}

std::string CameraKeyText(const MapModel& map, const MapCamera& camera)
{
    std::string text = "stay point " + PointText(camera.Stay) + ": " +
                       (camera.AreaLineNumbers.size() == 1 ? "area " : "areas ") +
                       LineList(camera.AreaLineNumbers);
    for (const Vec3& view : camera.Views)
        text += ", view point " + PointText(view);
    // Comes in addition to the fixed view points, so an entry can name both.
    if (camera.HasUnsetView)
        text += ", looks at entity " + map.FocusText;
    return text;
}

void DrawInputs(Legend& legend, const MapModel& map)
{
    Say(legend, "Lensmap", 0, "font-weight=\"bold\" font-size=\"16\"");
    legend.Y += 4;
    Say(legend, "LS file: " + map.LsName);
    Say(legend, "Area file: " + map.AreaName);
    Say(legend, "Switches: " + map.SwitchText);
    Say(legend, "Focus entity " + map.FocusText + ", default view: " + map.DefaultView);
    Say(legend, std::to_string(map.Areas.size()) + " areas, " +
                    std::to_string(map.Cameras.size()) + " stay points");
    Say(legend, std::to_string(map.Path.size()) + " blocks, length " + LengthText(map));
    Say(legend, std::to_string(map.Cuts.size()) + " cuts, " + std::to_string(map.CamLines) +
                    " timed CAM lines");
    Say(legend, "Outside every area: " + OutsideText(map));
}

void DrawKey(Legend& legend, const MapModel& map)
{
    Heading(legend, "Key");
    // With 23 cameras, 20 get an entry and the line after the loop says "and 3 more stay points".
    std::size_t shown = std::min(map.Cameras.size(), MaxCamerasShown);
    for (std::size_t c = 0; c < shown; ++c) {
        std::string colour = CameraColour(static_cast<int>(c));
        KeyEntry(legend, Swatch(legend, colour), CameraKeyText(map, map.Cameras[c]));
    }
    if (map.Cameras.size() > shown)
        Say(legend, "and " + std::to_string(map.Cameras.size() - shown) + " more stay points",
            KeyIndent);
    KeyEntry(legend, Stroke(legend, CameraColour(DefaultViewCamera), ""),
             "path under the default view (" + map.DefaultView + "); elsewhere in its camera's colour");
    KeyEntry(legend, Stroke(legend, "#222222", "stroke-dasharray=\"6 4\""), "tracked projectile");
    KeyEntry(legend, Dot(legend, "#ffffff", 4.5, "stroke=\"#555555\" stroke-width=\"1.8\""),
             "cut, with its time: hover it for the CAM lines");
    KeyEntry(legend, Dot(legend, "#555555", 6, "stroke=\"#ffffff\""),
             "camera at its stay point, dashed to its view point (x)");
    // The square spans 4 to 12 pixels from the left; the dot, centred at 8 and shifted by 7, spans
    // 11 to 19, still short of the text at 22.
    KeyEntry(legend,
             "<rect x=\"" + Pixels(legend.Left + 4) + "\" y=\"" + Pixels(legend.Y - 9) +
                 "\" width=\"8\" height=\"8\" fill=\"#222222\"/>\n" +
                 Dot(legend, "#222222", 4, "transform=\"translate(7 0)\""),
             "start and end of the demo");
    Say(legend, "Numbers on the areas are their lines in the area file. Hover a shape for "
                "its details.");
}

void DrawChecks(Legend& legend, const MapModel& map)
{
    Heading(legend, "Checks");
    if (map.Checks.empty())
        Say(legend, "no findings");
    // Is 0 without checks, so "no findings" then stands alone.
    std::size_t shown = std::min(map.Checks.size(), MaxChecksShown);
    for (std::size_t i = 0; i < shown; ++i)
        KeyEntry(legend, Dot(legend, "#d62728", 3, ""), map.Checks[i]);
    if (map.Checks.size() > shown)
        Say(legend, "and " + std::to_string(map.Checks.size() - shown) + " more on the console",
            KeyIndent);
}

} // namespace

Real DrawLegend(std::string& out, const MapModel& map, Real left, Real top)
{
    // top is the upper edge, while Y is a base line, so the first line starts 12 lower.
    Legend legend{out, left, top + 12};
    out += "<g id=\"legend\">\n";
    DrawInputs(legend, map);
    DrawKey(legend, map);
    DrawChecks(legend, map);
    out += "</g>\n";
    // Already one line step past the last text, so the caller gets the space below it as well.
    return legend.Y;
}
