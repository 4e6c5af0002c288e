// Drawing the map: the level in its own units inside the world group, in layers from the
// grid up to the cut marks, then the labels and the legend in page pixels.
#include "map/svg/svg_writer.h"

#include "areas/area_shape.h"
#include "map/model/map_areas.h"
#include "map/model/map_colours.h"
#include "map/model/map_text.h"
#include "map/model/path_thinning.h"
#include "map/svg/svg_legend.h"
#include "map/svg/svg_parts.h"
#include "platform/process.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

constexpr Real PathTolerance = 0.3; // pixels a thinned path may stray from the demo's
constexpr Real LegendGap = 28;
// A white edge under each label keeps it readable over the path. A plain array: a string
// object here would need memory before main, outside the handling of its lack.
constexpr char Halo[] =
    "stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\"";

// Blocks without a time get words in place of a number, so the titles of stretches and of the
// start and end marks never show a Time that was not set.
std::string TimeLabel(const MapPoint& point)
{
    return point.Timed ? RoundedNumber(point.Time, 2) + " s" : "before the first time line";
}

void DrawGrid(std::string& out, const MapFrame& frame)
{
    // MinX and MinY are the rectangle's origin in level units. The world group turns y up, so this
    // corner lands at the bottom left of the page and the height grows upwards from it.
    out += "<rect x=\"" + Units(frame, frame.MinX) + "\" y=\"" + Units(frame, frame.MinY) +
           "\" width=\"" + Units(frame, frame.MaxX - frame.MinX) + "\" height=\"" +
           Units(frame, frame.MaxY - frame.MinY) + "\" fill=\"#ffffff\" stroke=\"#9a9a9a\"" +
           " stroke-width=\"" + PixelsAsUnits(frame, 1) + "\"/>\n";
    out += "<g id=\"grid\" stroke=\"#e2e2e2\" stroke-width=\"" + PixelsAsUnits(frame, 1) + "\">\n";
    for (Real x : GridLines(frame, frame.MinX, frame.MaxX))
        out += "<line x1=\"" + Units(frame, x) + "\" y1=\"" + Units(frame, frame.MinY) +
               "\" x2=\"" + Units(frame, x) + "\" y2=\"" + Units(frame, frame.MaxY) + "\"/>\n";
    for (Real y : GridLines(frame, frame.MinY, frame.MaxY))
        out += "<line x1=\"" + Units(frame, frame.MinX) + "\" y1=\"" + Units(frame, y) +
               "\" x2=\"" + Units(frame, frame.MaxX) + "\" y2=\"" + Units(frame, y) + "\"/>\n";
    out += "</g>\n";
}

// The text of an area's hover title, one fact per line. It reads area.Record without a check, so
// the pointer must be set, as DrawAreas and DrawAreaLabels also require.
std::string AreaDetails(const MapArea& area)
{
    const AreaRecord& record = *area.Record;
    std::string text = "area at line " + std::to_string(record.Line) + ": " + AreaShapeText(record);
    text += "\nstay point " + PointText(record.Stay);
    text += IsUnset(record.View) ? "\nlooks at the focus entity"
                                 : "\nview point " + PointText(record.View);
    text += area.Entered ? "\nthe focus entity enters it" : "\nthe focus entity never enters it";
    return text;
}

// What DrawAreas needs to write an area without knowing its kind. Tag both opens and closes the
// element, Class is added after the common class "area", and Geometry holds ready-made attributes,
// in level units.
struct ShapeElement {
    std::string Tag;
    std::string Class;
    std::string Geometry;
};

ShapeElement ShapeElementOf(const AreaRecord& record)
{
    switch (record.Kind) {
    case AreaKind::Box:
        // PointA has to be the corner with the smaller x and y, because the sizes are PointB minus
        // PointA and SVG accepts no negative width or height. From (100, 200) to (160, 260) the
        // box is 60 by 60.
        return {"rect", "box",
                "x=\"" + ShortNumber(record.PointA.x) + "\" y=\"" + ShortNumber(record.PointA.y) +
                    "\" width=\"" + ShortNumber(record.PointB.x - record.PointA.x) +
                    "\" height=\"" + ShortNumber(record.PointB.y - record.PointA.y) + "\""};
    case AreaKind::Sphere:
        return {"circle", "sphere",
                "cx=\"" + ShortNumber(SphereCentre(record).x) + "\" cy=\"" +
                    ShortNumber(SphereCentre(record).y) + "\" r=\"" +
                    ShortNumber(DrawnRadius(record)) + "\""};
    case AreaKind::None:
    case AreaKind::Note:
        break;
    }
    // Kinds without a shape become an empty group: it paints nothing, yet DrawAreas can still give
    // it an id and a title like the others.
    return {"g", "none", ""};
}

