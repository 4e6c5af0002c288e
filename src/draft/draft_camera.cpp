// Trying cameras: every trial is measured on every block the focus entity spends in the
// areas, so the choice sees the whole demo in one pass and keeps nothing of it.
#include "draft/draft_camera.h"

#include "areas/area_lookup.h"
#include "areas/area_shape.h"
#include "map/model/shot_frame.h"
#include "text/numbers.h"

#include <cmath>

namespace {

// The focus entity's box around its origin, which a camera must never stand in.
constexpr Real PlayerHalfWidth = 16;
// The origin is not at the middle of the box's height: it reaches 24 down and 32 up.
constexpr Real PlayerBelow = 24;
constexpr Real PlayerAbove = 32;

// Rounds down and not towards zero: 13 becomes 8, and -3 becomes -8.
Real OnGrid(Real value)
{
    return std::floor(value / DraftGrid) * DraftGrid;
}

Vec3 OnGrid(const Vec3& p)
{
    return Vec3{OnGrid(p.x), OnGrid(p.y), OnGrid(p.z)};
}

// A grid of three by three high places of the area, those inside it.
void AddStays(const AreaRecord& area, std::vector<Vec3>& stays)
{
    // Three x and three y places at one shared height give up to nine stay points.
    Real xs[3], ys[3], z;
    if (area.Kind == AreaKind::Sphere) {
        const Vec3& c = SphereCentre(area);
        // The factors keep even the corner places inside: for radius 100 the offsets are 40, 40
        // and 56, about 80 from the centre.
        Real r = OnGrid(SphereRadius(area) * 0.4);
        xs[0] = c.x - r, xs[1] = c.x, xs[2] = c.x + r;
        ys[0] = c.y - r, ys[1] = c.y, ys[2] = c.y + r;
        z = c.z + OnGrid(SphereRadius(area) * 0.6);
    } else {
        const Vec3& a = area.PointA;
        const Vec3& b = area.PointB;
        // The outer places lie a grid step in from the faces, with PointA taken as the low corner
        // and PointB as the high one. A box from 0 to 100 gives 8, 48 and 88.
        xs[0] = OnGrid(a.x + DraftGrid), xs[1] = OnGrid((a.x + b.x) / 2), xs[2] = OnGrid(b.x - DraftGrid);
        ys[0] = OnGrid(a.y + DraftGrid), ys[1] = OnGrid((a.y + b.y) / 2), ys[2] = OnGrid(b.y - DraftGrid);
        z = OnGrid(b.z - DraftGrid);
    }
    for (Real y : ys)
        for (Real x : xs) {
            // Snapping to the grid, or the step inwards in a box narrower than the grid, can carry
            // a place out of the area, so each is tested again. A small area may yield no stay
            // point at all.
            Vec3 stay = OnGrid(Vec3{x, y, z});
            if (PointInArea(stay, area))
                stays.push_back(stay);
        }
}

// The bounds belong to the box: a stay point exactly 16 to the side or 32 above still counts as
// inside.
bool InPlayerBox(const Vec3& stay, const Vec3& focus)
{
    return std::fabs(stay.x - focus.x) <= PlayerHalfWidth &&
           std::fabs(stay.y - focus.y) <= PlayerHalfWidth && stay.z - focus.z >= -PlayerBelow &&
           stay.z - focus.z <= PlayerAbove;
}

// The direction from the stay point to the entity; false when they are one point.
bool DirectionTo(const Vec3& from, const Vec3& to, Vec3& direction)
{
    Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
    Real length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written as a negation so that a length that is not a number is refused too; direction is
    // then left as it was.
    if (!(length > 0))
        return false;
    direction = Vec3{d.x / length, d.y / length, d.z / length};
    return true;
}

// Multiplies rather than divides, and a camera without measured time meets no goal. For 50 seconds
// in the areas, at least 45 must be near.
bool MeetsNear(const CameraFigures& f)
{
    return f.Time > 0 && f.Near >= NearShareGoal * f.Time;
}

bool MeetsFrame(const CameraFigures& f)
{
    return f.Time > 0 && f.InFrame >= InFrameShareGoal * f.Time;
}

} // namespace

void StartTrials(CameraTrials& trials, std::vector<const AreaRecord*> areas, const Vec3& centre,
                 const PlacedCamera* before)
{
    // The trials keep pointers to the records, so the area list must outlive them.
    trials.Areas = std::move(areas);
    trials.Trials.clear();
    trials.WasInside = false;
    // This must go in before the stay points, as PlaceCameraForArea reads it back from the front.
    if (before != nullptr)
        trials.Trials.push_back(CameraTrial{*before, 0, {}, false, true});
    std::vector<Vec3> stays;
    for (const AreaRecord* area : trials.Areas)
        AddStays(*area, stays);
    // The view is snapped like the stay points, so the comparison below is between grid points.
    Vec3 view = OnGrid(centre);
    for (const Vec3& stay : stays) {
        CameraTrial following;
        following.Camera = PlacedCamera{stay, UnsetPoint, {}};
        trials.Trials.push_back(following);
        // A fixed view of the stay point itself has no direction, so only the following trial is
        // made.
        if (SamePoint(stay, view))
            continue;
        CameraTrial fixed;
        fixed.Camera = PlacedCamera{stay, view, {}};
        trials.Trials.push_back(fixed);
    }
}

