// The shot checks, kind by kind. The last shot ends with the demo, not with a cut, so it is no
// flash; a comeback needs the camera to change twice.
#include "map/model/shot_checks.h"

#include "map/model/map_areas.h"
#include "map/model/map_checks.h"
#include "map/model/map_text.h"
#include "map/model/shot_frame.h"
#include "map/model/stop_sort.h"
#include "text/numbers.h"
#include "platform/process.h"

#include <algorithm>

namespace {

std::string SecondsText(Real seconds)
{
    return RoundedNumber(seconds, 2) + " s";
}

// The time as the CAM lines print it.
std::string CamTimeText(Real time)
{
    return RealToText(time, 8);
}

std::string ShotName(const PageShot& shot, std::size_t index)
{
    return "shot " + std::to_string(index + 1) + " at " + shot.TimeText;
}

// One kind's findings in time order, the first MaxFindingsPerKind of them.
void AddKind(std::vector<ShotCheck>& checks, std::vector<ShotCheck> kind, const char* rest)
{
    StableSortWithStops(kind, [](const ShotCheck& a, const ShotCheck& b) { return a.Time < b.Time; });
    std::size_t shown = std::min(kind.size(), MaxFindingsPerKind);
    checks.insert(checks.end(), kind.begin(), kind.begin() + static_cast<long>(shown));
    if (kind.size() > shown)
        checks.push_back({NoShot, 0, MoreFindingsText(kind.size() - shown, rest)});
}

std::vector<ShotCheck> ShortShots(const MapModel& map, const std::vector<PageShot>& shots)
{
    std::vector<ShotCheck> found;
    for (std::size_t i = 1; i + 1 < shots.size(); ++i)
        if (shots[i].Length < ShortShotLength)
            found.push_back({i, shots[i].Start, ShotName(shots[i], i) + " lasts only " +
                                                    SecondsText(shots[i].Length) + ": " +
                                                    CameraName(map, shots[i].Camera)});
    return found;
}

std::vector<ShotCheck> Comebacks(const MapModel& map, const std::vector<PageShot>& shots)
{
    std::vector<ShotCheck> found;
    for (std::size_t i = 1; i + 1 < shots.size(); ++i) {
        StopPoint();
        const PageShot& before = shots[i - 1];
        const PageShot& shot = shots[i];
        const PageShot& after = shots[i + 1];
        if (shot.Camera != before.Camera && after.Camera == before.Camera &&
            shot.Length < ComebackLength)
            found.push_back({i + 1, after.Start, CameraName(map, after.Camera) + " comes back at " +
                                                     after.TimeText + " after one shot of " +
                                                     SecondsText(shot.Length)});
    }
    return found;
}

// A cut whose lines carry a time before one the demo has already shown: the film can show it
// only once it gets back to where it was.
std::vector<ShotCheck> CutsWhileTimeGoesBack(const MapModel& map, const std::vector<Real>& times,
                                             const std::vector<PageShot>& shots)
{
    std::vector<ShotCheck> found;
    for (const MapCut& cut : map.Cuts) {
        StopPoint();
        const TimedCamEvent& last = cut.Events.back();
        Real played = times[cut.Block];
        if (!(last.Time < played))
            continue;
        found.push_back({ShotAt(shots, played), played,
                         "the CAM lines at " + last.TimeText +
                             " are written while the time goes back, after " +
                             CamTimeText(played) + ", so the film shows them only then"});
    }
    return found;
}

// What the shot's camera looks at in the block: its view point, the focus entity or the
// projectile it follows; false when that is nowhere in the block.
bool TargetInBlock(const MapModel& map, const PageShot& shot, bool looksAtFocus,
                   std::size_t block, Vec3& target)
{
    if (shot.LooksAtPoint) {
        target = shot.LookPoint;
        return true;
    }
    const MapPoint& focus = map.Path[block];
    if (looksAtFocus) {
        target = Vec3{focus.X, focus.Y, focus.Z};
        return true;
    }
    auto startsAfter = [](std::size_t b, const MapFlight& f) { return b < f.StartBlock; };
    auto after = std::upper_bound(map.Flights.begin(), map.Flights.end(), block, startsAfter);
    if (after == map.Flights.begin())
        return false;
    const MapFlight& flight = *(after - 1);
    std::size_t step = block - flight.StartBlock;
    if (flight.Entity != shot.LookEntity || step >= flight.Points.size())
        return false;
    target = flight.Points[step];
    return true;
}

// The share of a fixed camera's shot, block by block, that has the focus entity out of frame;
// the time of a block runs to the next block's.
Real ShareOutOfFrame(const MapModel& map, const std::vector<Real>& times, const PageShot& shot)
{
    const Vec3& eye = map.Cameras[static_cast<std::size_t>(shot.Camera)].Stay;
    bool looksAtFocus = !shot.LooksAtPoint && WholeToText(shot.LookEntity) == map.FocusText;
    Real end = shot.Start + shot.Length;
    auto first = std::lower_bound(times.begin(), times.end(), shot.Start);
    Real seen = 0;
    Real out = 0;
    for (auto k = static_cast<std::size_t>(first - times.begin()); k + 1 < times.size(); ++k) {
        StopPoint();
        if (times[k] >= end)
            break;
        Real step = std::min(times[k + 1], end) - times[k];
        Vec3 target;
        if (step <= 0 || !TargetInBlock(map, shot, looksAtFocus, k, target))
            continue;
        const MapPoint& focus = map.Path[k];
        seen += step;
        if (!InFrame(eye, target, Vec3{focus.X, focus.Y, focus.Z}))
            out += step;
    }
    return seen > 0 ? out / seen : 0;
}

std::vector<ShotCheck> OutOfFrame(const MapModel& map, const std::vector<Real>& times,
                                  const std::vector<PageShot>& shots)
{
    std::vector<ShotCheck> found;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        StopPoint();
        const PageShot& shot = shots[i];
        if (shot.Camera == DefaultViewCamera)
            continue;
        Real share = ShareOutOfFrame(map, times, shot);
        if (share > OutOfFrameShare)
            found.push_back({i, shot.Start,
                             ShotName(shot, i) + " has the focus entity out of frame " +
                                 RoundedNumber(100 * share, 0) + "% of its " +
                                 SecondsText(shot.Length) + ": " + CameraName(map, shot.Camera)});
    }
    return found;
}

} // namespace

std::vector<ShotCheck> CheckShots(const MapModel& map, const std::vector<Real>& times,
                                  const std::vector<PageShot>& shots)
{
    std::vector<ShotCheck> checks;
    AddKind(checks, ShortShots(map, shots), "short shots");
    AddKind(checks, Comebacks(map, shots), "comebacks");
    AddKind(checks, CutsWhileTimeGoesBack(map, times, shots),
            "cuts written while the time goes back");
    AddKind(checks, OutOfFrame(map, times, shots), "shots that lose the focus entity");
    return checks;
}
