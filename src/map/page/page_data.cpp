// The page's data in JSON: the run's names and figures, cameras, areas, the thinned path in
// columns (times, x, y, z, camera), the shots, the tracked projectiles and the checks, drawn
// into the picture as it is made.
#include "map/page/page_data.h"

#include "map/model/map_areas.h"
#include "map/model/map_colours.h"
#include "map/model/map_summary.h"
#include "map/model/map_text.h"
#include "map/model/page_path.h"
#include "map/page/page_json.h"
#include "platform/process.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace {

void Key(std::string& out, std::string_view name)
{
    out += '"';
    out += name;
    out += "\":";
}

void TextField(std::string& out, std::string_view name, std::string_view text)
{
    Key(out, name);
    AppendJsonString(out, text);
    out += ',';
}

void NumberField(std::string& out, std::string_view name, Real value)
{
    Key(out, name);
    AppendJsonNumber(out, value);
    out += ',';
}

// A signed whole number in decimal.
void AppendInteger(std::string& out, std::int64_t value)
{
    if (value < 0)
        out += '-';
    auto magnitude = static_cast<std::uint64_t>(value);
    AppendWhole(out, value < 0 ? 0 - magnitude : magnitude);
}

// Drops the comma after the last member of an object or array. The picture is spilled only
// just before a member is appended, so that the comma is always still in its Text.
void Close(std::string& out, char bracket)
{
    if (out.back() == ',')
        out.pop_back();
    out += bracket;
    out += ',';
}

void AppendCameras(PictureOut& picture, const MapModel& map, bool apart)
{
    std::string& out = picture.Text;
    Key(out, "cameras");
    out += '[';
    for (std::size_t i = 0; !apart && i < map.Cameras.size(); ++i) {
        StopPoint();
        SpillPicture(picture);
        const MapCamera& camera = map.Cameras[i];
        out += '{';
        Key(out, "stay");
        AppendJsonPoint(out, camera.Stay);
        out += ',';
        Key(out, "views");
        out += '[';
        for (const Vec3& view : camera.Views) {
            AppendJsonPoint(out, view);
            out += ',';
        }
        Close(out, ']');
        Key(out, "lines");
        out += '[';
        for (std::uint32_t line : camera.AreaLineNumbers) {
            AppendWhole(out, line);
            out += ',';
        }
        Close(out, ']');
        TextField(out, "colour", CameraColour(map, static_cast<int>(i)));
        TextField(out, "label", CameraLabel(map, static_cast<int>(i)));
        Close(out, '}');
    }
    Close(out, ']');
}

// The kinds the page's shape table knows (script/shapes.js).
const char* ShapeName(AreaKind kind)
{
    switch (kind) {
    case AreaKind::Box:
        return "box";
    case AreaKind::Sphere:
        return "sphere";
    case AreaKind::None:
    case AreaKind::Note:
        break;
    }
    return "none";
}

void AppendAreas(PictureOut& picture, const MapModel& map, bool apart)
{
    std::string& out = picture.Text;
    std::string shape;
    Key(out, "areas");
    out += '[';
    for (const MapArea& area : map.Areas) {
        if (apart)
            break;
        StopPoint();
        SpillPicture(picture);
        const AreaRecord& record = *area.Record;
        out += '{';
        NumberField(out, "line", record.Line);
        TextField(out, "kind", ShapeName(record.Kind));
        shape.clear();
        AppendAreaShapeText(shape, record);
        TextField(out, "shape", shape);
        Key(out, "a");
        AppendJsonPoint(out, record.PointA);
        out += ',';
        Key(out, "b");
        AppendJsonPoint(out, record.PointB);
        out += ',';
        NumberField(out, "camera", area.Camera);
        Key(out, "view");
        if (IsUnset(record.View))
            out += "null";
        else
            AppendJsonPoint(out, record.View);
        out += ',';
        Key(out, "entered");
        out += area.Entered ? "true" : "false";
        Close(out, '}');
    }
    Close(out, ']');
}

// The path is most of the page's weight, so its columns are whole numbers of small steps,
// each written as its difference from the one before: a tenth of a millisecond for the
// times, a tenth of a unit for the coordinates, far below what playback or any zoom shows.
// Cuts keep their exact times in the shots. The camera column is runs of one camera, as
// pairs of the camera and the number of blocks.
constexpr Real TimeSteps = 10000;
constexpr Real CoordinateSteps = 10;

// A whole number of steps as printf's "%.0f" writes it: through an integer where one holds it.
void AppendSteps(std::string& out, Real steps)
{
    if (std::fabs(steps) < 0x1p63) {
        AppendInteger(out, static_cast<std::int64_t>(steps));
        return;
    }
    char text[400];
    int length = std::snprintf(text, sizeof text, "%.0f", steps);
    out.append(text, static_cast<std::size_t>(length));
}