bool InTrialAreas(const CameraTrials& trials, const Vec3& focus)
{
    for (const AreaRecord* area : trials.Areas)
        if (PointInArea(focus, *area))
            return true;
    return false;
}

// Adds one step to every trial. Blocks must come in demo order, because the swing compares each
// direction with the one before.
void TryBlock(CameraTrials& trials, const Vec3& focus, Real step, bool inside)
{
    // The old flag is taken before it is overwritten, and the new one is stored even for a block
    // outside, so that the next entry starts a fresh swing.
    bool continues = trials.WasInside;
    trials.WasInside = inside;
    if (!inside)
        return;
    for (CameraTrial& trial : trials.Trials) {
        PlacedCamera& camera = trial.Camera;
        CameraFigures& f = camera.Figures;
        Real distance = Distance(camera.Stay, focus);
        bool follows = IsUnset(camera.View);
        f.Time += step;
        f.DistanceSum += distance * step;
        if (distance <= NearDistance)
            f.Near += step;
        if (InFrame(camera.Stay, follows ? focus : camera.View, focus))
            f.InFrame += step;
        // Once set it stays: a single block in the box rules the stay point out, whatever its
        // step.
        if (InPlayerBox(camera.Stay, focus))
            trial.Disqualified = true;
        Vec3 direction;
        if (follows && DirectionTo(camera.Stay, focus, direction)) {
            // On entry the direction is only remembered; the jump from the last visit is no turn
            // of the camera.
            if (continues) {
                const Vec3& d = trial.LastDirection;
                // One minus the cosine of the turn: 0 for none, 1 for a quarter turn, 2 for a half
                // turn.
                trial.Swing += 1 - (d.x * direction.x + d.y * direction.y + d.z * direction.z);
            }
            trial.LastDirection = direction;
        }
    }
}

// Chooses in stages, each used only when the one before found nothing: fixed views that meet both
// goals, following views, then a disqualified stay point.
PlacedCamera ChooseCamera(const CameraTrials& trials)
{
    const CameraTrial* best = nullptr;
    // A fixed view that meets both goals, the most in frame.
    for (const CameraTrial& trial : trials.Trials) {
        const CameraFigures& f = trial.Camera.Figures;
        if (trial.OnlyMeasured || trial.Disqualified || IsUnset(trial.Camera.View) || !MeetsNear(f) || !MeetsFrame(f))
            continue;
        if (best == nullptr) {
            best = &trial;
            continue;
        }
        const CameraFigures& b = best->Camera.Figures;
        // Equal time in frame is settled by time near, then by the higher stay point; a full tie
        // keeps the earlier trial.
        if (f.InFrame > b.InFrame || (f.InFrame == b.InFrame && f.Near > b.Near) ||
            (f.InFrame == b.InFrame && f.Near == b.Near && trial.Camera.Stay.z > best->Camera.Stay.z))
            best = &trial;
    }
    if (best != nullptr)
        return best->Camera;
    // A following view: near enough first, then the steadiest, then the highest.
    for (const CameraTrial& trial : trials.Trials) {
        if (trial.OnlyMeasured || trial.Disqualified || !IsUnset(trial.Camera.View))
            continue;
        if (best == nullptr) {
            best = &trial;
            continue;
        }
        bool near = MeetsNear(trial.Camera.Figures);
        bool bestNear = MeetsNear(best->Camera.Figures);
        // Meeting the near goal outranks any difference in swing.
        if (near != bestNear) {
            if (near)
                best = &trial;
            continue;
        }
        // When both miss the goal, more time near wins and swing decides only between equals.
        if (!near && trial.Camera.Figures.Near != best->Camera.Figures.Near) {
            if (trial.Camera.Figures.Near > best->Camera.Figures.Near)
                best = &trial;
            continue;
        }
        if (trial.Swing < best->Swing ||
            (trial.Swing == best->Swing && trial.Camera.Stay.z > best->Camera.Stay.z))
            best = &trial;
    }
    if (best != nullptr)
        return best->Camera;
    // Every stay point stood in the entity's box at some time: the first one all the same.
    for (const CameraTrial& trial : trials.Trials)
        if (!trial.OnlyMeasured)
            return trial.Camera;
    // Reached only when the areas gave no stay point. The present camera is then the answer, so
    // StartTrials must have been given one.
    return trials.Trials.front().Camera;
}

std::string DraftPointText(const Vec3& point)
{
    return "(" + RealToText(point.x, 0) + "," + RealToText(point.y, 0) + "," +
           RealToText(point.z, 0) + ")";
}

std::string StayLineText(const PlacedCamera& camera)
{
    std::string line = "P " + DraftPointText(camera.Stay);
    // Leaving out the V part is what marks a view that follows the entity.
    if (!IsUnset(camera.View))
        line += " V " + DraftPointText(camera.View);
    return line;
}
