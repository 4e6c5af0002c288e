// Shots from the CAM lines that lensmith's own steps wrote for each cut: the lines are read
// back, so the page shows what the CAM file says even where it differs from the area's
// points (a tracking stop turns the camera to the focus entity whatever the area's view).
#include "map/model/page_shots.h"

#include "map/model/map_text.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// Three numbers separated by single blanks, as the CAM writer prints them.
Vec3 PointOfText(std::string_view text)
{
    Real values[3] = {0, 0, 0};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (Real& value : values) {
        while (at < end && *at == ' ')
            ++at;
        at = std::from_chars(at, end, value).ptr;
    }
    return Vec3{values[0], values[1], values[2]};
}

// One CAM line, without its line end, changes the shot's camera or target.
void ApplyCamLine(const MapModel& map, std::string_view line, PageShot& shot)
{
    std::size_t blank = line.find(' ');
    if (blank == line.npos)
        return;
    shot.TimeText = std::string(line.substr(0, blank));
    std::string_view rest = line.substr(blank + 1);
    if (rest == map.DefaultView) {
        shot.CameraText = map.DefaultView;
    } else if (StartsWith(rest, "stay ")) {
        shot.CameraText = std::string(rest.substr(5));
    } else if (StartsWith(rest, "view e")) {
        shot.LookText = std::string(rest.substr(5));
        shot.LooksAtPoint = false;
        unsigned entity = 0;
        std::from_chars(rest.data() + 6, rest.data() + rest.size(), entity);
        shot.LookEntity = static_cast<std::uint16_t>(entity);
    } else if (StartsWith(rest, "view ")) {
        shot.LookText = std::string(rest.substr(5));
        shot.LooksAtPoint = true;
        shot.LookPoint = PointOfText(rest.substr(5));
    }
}

PageShot HeaderShot(const MapModel& map)
{
    PageShot shot;
    shot.CameraText = map.DefaultView;
    shot.LookText = "e" + map.FocusText;
    unsigned entity = 0;
    std::from_chars(map.FocusText.data(), map.FocusText.data() + map.FocusText.size(), entity);
    shot.LookEntity = static_cast<std::uint16_t>(entity);
    return shot;
}

Real ParsedTime(const std::string& text)
{
    Real value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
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
        std::string_view lines = map.Cuts[i].Lines;
        while (!lines.empty()) {
            std::size_t end = lines.find('\n');
            ApplyCamLine(map, lines.substr(0, end), shot);
            lines.remove_prefix(end == lines.npos ? lines.size() : end + 1);
        }
        shot.Start = std::max(shots.back().Start, ParsedTime(shot.TimeText));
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