template <typename Value>
void StepColumn(PictureOut& picture, std::string_view name, const std::vector<std::size_t>& kept,
                Real steps, Value value)
{
    std::string& out = picture.Text;
    Key(out, name);
    out += '[';
    // Whole steps in Real arithmetic: a point far out (the Real range reaches 2^127) has more
    // steps than a 64-bit integer holds. Within 2^53 steps every value is exact.
    Real before = 0;
    for (std::size_t block : kept) {
        StopPoint();
        SpillPicture(picture);
        Real now = std::round(value(block) * steps);
        AppendSteps(out, now - before + 0.0); // + 0.0: never "-0"
        out += ',';
        before = now;
    }
    Close(out, ']');
}

void CameraRuns(PictureOut& picture, const MapModel& map, const std::vector<std::size_t>& kept)
{
    std::string& out = picture.Text;
    Key(out, "camera");
    out += '[';
    for (std::size_t i = 0; i < kept.size();) {
        StopPoint();
        SpillPicture(picture);
        int camera = map.Path[kept[i]].Camera;
        std::size_t run = 1;
        while (i + run < kept.size() && map.Path[kept[i + run]].Camera == camera)
            ++run;
        AppendInteger(out, camera);
        out += ',';
        AppendWhole(out, run);
        out += ',';
        i += run;
    }
    Close(out, ']');
}

void AppendPath(PictureOut& picture, const MapModel& map, const PagePlan& plan)
{
    std::string& out = picture.Text;
    std::vector<std::size_t> kept = ThinPagePath(map, plan.Times, PagePathTolerance);
    Key(out, "path");
    out += '{';
    NumberField(out, "timeSteps", TimeSteps);
    NumberField(out, "coordinateSteps", CoordinateSteps);
    StepColumn(picture, "t", kept, TimeSteps, [&](std::size_t k) { return plan.Times[k]; });
    StepColumn(picture, "x", kept, CoordinateSteps, [&](std::size_t k) { return map.Path[k].X; });
    StepColumn(picture, "y", kept, CoordinateSteps, [&](std::size_t k) { return map.Path[k].Y; });
    StepColumn(picture, "z", kept, CoordinateSteps, [&](std::size_t k) { return map.Path[k].Z; });
    CameraRuns(picture, map, kept);
    Close(out, '}');
}

// The shots in columns. The cameras and targets, as written, come once each in lists of
// their own that the shots name by their place: thousands of shots share a few hundred of
// them. A shot's length is the time to the next shot's start, or to the demo's end.
void AppendShots(PictureOut& picture, const MapModel& map, const PagePlan& plan)
{
    std::string& out = picture.Text;
    std::map<std::string, std::size_t> cameraPlaces;
    std::map<std::string, std::size_t> lookPlaces;
    std::vector<const PageShot*> looks;
    auto placeOf = [](std::map<std::string, std::size_t>& places, const std::string& key) {
        return places.emplace(key, places.size()).first->second;
    };
    Key(out, "shots");
    out += '{';
    Key(out, "time");
    out += '[';
    for (const PageShot& shot : plan.Shots) {
        StopPoint();
        SpillPicture(picture);
        AppendJsonString(out, shot.TimeText);
        out += ',';
    }
    Close(out, ']');
    Key(out, "start");
    out += '[';
    for (const PageShot& shot : plan.Shots) {
        StopPoint();
        SpillPicture(picture);
        AppendJsonNumber(out, shot.Start);
        out += ',';
    }
    Close(out, ']');
    Key(out, "camera");
    out += '[';
    for (const PageShot& shot : plan.Shots) {
        SpillPicture(picture);
        AppendInteger(out, shot.Camera);
        out += ',';
    }
    Close(out, ']');
    Key(out, "cameraText");
    out += '[';
    for (const PageShot& shot : plan.Shots) {
        SpillPicture(picture);
        AppendWhole(out, placeOf(cameraPlaces, shot.CameraText));
        out += ',';
    }
    Close(out, ']');
    Key(out, "look");
    out += '[';
    for (const PageShot& shot : plan.Shots) {
        StopPoint();
        SpillPicture(picture);
        std::size_t place = placeOf(lookPlaces, shot.LookText + ' ' + std::to_string(shot.LookEntity));
        if (place == looks.size())
            looks.push_back(&shot);
        AppendWhole(out, place);
        out += ',';
    }
    Close(out, ']');
    Key(out, "lines");
    out += '[';
    for (const PageShot& shot : plan.Shots) {
        StopPoint();
        SpillPicture(picture);
        AppendJsonString(out, shot.Cut == NoCut ? std::string() : map.Cuts[shot.Cut].Lines);
        out += ',';
    }
    Close(out, ']');
    Close(out, '}');

    std::vector<const std::string*> cameraTexts(cameraPlaces.size());
    for (const auto& [text, place] : cameraPlaces)
        cameraTexts[place] = &text;
    Key(out, "cameraTexts");
    out += '[';
    for (const std::string* text : cameraTexts) {
        AppendJsonString(out, *text);
        out += ',';
    }
    Close(out, ']');
    Key(out, "looks");
    out += '[';
    for (const PageShot* shot : looks) {
        StopPoint();
        out += '{';
        TextField(out, "text", shot->LookText);
        Key(out, "point");
        if (shot->LooksAtPoint)
            AppendJsonPoint(out, shot->LookPoint);
        else
            out += "null";
        out += ',';
        NumberField(out, "entity", shot->LookEntity);
        Close(out, '}');
    }
    Close(out, ']');
}