// The shapes carry the area file's own numbers, so their coordinates can be checked by eye.
void DrawAreas(std::string& out, const MapModel& map, const MapFrame& frame)
{
    out += "<g id=\"areas\" fill-opacity=\"0.16\" stroke-width=\"" + PixelsAsUnits(frame, 1.2) +
           "\">\n";
    for (const MapArea& area : map.Areas) {
        StopPoint();
        const AreaRecord& record = *area.Record;
        std::string colour = CameraColour(map, area.Camera);
        std::string id = "area-line-" + std::to_string(record.Line);
        ShapeElement shape = ShapeElementOf(record);
        out += "<" + shape.Tag + " id=\"" + id + "\" class=\"area " + shape.Class + "\" " +
               shape.Geometry + " fill=\"" + colour + "\" stroke=\"" + colour + "\">";
        AppendTitle(out, AreaDetails(area));
        out += "</" + shape.Tag + ">\n";
    }
    out += "</g>\n";
}

// Writes the value of a points attribute, as "x,y x,y". The caller opens and closes the attribute.
// The points are thinned first and rounded after, and both steps can drop some of them.
void AppendPoints(std::string& out, const MapFrame& frame, const std::vector<PlanePoint>& points)
{
    std::string last;
    for (const PlanePoint& point : ThinPath(points, PathTolerance / frame.Scale)) {
        StopPoint();
        std::string pair = Units(frame, point.X) + "," + Units(frame, point.Y);
        // Points that differ in the level can round to the same text. Repeating it would add
        // length and no shape, so only a pair unlike the one written before it goes out.
        if (pair == last)
            continue;
        if (!last.empty())
            out += ' ';
        out += pair;
        last = std::move(pair);
    }
}

// Draws the blocks first to last, both included, in the colour of the camera at first. The block
// at last may already belong to the next camera; it is there so that the line reaches the place of
// the change. Both indices must lie inside map.Path, with first not above last.
void DrawStretch(std::string& out, const MapModel& map, const MapFrame& frame,
                 std::size_t first, std::size_t last)
{
    int camera = map.Path[first].Camera;
    std::vector<PlanePoint> points;
    for (std::size_t i = first; i <= last; ++i)
        points.push_back(PlanePoint{map.Path[i].X, map.Path[i].Y});
    out += "<polyline class=\"stretch\" stroke=\"" + CameraColour(map, camera) + "\" points=\"";
    AppendPoints(out, frame, points);
    out += "\">";
    AppendTitle(out, "the focus entity with " + CameraName(map, camera) + ", from " +
                         TimeLabel(map.Path[first]) + " to " + TimeLabel(map.Path[last]));
    out += "</polyline>\n";
}

// Each stretch runs from the block that made its camera active to the block that changed
// it, so neighbouring stretches share a point.
void DrawPath(std::string& out, const MapModel& map, const MapFrame& frame)
{
    out += "<g id=\"path\" fill=\"none\" stroke-width=\"" + PixelsAsUnits(frame, 2.2) + "\">\n";
    std::size_t first = 0;
    // A stretch needs two blocks, so a path of none or one draws no line, and the loop ends once
    // first is the last block.
    while (first + 1 < map.Path.size()) {
        StopPoint();
        std::size_t last = first + 1;
        // Stops at the first block with another camera, or at the end of the path. For cameras 0,
        // 0, 1, 1 the first stretch is blocks 0 to 2 and the second 2 to 3. Because last starts at
        // first + 1, each round moves on, even if the camera changes at every block.
        while (last + 1 < map.Path.size() && map.Path[last].Camera == map.Path[first].Camera)
            ++last;
        DrawStretch(out, map, frame, first, last);
        first = last;
    }
    out += "</g>\n";
}

