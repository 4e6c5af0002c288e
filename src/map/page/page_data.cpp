// The page's data in JSON: the run's names and figures, cameras, areas, the thinned path in
// columns (times, x, y, z, camera), the shots, the tracked projectiles and the checks.
#include "map/page/page_data.h"

#include "map/model/map_colours.h"
#include "map/model/map_summary.h"
#include "map/model/map_text.h"
#include "map/model/page_path.h"
#include "map/page/page_json.h"

namespace {

void Key(std::string& out, const char* name)
{
    out += '"';
    out += name;
    out += "\":";
}

void TextField(std::string& out, const char* name, std::string_view text)
{
    Key(out, name);
    AppendJsonString(out, text);
    out += ',';
}

void NumberField(std::string& out, const char* name, Real value)
{
    Key(out, name);
    AppendJsonNumber(out, value);
    out += ',';
}

// Drops the comma after the last member of an object or array.
void Close(std::string& out, char bracket)
{
    if (out.back() == ',')
        out.pop_back();
    out += bracket;
    out += ',';
}

void AppendCameras(std::string& out, const MapModel& map)
{
    Key(out, "cameras");
    out += '[';
    for (std::size_t i = 0; i < map.Cameras.size(); ++i) {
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
        for (std::uint32_t line : camera.AreaLineNumbers)
            out += std::to_string(line) + ',';
        Close(out, ']');
        TextField(out, "colour", CameraColour(map, static_cast<int>(i)));
        TextField(out, "label", CameraLabel(map, static_cast<int>(i)));
        Close(out, '}');
    }
    Close(out, ']');
}

void AppendAreas(std::string& out, const MapModel& map)
{
    Key(out, "areas");
    out += '[';
    for (const MapArea& area : map.Areas) {
        const AreaRecord& record = *area.Record;
        out += '{';
        NumberField(out, "line", record.Line);
        TextField(out, "kind", record.Kind == AreaKind::Sphere ? "sphere" : "box");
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

// Coordinates to a hundredth of a unit, far below what any zoom shows, keep the page light;
// times are exact, so that the cuts are at their CAM lines' times.
constexpr int CoordinateDecimals = 2;

template <typename Value>
void Column(std::string& out, const char* name, const std::vector<std::size_t>& kept, int decimals,
            Value value)
{
    Key(out, name);
    out += '[';
    for (std::size_t block : kept) {
        if (decimals < 0)
            AppendJsonNumber(out, value(block));
        else
            out += RoundedNumber(value(block), decimals);
        out += ',';
    }
    Close(out, ']');
}

void AppendPath(std::string& out, const MapModel& map, const PagePlan& plan)
{
    std::vector<std::size_t> kept = ThinPagePath(map, plan.Times, PagePathTolerance);
    Key(out, "path");
    out += '{';
    Column(out, "t", kept, -1, [&](std::size_t k) { return plan.Times[k]; });
    Column(out, "x", kept, CoordinateDecimals, [&](std::size_t k) { return map.Path[k].X; });
    Column(out, "y", kept, CoordinateDecimals, [&](std::size_t k) { return map.Path[k].Y; });
    Column(out, "z", kept, CoordinateDecimals, [&](std::size_t k) { return map.Path[k].Z; });
    Column(out, "camera", kept, 0, [&](std::size_t k) { return Real(map.Path[k].Camera); });
    Close(out, '}');
}

void AppendShots(std::string& out, const MapModel& map, const PagePlan& plan)
{
    Key(out, "shots");
    out += '[';
    for (const PageShot& shot : plan.Shots) {
        out += '{';
        TextField(out, "time", shot.TimeText);
        NumberField(out, "start", shot.Start);
        NumberField(out, "length", shot.Length);
        NumberField(out, "camera", shot.Camera);
        TextField(out, "cameraText", shot.CameraText);
        TextField(out, "look", shot.LookText);
        Key(out, "lookPoint");
        if (shot.LooksAtPoint)
            AppendJsonPoint(out, shot.LookPoint);
        else
            out += "null";
        out += ',';
        NumberField(out, "lookEntity", shot.LookEntity);
        TextField(out, "lines", shot.Cut == NoCut ? std::string() : map.Cuts[shot.Cut].Lines);
        Close(out, '}');
    }
    Close(out, ']');
}

void AppendFlights(std::string& out, const MapModel& map, const PagePlan& plan)
{
    Key(out, "flights");
    out += '[';
    for (const MapFlight& flight : map.Flights) {
        out += '{';
        NumberField(out, "entity", flight.Entity);
        Key(out, "t");
        out += '[';
        for (std::size_t i = 0; i < flight.Points.size(); ++i) {
            AppendJsonNumber(out, plan.Times[flight.StartBlock + i]);
            out += ',';
        }
        Close(out, ']');
        Key(out, "points");
        out += '[';
        for (const Vec3& point : flight.Points) {
            AppendJsonPoint(out, point);
            out += ',';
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

std::string PageData(const MapModel& map, const PagePlan& plan)
{
    std::string out = "{";
    TextField(out, "lsName", map.LsName);
    TextField(out, "areaName", map.AreaName);
    TextField(out, "pageName", map.SvgName);
    TextField(out, "switches", map.SwitchText);
    TextField(out, "focus", map.FocusText);
    TextField(out, "defaultView", map.DefaultView);
    TextField(out, "defaultColour", CameraColour(map, DefaultViewCamera));
    TextField(out, "summary", SummaryText(map));
    NumberField(out, "start", plan.Times.empty() ? 0 : plan.Times.front());
    NumberField(out, "end", plan.Times.empty() ? 0 : plan.Times.back());
    AppendCameras(out, map);
    AppendAreas(out, map);
    AppendPath(out, map, plan);
    AppendShots(out, map, plan);
    AppendFlights(out, map, plan);
    AppendChecks(out, map, plan);
    Close(out, '}');
    out.pop_back();
    return out;
}
