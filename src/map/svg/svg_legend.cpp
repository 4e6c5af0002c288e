// The legend: lines of text, wrapped to its width, and a small symbol before each key entry,
// in as many columns as it needs.
#include "map/svg/svg_legend.h"

#include "map/model/map_colours.h"
#include "map/model/map_summary.h"
#include "map/model/map_text.h"
#include "map/svg/svg_parts.h"
#include "platform/process.h"

#include <vector>

namespace {

constexpr std::size_t LineLength = 68;    // characters that fit in the legend's width
constexpr Real KeyIndent = 22;            // pixels before the text of a key entry
constexpr Real LineHeight = 16;
constexpr Real FirstLine = 12;            // the base line of a column's first line, below its top
constexpr Real ColumnGap = 24;
constexpr Real MinColumnHeight = 640;     // a short map still gets a legend of some length
constexpr std::size_t MaxChecksShown = 40;

// The legend runs down in columns as wide as LegendWidth; a line that would cross Limit starts
// the next column, to the right, at Top.
// A legend that is only measured draws nothing.
struct Legend {
    PictureOut* Out; // none: measured only
    Real Left;
    Real Top;
    Real Limit;
    Real Y;
    Real Bottom;
};

// Breaks at blanks; a word longer than a line is cut.
std::vector<std::string> Wrap(std::string_view text, std::size_t length)
{
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        std::size_t blank = text.find(' ');
        std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
        while (word.size() > length) {
            if (!line.empty())
                lines.push_back(std::move(line));
            lines.emplace_back(word.substr(0, length));
            line.clear();
            word.remove_prefix(length);
        }
        if (!line.empty() && line.size() + 1 + word.size() > length) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += word;
    }
    if (!line.empty() || lines.empty())
        lines.push_back(std::move(line));
    return lines;
}

// Moves to the next column unless the lines fit in this one or begin it.
void MakeRoom(Legend& legend, std::size_t lines)
{
    if (legend.Y + static_cast<Real>(lines) * LineHeight <= legend.Limit ||
        legend.Y <= legend.Top + FirstLine)
        return;
    legend.Left += LegendWidth + ColumnGap;
    legend.Y = legend.Top + FirstLine;
}

// The text's lines, and the symbol before the first of them; the symbol is drawn around the
// origin, its middle a little above the base line of the text.
void Say(Legend& legend, std::string_view text, Real indent = 0, std::string_view attributes = "",
         const std::string& symbol = "")
{
    std::size_t length = LineLength - static_cast<std::size_t>(indent / 7);
    std::vector<std::string> lines = Wrap(text, length);
    MakeRoom(legend, lines.size());
    if (legend.Out == nullptr) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            legend.Y += LineHeight;
        legend.Bottom = std::max(legend.Bottom, legend.Y);
        return;
    }
    std::string& out = legend.Out->Text;
    if (!symbol.empty())
        out += "<g transform=\"translate(" + Pixels(legend.Left) + " " + Pixels(legend.Y) +
               ")\">\n" + symbol + "</g>\n";
    for (const std::string& line : lines) {
        AppendText(out, legend.Left + indent, legend.Y, attributes, line);
        legend.Y += LineHeight;
    }
    legend.Bottom = std::max(legend.Bottom, legend.Y);
    SpillPicture(*legend.Out);
}

void Heading(Legend& legend, std::string_view text)
{
    legend.Y += 6;
    Say(legend, text, 0, "font-weight=\"bold\" font-size=\"13\"");
}

std::string Swatch(const std::string& colour)
{
    return "<rect x=\"0\" y=\"-10\" width=\"14\" height=\"10\" fill=\"" + colour +
           "\" fill-opacity=\"0.3\" stroke=\"" + colour + "\"/>\n";
}

std::string Stroke(const std::string& colour, std::string_view extra)
{
    return "<path d=\"M0,-5h16\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\" " +
           std::string(extra) + "/>\n";
}

std::string Dot(Real x, const std::string& colour, Real radius, std::string_view extra)
{
    return "<circle cx=\"" + Pixels(x) + "\" cy=\"-5\" r=\"" + Pixels(radius) + "\" fill=\"" +
           colour + "\" " + std::string(extra) + "/>\n";
}

void KeyEntry(Legend& legend, const std::string& symbol, std::string_view text)
{
    Say(legend, text, KeyIndent, "", symbol);
}