void DrawFlights(std::string& out, const MapModel& map, const MapFrame& frame)
{
    out += "<g id=\"flights\" fill=\"none\" stroke=\"#222222\" stroke-width=\"" +
           PixelsAsUnits(frame, 1.6) + "\" stroke-dasharray=\"" + PixelsAsUnits(frame, 6) + " " +
           PixelsAsUnits(frame, 4) + "\">\n";
    for (const MapFlight& flight : map.Flights) {
        StopPoint();
        std::vector<PlanePoint> points;
        for (const Vec3& point : flight.Points)
            points.push_back(PlanePoint{point.x, point.y});
        std::string details = "tracked projectile, entity " + std::to_string(flight.Entity) +
                              ", from " + flight.StartText + " to " + flight.EndText;
        // front() needs at least one point, so a flight with an empty Points must not reach this
        // loop.
        const Vec3& start = flight.Points.front();
        out += "<circle class=\"flight-start\" cx=\"" + Units(frame, start.x) + "\" cy=\"" +
               Units(frame, start.y) + "\" r=\"" + PixelsAsUnits(frame, 3) +
               "\" fill=\"#222222\" stroke=\"none\">";
        AppendTitle(out, details);
        out += "</circle>\n<polyline class=\"flight\" points=\"";
        AppendPoints(out, frame, points);
        out += "\">";
        AppendTitle(out, details);
        out += "</polyline>\n";
    }
    out += "</g>\n";
}

std::string CameraDetails(const MapCamera& camera)
{
    std::string text = "camera at the stay point " + PointText(camera.Stay) + "\n" +
                       (camera.AreaLineNumbers.size() == 1 ? "area at line " : "areas at lines ") +
                       LineList(camera.AreaLineNumbers);
    for (const Vec3& view : camera.Views)
        text += "\nview point " + PointText(view);
    if (camera.HasUnsetView)
        text += "\nlooks at the focus entity";
    return text;
}

// A camera whose stay point has an UNSET coordinate has no place to be drawn.
void DrawCameras(std::string& out, const MapModel& map, const MapFrame& frame)
{
    // The stroke width set here is inherited by the view lines, the crosses and the dots, which
    // name none of their own.
    out += "<g id=\"cameras\" stroke-width=\"" + PixelsAsUnits(frame, 1.2) + "\">\n";
    // The index, and not only the camera, is needed: CameraColour takes it, so cameras that are
    // skipped must still be counted or the colours would shift.
    for (std::size_t c = 0; c < map.Cameras.size(); ++c) {
        StopPoint();
        const MapCamera& camera = map.Cameras[c];
        if (HasUnsetComponent(camera.Stay))
            continue;
        std::string colour = CameraColour(map, static_cast<int>(c));
        std::string x = Units(frame, camera.Stay.x);
        std::string y = Units(frame, camera.Stay.y);
        for (const Vec3& view : camera.Views) {
            // Only this view is left out. The camera's other views and its dot are still drawn.
            if (HasUnsetComponent(view))
                continue;
            std::string vx = Units(frame, view.x);
            std::string vy = Units(frame, view.y);
            out += "<path class=\"view\" fill=\"none\" stroke=\"" + colour + "\" stroke-dasharray=\"" +
                   PixelsAsUnits(frame, 3) + " " + PixelsAsUnits(frame, 3) + "\" d=\"M" + x + "," +
                   y + "L" + vx + "," + vy + "\"/>\n";
            // Half the width of the cross in level units: 4 pixels to each side of the view point,
            // at any scale. The two diagonals below share these four edges.
            Real arm = 4 / frame.Scale;
            std::string left = Units(frame, view.x - arm);
            std::string right = Units(frame, view.x + arm);
            std::string low = Units(frame, view.y - arm);
            std::string high = Units(frame, view.y + arm);
            out += "<path class=\"view-point\" fill=\"none\" stroke=\"" + colour + "\" d=\"M" + left +
                   "," + low + "L" + right + "," + high + "M" + left + "," + high + "L" + right + "," +
                   low + "\">";
            AppendTitle(out, "view point " + PointText(view) + " of the camera at " +
                                 PointText(camera.Stay));
            out += "</path>\n";
        }
        // Written after the view lines, because SVG paints in document order: the dot then covers
        // the ends of the dashed lines that start at its centre.
        out += "<circle class=\"camera\" cx=\"" + x + "\" cy=\"" + y + "\" r=\"" +
               PixelsAsUnits(frame, 6) + "\" fill=\"" + colour + "\" stroke=\"#ffffff\">";
        AppendTitle(out, CameraDetails(camera));
        out += "</circle>\n";
    }
    out += "</g>\n";
}

