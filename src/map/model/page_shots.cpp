// Shots from the camera's events of each cut, the events lensmith writes as CAM lines, so the
// page shows what the CAM file says even where it differs from the area's points (a tracking
// stop turns the camera to the focus entity whatever the area's view).
#include "map/model/page_shots.h"

#include "camera/cam_writer.h"
#include "map/model/map_text.h"

#include <algorithm>

namespace {

// One event changes the shot's camera or target.
void ApplyCamEvent(const MapModel& map, const TimedCamEvent& timed, PageShot& shot)
{
    const CamEvent& event = timed.Event;
    shot.TimeText = timed.TimeText;
    switch (event.Kind) {
    case CamEventKind::DefaultView:
        shot.CameraText = map.DefaultView;
        break;
    case CamEventKind::Stay:
        shot.CameraText = CamPointText(event.Point);
        break;
    case CamEventKind::Entity:
        shot.LookText = "e" + std::to_string(event.Entity);
        shot.LooksAtPoint = false;
        shot.LookEntity = event.Entity;
        break;
    case CamEventKind::View:
        shot.LookText = CamPointText(event.Point);
        shot.LooksAtPoint = true;
        shot.LookPoint = event.Point;
        break;
    }
}

PageShot HeaderShot(const MapModel& map)
{
    PageShot shot;
    for (const TimedCamEvent& event : map.HeaderEvents)
        ApplyCamEvent(map, event, shot);
    return shot;
}

std::string SecondsText(Real seconds)
{
    return RoundedNumber(seconds, 2) + " s";
}

std::string CameraName(const MapModel& map, int camera)
{
    if (camera == DefaultViewCamera)
        return "the default view (" + map.DefaultView + ")";
    const MapCamera& record = map.Cameras[static_cast<std::size_t>(camera)];
    return "the camera at " + PointText(record.Stay) + " (area line " + LineList(record.AreaLineNumbers) + ")";
}

} // namespace

std::vector<Real> PlayTimes(const MapModel& map)
{
    std::vector<Real> times;
    times.reserve(map.Path.size());
    for (const MapPoint& point : map.Path) {
        Real time = point.Timed ? point.Time : 0;
        times.push_back(times.empty() ? time : std::max(times.back(), time));
    }
    return times;
}

std::vector<PageShot> ShotsOfMap(const MapModel& map, const std::vector<Real>& times)
{
    std::vector<PageShot> shots{HeaderShot(map)};
    shots.front().Start = times.empty() ? 0 : std::min<Real>(0, times.front());
    for (std::size_t i = 0; i < map.Cuts.size(); ++i) {
        PageShot shot = shots.back();
        shot.Cut = i;
        shot.Camera = map.Cuts[i].Camera;
        for (const TimedCamEvent& event : map.Cuts[i].Events)
            ApplyCamEvent(map, event, shot);
        shot.Start = std::max(shots.back().Start, map.Cuts[i].Events.back().Time);
        shots.push_back(std::move(shot));
    }
    Real end = times.empty() ? 0 : times.back();
    for (std::size_t i = 0; i < shots.size(); ++i) {
        Real next = i + 1 < shots.size() ? shots[i + 1].Start : std::max(end, shots[i].Start);
        shots[i].Length = next - shots[i].Start;
    }
    // A shot that another replaces at its own start is never on screen: the header's shot
    // when the first block cuts at time 0, or a cut at a time the demo repeats. Left in, it
    // would be listed, counted as a flash and make the next camera seem to come back.
    std::vector<PageShot> seen;
    seen.reserve(shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i)
        if (shots[i].Length > 0 || i + 1 == shots.size())
            seen.push_back(std::move(shots[i]));
    return seen;
}

// The last shot ends with the demo, not with a cut, so it is no flash; a comeback needs the
// camera to change twice.
std::vector<ShotCheck> CheckShots(const MapModel& map, const std::vector<PageShot>& shots)
{
    std::vector<ShotCheck> checks;
    for (std::size_t i = 1; i + 1 < shots.size(); ++i) {
        const PageShot& shot = shots[i];
        if (shot.Length < ShortShotLength)
            checks.push_back({i, shot.Start, "shot " + std::to_string(i + 1) + " at " +
                                                 shot.TimeText + " lasts only " +
                                                 SecondsText(shot.Length) + ": " +
                                                 CameraName(map, shot.Camera)});
        const PageShot& before = shots[i - 1];
        const PageShot& after = shots[i + 1];
        if (shot.Camera != before.Camera && after.Camera == before.Camera &&
            shot.Length < ComebackLength)
            checks.push_back({i + 1, after.Start,
                              CameraName(map, after.Camera) + " comes back at " +
                                  after.TimeText + " after one shot of " +
                                  SecondsText(shot.Length)});
    }
    std::stable_sort(checks.begin(), checks.end(),
                     [](const ShotCheck& a, const ShotCheck& b) { return a.Time < b.Time; });
    return checks;
}