std::string CameraKeyText(const MapModel& map, const MapCamera& camera)
{
    std::string text = (camera.Label.empty() ? "" : camera.Label + ": ") + "stay point " +
                       PointText(camera.Stay) + ": " +
                       (camera.AreaLineNumbers.size() == 1 ? "area " : "areas ") +
                       LineList(camera.AreaLineNumbers);
    for (const Vec3& view : camera.Views)
        text += ", view point " + PointText(view);
    if (camera.HasUnsetView)
        text += ", looks at entity " + map.FocusText;
    return text;
}

bool HasLabels(const MapModel& map)
{
    for (const MapCamera& camera : map.Cameras)
        if (!camera.Label.empty())
            return true;
    return false;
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
    if (map.Cuts.empty())
        Say(legend, "No cut: the default view (" + map.DefaultView + ") holds for the whole demo");
    else
        Say(legend, std::to_string(map.Cuts.size()) + " cuts, " + std::to_string(map.CamLines) +
                        " timed CAM lines");
    Say(legend, "Outside every area: " + OutsideText(map));
}

void DrawKey(Legend& legend, const MapModel& map)
{
    Heading(legend, "Key");
    for (std::size_t c = 0; c < map.Cameras.size(); ++c) {
        StopPoint();
        std::string colour = CameraColour(map, static_cast<int>(c));
        KeyEntry(legend, Swatch(colour), CameraKeyText(map, map.Cameras[c]));
    }
    if (HasLabels(map))
        Say(legend, "Stay points that share a colour are told apart by their labels (S1, S2, ...) "
                    "beside their dots and area numbers.", KeyIndent);
    KeyEntry(legend, Stroke(CameraColour(map, DefaultViewCamera), ""),
             "path under the default view (" + map.DefaultView + "); elsewhere in its camera's colour");
    KeyEntry(legend, Stroke("#222222", "stroke-dasharray=\"6 4\""), "tracked projectile");
    KeyEntry(legend, Dot(8, "#ffffff", 4.5, "stroke=\"#555555\" stroke-width=\"1.8\""),
             "cut, with its time where the label finds room: hover it for the CAM lines");
    KeyEntry(legend, Dot(8, "#555555", 6, "stroke=\"#ffffff\""),
             "camera at its stay point, dashed to its view point (x)");
    KeyEntry(legend,
             "<g fill=\"#222222\" stroke=\"#ffffff\" stroke-width=\"1.2\">\n"
             "<rect x=\"0\" y=\"-9\" width=\"8\" height=\"8\"/>\n" +
                 Dot(15, "#222222", 4, "") + "</g>\n",
             "start and end of the demo, drawn over everything else");
    Say(legend, "Numbers on the areas are their lines in the area file. Hover a shape for "
                "its details.");
}

void DrawChecks(Legend& legend, const MapModel& map)
{
    Heading(legend, "Checks");
    if (map.Checks.empty())
        Say(legend, "no findings");
    std::size_t shown = std::min(map.Checks.size(), MaxChecksShown);
    for (std::size_t i = 0; i < shown; ++i)
        KeyEntry(legend, Dot(8, "#d62728", 3, ""), map.Checks[i]);
    if (map.Checks.size() > shown)
        Say(legend, "and " + std::to_string(map.Checks.size() - shown) + " more on the console",
            KeyIndent);
}

// The same steps draw the legend and measure it, so that the picture's size, written before
// the legend, is the size of the legend drawn.
LegendExtent LayOutLegend(PictureOut* out, const MapModel& map, Real left, Real top, Real limit)
{
    Legend legend{out, left, top, std::max(limit, top + MinColumnHeight), top + FirstLine, top + FirstLine};
    if (out != nullptr)
        out->Text += "<g id=\"legend\">\n";
    DrawInputs(legend, map);
    DrawKey(legend, map);
    DrawChecks(legend, map);
    if (out != nullptr)
        out->Text += "</g>\n";
    return LegendExtent{legend.Left + LegendWidth, legend.Bottom};
}

} // namespace

LegendExtent DrawLegend(PictureOut& picture, const MapModel& map, Real left, Real top, Real limit)
{
    return LayOutLegend(&picture, map, left, top, limit);
}

LegendExtent MeasureLegend(const MapModel& map, Real left, Real top, Real limit)
{
    return LayOutLegend(nullptr, map, left, top, limit);
}