void AppendFlights(PictureOut& picture, const MapModel& map, const PagePlan& plan)
{
    std::string& out = picture.Text;
    Key(out, "flights");
    out += '[';
    for (const MapFlight& flight : map.Flights) {
        StopPoint();
        SpillPicture(picture);
        out += '{';
        NumberField(out, "entity", flight.Entity);
        Key(out, "t");
        out += '[';
        for (std::size_t i = 0; i < flight.Points.size(); ++i) {
            StopPoint();
            AppendJsonNumber(out, plan.Times[flight.StartBlock + i]);
            out += ',';
        }
        Close(out, ']');
        // Its points, like the path's, to a tenth of a unit.
        Key(out, "points");
        out += '[';
        for (const Vec3& point : flight.Points) {
            StopPoint();
            out += '[' + RoundedNumber(point.x, 1) + ',' + RoundedNumber(point.y, 1) + ',' +
                   RoundedNumber(point.z, 1) + "],";
        }
        Close(out, ']');
        // Tracking ends at the block that dropped the projectile.
        std::size_t last = flight.StartBlock + flight.Points.size() - (flight.Ended ? 0 : 1);
        NumberField(out, "end", plan.Times[std::min(last, plan.Times.size() - 1)]);
        Close(out, '}');
    }
    Close(out, ']');
}

void AppendChecks(std::string& out, const MapModel& map, const PagePlan& plan)
{
    Key(out, "areaChecks");
    out += '[';
    for (const std::string& check : map.Checks) {
        AppendJsonString(out, check);
        out += ',';
    }
    Close(out, ']');
    Key(out, "shotChecks");
    out += '[';
    for (const ShotCheck& check : plan.ShotChecks) {
        out += '{';
        // The line that counts the rest of a kind belongs to no shot and no time.
        if (check.Shot == NoShot) {
            out += "\"shot\":null,\"time\":null,";
        } else {
            NumberField(out, "shot", Real(check.Shot));
            NumberField(out, "time", check.Time);
        }
        TextField(out, "text", check.Text);
        Close(out, '}');
    }
    Close(out, ']');
}

} // namespace

PagePlan PlanPage(const MapModel& map)
{
    PagePlan plan;
    plan.Times = PlayTimes(map);
    plan.Shots = ShotsOfMap(map, plan.Times);
    plan.ShotChecks = CheckShots(map, plan.Times, plan.Shots);
    return plan;
}

void DrawPageData(const MapModel& map, const PagePlan& plan, PictureOut& picture)
{
    std::string& out = picture.Text;
    out += '{';
    TextField(out, "lsName", map.LsName);
    TextField(out, "areaName", map.AreaName);
    TextField(out, "pageName", map.PictureName);
    TextField(out, "switches", map.SwitchText);
    TextField(out, "focus", map.FocusText);
    TextField(out, "defaultView", map.DefaultView);
    Key(out, "chaseCamera");
    out += map.ChaseCamera ? "true," : "false,";
    TextField(out, "defaultColour", CameraColour(map, DefaultViewCamera));
    TextField(out, "summary", SummaryText(map));
    NumberField(out, "start", plan.Times.empty() ? 0 : plan.Times.front());
    NumberField(out, "end", plan.Times.empty() ? 0 : plan.Times.back());
    AppendCameras(picture, map, plan.PlacesApart);
    AppendAreas(picture, map, plan.PlacesApart);
    AppendPath(picture, map, plan);
    AppendShots(picture, map, plan);
    AppendFlights(picture, map, plan);
    AppendChecks(out, map, plan);
    Close(out, '}');
    out.pop_back();
}
