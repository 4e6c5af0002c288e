// The camera steps at their seam: what CameraBlockEnd and TrackRecordEnd tell the sink, and
// the state they leave, for one call from a given state. The events are shown as the CAM lines
// lensmith writes for them.
#include "area_file.h"

#include "camera/camera_cuts.h"
#include "camera/tracking.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Three boxes side by side along x, each with a camera of its own; the middle one overlaps
// both others. Only the second looks at a point.
constexpr const char* Level = "P (50,50,50)\r\n"
                              "C (0,0,0) (100,100,100)\r\n"
                              "P (150,50,50) V (150,90,50)\r\n"
                              "C (100,0,0) (200,100,100)\r\n"
                              "P (60,60,60)\r\n"
                              "C (50,0,0) (150,100,100)\r\n";

// The three camera points repeat the P lines of Level and have to change with them. First belongs
// to the box from x 0 to 100, Second to the one from 100 to 200, and Middle to the one from 50 to
// 150, which is listed last.
const Vec3 First{50, 50, 50};
const Vec3 Second{150, 50, 50};
// The view point of the second box. The other two boxes have an unset view, meaning that their
// cameras look at the focus entity.
const Vec3 SecondView{150, 90, 50};
const Vec3 Middle{60, 60, 60};

// The sink's events as CAM lines.
std::vector<std::string> EventLines(const std::vector<TimedCamEvent>& events)
{
    std::vector<std::string> lines;
    for (const TimedCamEvent& event : events)
        lines.push_back(CamEventLine(event.TimeText, event.Event, "eyes"));
    return lines;
}

struct CutCase {
    const char* Name;
    Vec3 Stay;                // the camera before the block end
    Vec3 View;
    Vec3 Focus;
    bool Priorities;          // /P
    // False holds back a cut into an area, while a change to the default view is still told.
    bool TimeRead;
    std::vector<std::string> Lines;
    Vec3 StayAfter;
    Vec3 ViewAfter;
};

