// The block loop for the map and what it notes at each block end.
#include "map/model/map_demo.h"

#include "camera/cam_writer.h"
#include "map/model/map_areas.h"
#include "run/block_loop.h"
#include "run/run.h"
#include "platform/process.h"

#include <algorithm>

namespace {

// A step of time counts as outside when the block it starts from ended outside every area.
void NoteTime(MapModel& map, bool timed, Real time)
{
    if (!timed)
        return;
    if (!map.Timed) {
        map.Timed = true;
        map.EarliestTime = map.LatestTime = map.LastTime = time;
        return;
    }
    map.EarliestTime = std::min(map.EarliestTime, time);
    map.LatestTime = std::max(map.LatestTime, time);
    if (time > map.LastTime) {
        Real step = time - map.LastTime;
        map.TimeSeen += step;
        if (!map.LastInside)
            map.TimeOutside += step;
    }
    map.LastTime = time;
}

// Only the areas of the focus entity's cell of the grid can hold it.
bool MarkAreasEntered(MapModel& map, const Vec3& focus)
{
    const AreaGrid& grid = map.Grid;
    std::size_t cell = std::size_t{GridRowOf(grid, focus.y)} * GridColumns(grid) +
                       GridColumnOf(grid, focus.x);
    bool inside = false;
    for (std::uint32_t k = grid.CellStart[cell]; k < grid.CellStart[cell + 1]; ++k) {
        StopPoint();
        MapArea& area = map.Areas[grid.Members[k]];
        if (MapPointInArea(focus, *area.Record)) {
            area.Entered = true;
            inside = true;
        }
    }
    return inside;
}

// The block's events, taken out of the list the camera's sink fills, with the CAM lines
// lensmith writes for them.
void TakeCamEvents(MapModel& map)
{
    std::vector<TimedCamEvent>& events = map.BlockEvents;
    if (events.empty())
        return;
    MapCut cut;
    cut.Block = map.Path.size() - 1;
    cut.Camera = map.LastCamera;
    for (const TimedCamEvent& event : events) {
        cut.Lines += CamEventLine(event.TimeText, event.Event, map.DefaultView);
        cut.Lines += '\n';
    }
    map.CamLines += events.size();
    cut.Events = std::move(events);
    events.clear();
    map.Cuts.push_back(std::move(cut));
}

// After the tracking step a block either goes on with the projectile (a record of it passed),
// has dropped it, or has started on a new one.
void FollowFlight(MapModel& map, const Run& run)
{
    const TrackState& track = run.Track;
    const std::string& time = run.Demo.TimeText;
    if (!map.Flights.empty() && !map.Flights.back().Ended) {
        MapFlight& flight = map.Flights.back();
        flight.EndText = time;
        if (track.TrackedEntity == flight.Entity) {
            flight.Points.push_back(track.TrackedPos);
            return;
        }
        flight.Ended = true;
    }
    if (track.TrackedEntity != 0)
        map.Flights.push_back(MapFlight{track.TrackedEntity, map.Path.size() - 1, {track.TrackedPos},
                                        time, time, false});
}

void ObserveBlockEnd(MapModel& map, const Run& run)
{
    const Vec3& stay = run.Camera.CurrentStay;
    if (!SamePoint(stay, map.LastStay)) {
        map.LastStay = stay;
        map.LastCamera = IsUnset(stay) ? DefaultViewCamera : CameraOfStay(map, stay);
    }
    bool timed = run.Demo.TimeRead;
    NoteTime(map, timed, run.Demo.BlockTime);
    const Vec3& focus = run.Demo.FocusPos;
    map.Path.push_back(MapPoint{focus.x, focus.y, focus.z, map.LastCamera, timed, run.Demo.BlockTime});
    map.LastInside = MarkAreasEntered(map, focus);
    if (!map.LastInside)
        ++map.BlocksOutside;
    TakeCamEvents(map);
    FollowFlight(map, run);
    map.FocusSeen = run.Demo.FocusSeen;
}

} // namespace

void ReadDemoForMap(Run& run, MapModel& map)
{
    StartDemo(run);
    map.HeaderEvents = std::move(map.BlockEvents); // the header is no cut
    map.BlockEvents.clear();
    std::uint64_t blocks = 0;
    while (PlayBlock(run)) {
        ObserveBlockEnd(map, run);
        TellBlocksPlayed(++blocks);
    }
}