// Drawn last, over the cut rings, which the first and the last block often carry; a white
// edge keeps them apart from the ring and the path beneath.
void DrawEnds(std::string& out, const MapModel& map, const MapFrame& frame)
{
    if (map.Path.empty())
        return;
    const MapPoint& start = map.Path.front();
    const MapPoint& end = map.Path.back();
    // Half the side of the 8 pixel start square, in level units, so that subtracting it from both
    // coordinates centres the square on the block.
    Real half = 4 / frame.Scale;
    out += "<g id=\"ends\" fill=\"#222222\" stroke=\"#ffffff\" stroke-width=\"" +
           PixelsAsUnits(frame, 1.2) + "\">\n";
    out += "<rect class=\"start\" x=\"" + Units(frame, start.X - half) + "\" y=\"" +
           Units(frame, start.Y - half) + "\" width=\"" + PixelsAsUnits(frame, 8) +
           "\" height=\"" + PixelsAsUnits(frame, 8) + "\">";
    AppendTitle(out, "start of the demo: the first block, " + TimeLabel(start));
    // With a path of one block both marks fall on the same place. The circle comes second and its
    // radius is half the square's side, so the corners of the square still show around it.
    out += "</rect>\n<circle class=\"end\" cx=\"" + Units(frame, end.X) + "\" cy=\"" +
           Units(frame, end.Y) + "\" r=\"" + PixelsAsUnits(frame, 4) + "\">";
    AppendTitle(out, "end of the demo: the last block, " + TimeLabel(end));
    out += "</circle>\n</g>\n";
}

// The title holds the block's CAM lines exactly as lensmith writes them.
void DrawCuts(std::string& out, const MapModel& map, const MapFrame& frame)
{
    out += "<g id=\"cuts\" fill=\"#ffffff\" stroke-width=\"" + PixelsAsUnits(frame, 1.8) + "\">\n";
    for (const MapCut& cut : map.Cuts) {
        StopPoint();
        // cut.Block is an index into map.Path and is used unchecked, here and in DrawCutLabels, so
        // the cuts and the path must come from the same model.
        const MapPoint& point = map.Path[cut.Block];
        out += "<circle class=\"cut\" cx=\"" + Units(frame, point.X) + "\" cy=\"" +
               Units(frame, point.Y) + "\" r=\"" + PixelsAsUnits(frame, 4.5) + "\" stroke=\"" +
               CameraColour(map, cut.Camera) + "\">";
        std::string lines = cut.Lines;
        // The last line's newline would leave a blank line at the end of the title. The newlines
        // between the lines stay, and the empty test has to come first, since back() needs a
        // character.
        if (!lines.empty() && lines.back() == '\n')
            lines.pop_back();
        AppendTitle(out, lines);
        out += "</circle>\n";
    }
    out += "</g>\n";
}

// Maps level coordinates to the page by x * s + (Left - MinX * s) and -y * s + (Top + MaxY * s).
// With s 0.5, MaxY 200 and Top 30, the level's y 200 lands at page y 30 and y 0 at 130. The
// negative factor would also turn text upside down, so labels are written outside this group, at
// places from PageX and PageY. The order of the calls is the order of the layers: a later one
// covers an earlier one.
void DrawWorld(std::string& out, const MapModel& map, const MapFrame& frame)
{
    Real s = frame.Scale;
    out += "<g id=\"world\" transform=\"matrix(" + ShortNumber(s) + " 0 0 " + ShortNumber(-s) +
           " " + ShortNumber(frame.Left - frame.MinX * s) + " " +
           ShortNumber(frame.Top + frame.MaxY * s) +
           ")\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
    DrawGrid(out, frame);
    DrawAreas(out, map, frame);
    DrawPath(out, map, frame);
    DrawFlights(out, map, frame);
    DrawCameras(out, map, frame);
    DrawCuts(out, map, frame);
    DrawEnds(out, map, frame);
    out += "</g>\n";
}