void PrintTo(const CutCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The x of the focus picks the boxes: 10 lies in the first, 180 in the second, 75 in the first and
// the last, 500 in none. At 75 a camera at First stays unless priorities are on, while one at
// Second, whose box does not hold 75, changes to Middle. A view line appears when the view point
// changes, so a cut between two unset views prints the stay line alone. Going to the default view
// unsets the stay point but leaves the view point as it was.
const CutCase CutCases[] = {
    {"FromTheDefaultViewIntoAnArea", UnsetPoint, UnsetPoint, {10, 10, 10}, false, true,
     {"7.5 stay 50.00000 50.00000 50.00000"}, First, UnsetPoint},
    {"NoCutBeforeTheFirstTimeLine", UnsetPoint, UnsetPoint, {10, 10, 10}, false, false, {},
     UnsetPoint, UnsetPoint},
    {"IntoAnAreaThatLooksAtAPoint", UnsetPoint, UnsetPoint, {180, 10, 10}, false, true,
     {"7.5 stay 150.00000 50.00000 50.00000", "7.5 view 150.00000 90.00000 50.00000"}, Second,
     SecondView},
    {"BackToTheFocusEntityFromAViewPoint", Second, SecondView, {10, 10, 10}, false, true,
     {"7.5 stay 50.00000 50.00000 50.00000", "7.5 view e4"}, First, UnsetPoint},
    {"StaysWhileInAnAreaOfItsCamera", First, UnsetPoint, {75, 10, 10}, false, true, {}, First,
     UnsetPoint},
    {"WithPrioritiesTheAreaListedLastWins", First, UnsetPoint, {75, 10, 10}, true, true,
     {"7.5 stay 60.00000 60.00000 60.00000"}, Middle, UnsetPoint},
    {"ASearchTakesTheAreaListedLast", Second, SecondView, {75, 10, 10}, false, true,
     {"7.5 stay 60.00000 60.00000 60.00000", "7.5 view e4"}, Middle, UnsetPoint},
    {"OutsideEveryAreaTheDefaultView", Second, SecondView, {500, 10, 10}, false, true,
     {"7.5 eyes"}, UnsetPoint, SecondView},
    {"OutsideEveryAreaEvenBeforeTheFirstTimeLine", First, UnsetPoint, {500, 10, 10}, false,
     false, {"7.5 eyes"}, UnsetPoint, UnsetPoint},
    {"TheDefaultViewStaysOn", UnsetPoint, UnsetPoint, {500, 10, 10}, false, true, {}, UnsetPoint,
     UnsetPoint},
    {"AStayPointWithAnUnsetCoordinateKeepsTheCamera", {UNSET, 5, 5}, UnsetPoint, {500, 10, 10},
     false, true, {}, {UNSET, 5, 5}, UnsetPoint},
};

class CameraBlockEndCases : public testing::TestWithParam<CutCase> {};

TEST_P(CameraBlockEndCases, TellTheChangesOfTheCamera)
{
    const CutCase& c = GetParam();
    AreaList areas;
    AreaListGuard guard{areas};
    ReadAreaText(Level, areas);
    std::vector<TimedCamEvent> events;
    CamSink sink;
    StartCamEventList(sink, events);
    // The time goes in as number and as text; the text is what the expected lines begin with.
    SetCamTime(sink, 7.5, "7.5");
    CameraSwitches switches;
    switches.FocusEntity = 4;
    switches.AreaPriorities = c.Priorities;
    // CameraMoved starts as true, so a case that expects false shows that the call cleared it.
    CameraState camera{c.Stay, c.View, true};

    CameraBlockEnd(camera, sink, areas, switches, c.Focus, c.TimeRead);

    EXPECT_EQ(EventLines(events), c.Lines);
    EXPECT_EQ(Coords(camera.CurrentStay), Coords(c.StayAfter));
    EXPECT_EQ(Coords(camera.CurrentView), Coords(c.ViewAfter));
    // Moved means a cut to a new stay point: Second to First gives true, staying at First gives
    // false, and so does First to the default view, whose stay point is unset.
    EXPECT_EQ(camera.CameraMoved, !SamePoint(c.Stay, c.StayAfter) && !IsUnset(c.StayAfter));
}

INSTANTIATE_TEST_SUITE_P(Cuts, CameraBlockEndCases, testing::ValuesIn(CutCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TrackCase {
    const char* Name;
    CameraSwitches Switches;
    TrackState Before;
    Vec3 CameraView;          // UnsetPoint: the camera looks at the focus entity
    bool CameraMoved;
    Sighting Seen;
    std::vector<std::string> Lines;
    std::uint16_t TrackedAfter;
    // False leaves the projectile to be dropped by TrackBlockEnd, as its own test shows.
    bool KeepAfter;
    Real StartAfter;
};

void PrintTo(const TrackCase& c, std::ostream* out)
{
    *out << c.Name;
}

// Filled by position, so the order of the members in CameraSwitches matters. The second value
// turns tracking on, and the last one confines it to the areas of the current camera.
constexpr CameraSwitches Tracking{1, true, 1, false, false};
constexpr CameraSwitches TrackingInside{1, true, 1, false, true};
constexpr CameraSwitches NoTracking{1, false, 1, false, false};

// A rocket the focus entity fired, 50 units away at time 3, inside the first box.
constexpr Sighting Fired{7, {20, 20, 20}, true, 50, true, 3};

Sighting With(Sighting seen, std::uint16_t entity, Real distance, bool fired, Real time)
{
    seen.Entity = entity;
    seen.Distance = distance;
    seen.FocusFired = fired;
    seen.Time = time;
    return seen;
}

Sighting Outside(Sighting seen)
{
    seen.Pos = {500, 20, 20};
    return seen;
}

const TrackState Idle{};
// Entity 7, followed since time 3. KeepTracking is false, so a true afterwards has to come from
// the record under test.
const TrackState Following{7, 3, false, {}};

// Starting needs the switch, the firing frame, a nonzero entity and a distance under the reach: 50
// starts, 100 does not. Going on ignores the distance, so 900 still passes, but counts the time
// from the start at 3: at 4 the projectile is kept, at 4.5 it is not. A record that fails to keep
// it leaves TrackedEntity at 7 and KeepTracking false. The start stays at 3 when tracking goes on.
const TrackCase TrackCases[] = {
    {"StartsOnAProjectileTheFocusEntityFired", Tracking, Idle, UnsetPoint, false, Fired,
     {"3 view e7"}, 7, true, 3},
    {"StartsSilentlyWhileTheCameraLooksAtAPoint", Tracking, Idle, SecondView, false, Fired, {}, 7,
     true, 3},
    {"NotWithoutTheSwitch", NoTracking, Idle, UnsetPoint, false, Fired, {}, 0, false, 0},
    {"NotWithoutTheFiringFrame", Tracking, Idle, UnsetPoint, false, With(Fired, 7, 50, false, 3),
     {}, 0, false, 0},
    {"NotAtTheReach", Tracking, Idle, UnsetPoint, false, With(Fired, 7, 100, true, 3), {}, 0,
     false, 0},
    {"NeverEntityZero", Tracking, Idle, UnsetPoint, false, With(Fired, 0, 50, true, 3), {}, 0,
     false, 0},
    {"GoesOnWithinTheTrackingTime", Tracking, Following, UnsetPoint, false,
     With(Fired, 7, 900, false, 4), {}, 7, true, 3},
    {"NotBeyondTheTrackingTime", Tracking, Following, UnsetPoint, false,
     With(Fired, 7, 900, false, 4.5), {}, 7, false, 3},
    {"NotAfterTheCameraMoved", Tracking, Following, UnsetPoint, true,
     With(Fired, 7, 900, false, 3.5), {}, 7, false, 3},
    {"NotOutsideTheCamerasAreasWithV", TrackingInside, Following, UnsetPoint, false,
     Outside(With(Fired, 7, 900, false, 3.5)), {}, 7, false, 3},
    {"OutsideTheCamerasAreasWithoutV", Tracking, Following, UnsetPoint, false,
     Outside(With(Fired, 7, 900, false, 3.5)), {}, 7, true, 3},
    {"AnotherProjectileWhileOneIsFollowed", Tracking, Following, UnsetPoint, false,
     With(Fired, 9, 50, true, 3.5), {}, 7, false, 3},
};

class TrackRecordEndCases : public testing::TestWithParam<TrackCase> {};

TEST_P(TrackRecordEndCases, StartOrKeepTheTracking)
{
    const TrackCase& c = GetParam();
    AreaList areas;
    AreaListGuard guard{areas};
    ReadAreaText(Level, areas);
    std::vector<TimedCamEvent> events;
    CamSink sink;
    StartCamEventList(sink, events);
    std::ostringstream time;
    time << c.Seen.Time;
    SetCamTime(sink, c.Seen.Time, time.str());
    TrackState track = c.Before;
    // The camera stands at First, so its area is the box up to x 100, which holds the position of
    // Fired.
    CameraState camera{First, c.CameraView, c.CameraMoved};

    TrackRecordEnd(track, sink, camera, areas, c.Switches, c.Seen);

    EXPECT_EQ(EventLines(events), c.Lines);
    EXPECT_EQ(track.TrackedEntity, c.TrackedAfter);
    EXPECT_EQ(track.KeepTracking, c.KeepAfter);
    EXPECT_EQ(track.TrackStart, c.StartAfter);
    // The position is compared just for a kept projectile; the other cases leave it open.
    if (c.KeepAfter) {
        EXPECT_EQ(Coords(track.TrackedPos), Coords(c.Seen.Pos));
    }
}

INSTANTIATE_TEST_SUITE_P(Tracking, TrackRecordEndCases, testing::ValuesIn(TrackCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The end of a block drops a projectile no record kept, turning the camera back to the focus
// entity, whatever it looked at before.
TEST(TrackBlockEnd, DropsAProjectileNoRecordKept)
{
    std::vector<TimedCamEvent> events;
    CamSink sink;
    StartCamEventList(sink, events);
    SetCamTime(sink, 5, "5");
    // A copy, because the constant cannot be changed; entity 4 lets the expected line name the
    // focus entity.
    CameraSwitches switches = Tracking;
    switches.FocusEntity = 4;
    TrackState kept{7, 3, true, {}};
    TrackBlockEnd(kept, sink, switches);
    EXPECT_EQ(kept.TrackedEntity, 7);
    TrackState dropped{7, 3, false, {}};
    TrackBlockEnd(dropped, sink, switches);
    EXPECT_EQ(dropped.TrackedEntity, 0);
    // Both calls share one sink, so the single line also shows that the kept projectile caused no
    // event.
    EXPECT_EQ(EventLines(events), (std::vector<std::string>{"5 view e4"}));
}

} // namespace
