// Shots from the camera's events of each cut, the events lensmith writes as CAM lines, so the
// page shows what the CAM file says even where it differs from the area's points (a tracking
// stop turns the camera to the focus entity whatever the area's view). A shot is known by the
// texts of its camera and target, as the CAM file prints them.
#include "map/model/page_shots.h"

#include "camera/cam_writer.h"
#include "platform/process.h"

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

// The camera and the target as the CAM file has them.
bool ShowsTheSame(const PageShot& a, const PageShot& b)
{
    return a.CameraText == b.CameraText && a.LookText == b.LookText;
}

PageShot AfterCut(const MapModel& map, const PageShot& before, const MapCut& cut)
{
    PageShot shot = before;
    for (const TimedCamEvent& event : cut.Events)
        ApplyCamEvent(map, event, shot);
    return shot;
}

} // namespace

std::vector<Real> PlayTimes(const MapModel& map)
{
    std::vector<Real> times;
    times.reserve(map.Path.size());
    for (const MapPoint& point : map.Path) {
        StopPoint();
        Real time = point.Timed ? point.Time : 0;
        times.push_back(times.empty() ? time : std::max(times.back(), time));
    }
    return times;
}

void KeepCutsThatChange(MapModel& map)
{
    PageShot shot = HeaderShot(map);
    std::vector<MapCut> kept;
    for (MapCut& cut : map.Cuts) {
        StopPoint();
        PageShot after = AfterCut(map, shot, cut);
        if (ShowsTheSame(after, shot))
            continue;
        shot = std::move(after);
        kept.push_back(std::move(cut));
    }
    map.Cuts = std::move(kept);
}

std::vector<PageShot> ShotsOfMap(const MapModel& map, const std::vector<Real>& times)
{
    std::vector<PageShot> shots{HeaderShot(map)};
    shots.front().Start = times.empty() ? 0 : times.front();
    for (std::size_t i = 0; i < map.Cuts.size(); ++i) {
        StopPoint();
        PageShot shot = AfterCut(map, shots.back(), map.Cuts[i]);
        shot.Cut = i;
        shot.Camera = map.Cuts[i].Camera;
        shot.Start = times[map.Cuts[i].Block];
        shots.push_back(std::move(shot));
    }
    // A shot that another replaces at its own start is never on screen: the header's shot
    // when the first block cuts, or a cut at a time the demo repeats. Left in, it would be
    // listed, counted as a flash and make the next camera seem to come back; and the shot
    // after it may show just what the one before it does, which is no cut on screen.
    std::vector<PageShot> seen;
    seen.reserve(shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        StopPoint();
        bool replaced = i + 1 < shots.size() && shots[i + 1].Start <= shots[i].Start;
        if (replaced || (!seen.empty() && ShowsTheSame(seen.back(), shots[i])))
            continue;
        seen.push_back(std::move(shots[i]));
    }
    Real end = times.empty() ? 0 : times.back();
    for (std::size_t i = 0; i < seen.size(); ++i) {
        StopPoint();
        Real next = i + 1 < seen.size() ? seen[i + 1].Start : std::max(end, seen[i].Start);
        seen[i].Length = next - seen[i].Start;
    }
    return seen;
}

std::size_t ShotAt(const std::vector<PageShot>& shots, Real t)
{
    auto startsAfter = [](Real time, const PageShot& shot) { return time < shot.Start; };
    auto after = std::upper_bound(shots.begin(), shots.end(), t, startsAfter);
    return after == shots.begin() ? 0 : static_cast<std::size_t>(after - shots.begin() - 1);
}