void DrawGridLabels(std::string& out, const MapFrame& frame)
{
    Real bottom = frame.Top + frame.Height;
    // The same GridLines calls as in DrawGrid, so each number stands at a line that was drawn. The
    // two must be changed together.
    for (Real x : GridLines(frame, frame.MinX, frame.MaxX))
        AppendText(out, PageX(frame, x), bottom + 15, "text-anchor=\"middle\"",
                   RoundedNumber(x, frame.GridDecimals));
    for (Real y : GridLines(frame, frame.MinY, frame.MaxY))
        AppendText(out, frame.Left - 6, PageY(frame, y) + 4, "text-anchor=\"end\"",
                   RoundedNumber(y, frame.GridDecimals));
    AppendText(out, frame.Left + frame.Width, bottom + 32, "text-anchor=\"end\"", "x");
    AppendText(out, frame.Left - 6, frame.Top - 8, "text-anchor=\"end\"", "y");
}

void DrawAreaLabels(std::string& out, const MapModel& map, const MapFrame& frame)
{
    for (const MapArea& area : map.Areas) {
        StopPoint();
        const AreaRecord& record = *area.Record;
        std::string colour = "fill=\"" + CameraColour(map, area.Camera) + "\"";
        std::string line = std::to_string(record.Line);
        const std::string& label = CameraLabel(map, area.Camera);
        if (!label.empty())
            line += " " + label;
        switch (record.Kind) {
        case AreaKind::Box:
            // The top left corner on the page takes its x from PointA and its y from PointB, as
            // the larger level y is higher up. The offsets are in pixels and bring the number
            // inside the box; the y given is the text's base line.
            AppendText(out, PageX(frame, record.PointA.x) + 3, PageY(frame, record.PointB.y) + 12,
                       colour, line);
            break;
        case AreaKind::Sphere: {
            // Inside the top of the circle: at the centre the number would lie under the view
            // point of a camera that looks there.
            Real top = SphereCentre(record).y + DrawnRadius(record);
            AppendText(out, PageX(frame, SphereCentre(record).x), PageY(frame, top) + 13,
                       colour + " text-anchor=\"middle\"", line);
            break;
        }
        case AreaKind::None:
        case AreaKind::Note:
            break;
        }
    }
}

// Where colours repeat, the label beside the stay point's dot tells the cameras apart.
void DrawCameraLabels(std::string& out, const MapModel& map, const MapFrame& frame)
{
    for (std::size_t c = 0; c < map.Cameras.size(); ++c) {
        StopPoint();
        const MapCamera& camera = map.Cameras[c];
        if (camera.Label.empty() || HasUnsetComponent(camera.Stay))
            continue;
        // The dot has a radius of 6 pixels, so an offset of 8 starts the text just clear of its
        // edge.
        AppendText(out, PageX(frame, camera.Stay.x) + 8, PageY(frame, camera.Stay.y) + 4,
                   "fill=\"" + CameraColour(map, static_cast<int>(c)) + "\"", camera.Label);
    }
}

// A rectangle in page pixels, where y grows downwards: Top is the smaller of the two y values.
struct LabelBox {
    Real Left, Top, Right, Bottom;
};

// True if the two share some area. The comparisons are strict, so labels that merely touch at an
// edge may both stay.
bool Overlap(const LabelBox& a, const LabelBox& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The labels placed so far, filed by the cells of the page they touch.
struct LabelPlaces {
    // Keyed by column, then row. A box is stored once in each cell it touches, so looking through
    // the new box's own cells is enough: if two boxes overlap, the cell around a shared point
    // lists both.
    std::map<std::pair<long, long>, std::vector<LabelBox>> ByCell;
};

std::vector<std::pair<long, long>> CellsOf(const LabelBox& box)
{
    constexpr Real CellSize = 32;
    std::vector<std::pair<long, long>> cells;
    // floor keeps the cells equal in size on both sides of zero: -5 / 32 belongs to cell -1, where
    // cutting off the fraction would give 0. A box from 106 to 137 across and 34 to 46 down
    // touches columns 3 and 4 in row 1, so two cells.
    for (long row = std::lround(std::floor(box.Top / CellSize));
         row <= std::lround(std::floor(box.Bottom / CellSize)); ++row)
        for (long column = std::lround(std::floor(box.Left / CellSize));
             column <= std::lround(std::floor(box.Right / CellSize)); ++column)
            cells.emplace_back(column, row);
    return cells;
}

// Places the box unless it would cover a label placed before.
bool Place(LabelPlaces& places, const LabelBox& box)
{
    std::vector<std::pair<long, long>> cells = CellsOf(box);
    for (const auto& cell : cells) {
        StopPoint();
        auto found = places.ByCell.find(cell);
        if (found == places.ByCell.end())
            continue;
        for (const LabelBox& other : found->second)
            if (Overlap(box, other))
                return false;
    }
    // Reached only when no cell held an overlapping box. Filing waits until all cells are
    // searched, so a refused label leaves nothing behind that could block later ones.
    for (const auto& cell : cells)
        places.ByCell[cell].push_back(box);
    return true;
}

// A time label that would cover an earlier one is left out; the mark's title still holds
// the time, so a long demo keeps a readable picture.
void DrawCutLabels(std::string& out, const MapModel& map, const MapFrame& frame)
{
    constexpr Real CharacterWidth = 6.2, TextHeight = 10;
    LabelPlaces places;
    // Labels are placed in the order of map.Cuts, and the first to claim a spot keeps it. Another
    // order of the cuts would show another choice of labels.
    for (const MapCut& cut : map.Cuts) {
        StopPoint();
        const MapPoint& point = map.Path[cut.Block];
        std::string time = point.Timed ? RoundedNumber(point.Time, 2) : "0";
        Real x = PageX(frame, point.X) + 6;
        Real y = PageY(frame, point.Y) - 6;
        // The width is estimated from the number of characters, as no font is measured here:
        // "12.34" takes 5 * 6.2 = 31 pixels. The box reaches from 10 pixels above the base line to
        // 2 below it. If the font size of the cut labels changes, both constants need to follow.
        LabelBox box{x, y - TextHeight, x + time.size() * CharacterWidth, y + 2};
        if (Place(places, box))
            AppendText(out, x, y, "", time);
    }
}

} // namespace

// Builds the body before the opening svg tag, because the page size in that tag depends on where
// the legend ends. The world group comes first and the labels after it, so text lies over the
// shapes. The body is then appended behind the title and the background.
std::string DrawMap(const MapModel& map)
{
    MapFrame frame = FrameFor(map);
    std::string body;
    DrawWorld(body, map, frame);
    body += "<g id=\"labels\" font-size=\"11\">\n";
    DrawGridLabels(body, frame);
    // The std::string is needed: a literal and Halo are both character arrays, and two of those
    // cannot be joined with +.
    body += std::string("<g id=\"area-labels\" font-weight=\"bold\" ") + Halo + ">\n";
    DrawAreaLabels(body, map, frame);
    body += std::string("</g>\n<g id=\"camera-labels\" font-weight=\"bold\" ") + Halo + ">\n";
    DrawCameraLabels(body, map, frame);
    body += std::string("</g>\n<g id=\"cut-labels\" font-size=\"10\" fill=\"#333333\" ") + Halo +
            ">\n";
    DrawCutLabels(body, map, frame);
    body += "</g>\n</g>\n";
    Real legendLeft = frame.Left + frame.Width + LegendGap;
    Real mapBottom = frame.Top + frame.Height + MapBottom;
    LegendExtent legend = DrawLegend(body, map, legendLeft, frame.Top, mapBottom);

    // Room for a margin of 16 pixels after the legend's last column, rounded up to whole pixels. A
    // legend that starts at 900 and stays in one column ends at 1340, which gives a width of 1356;
    // each further column widens the page.
    Real width = std::ceil(legend.Right + 16);
    // Either side can be the taller one: a short map still gets legend columns of a minimum
    // length, which may run below the map's own bottom.
    Real height = std::ceil(std::max(mapBottom, legend.Bottom + 16));
    std::string out = std::string(SvgFileMarker) +
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      Pixels(width) + "\" height=\"" + Pixels(height) + "\" viewBox=\"0 0 " +
                      Pixels(width) + " " + Pixels(height) +
                      "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"12\">\n";
    AppendTitle(out, "Lensmap: " + map.LsName + " with " + map.AreaName);
    // Comes before the body so that it lies beneath everything. Without it the page outside the
    // map's frame would be transparent.
    out += "\n<rect width=\"" + Pixels(width) + "\" height=\"" + Pixels(height) +
           "\" fill=\"#ffffff\"/>\n";
    out += body;
    out += "</svg>\n";
    return out;
}
