// Collecting the areas and their cameras. Stay points are told apart exactly, as the camera
// cuts compare them.
#include "map/model/map_areas.h"

#include "areas/area_lookup.h"
#include "areas/area_shape.h"
#include "map/model/map_text.h"
#include "platform/process.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Answers the index of the camera with this stay point, appending a new camera when there is none.
// The hash only narrows the search; SamePoint decides. CameraByStay stores these indices, so
// cameras must keep their places once added.
int CameraFor(MapModel& map, const Vec3& stay)
{
    std::uint32_t hash = PointHash(stay);
    std::uint32_t found = FindPoint(map.CameraByStay, hash, [&](std::uint32_t camera) {
        return SamePoint(map.Cameras[camera].Stay, stay);
    });
    if (found != NoPlace)
        return static_cast<int>(found);
    auto camera = static_cast<std::uint32_t>(map.Cameras.size());
    map.Cameras.push_back(MapCamera{stay, {}, {}, false, 0, {}});
    AddPoint(map.CameraByStay, hash, camera);
    return static_cast<int>(camera);
}

// The views already given to the cameras, each as its camera and its place in the camera's
// Views, so that a camera of many areas is not searched through for each.
struct KnownViews {
    // Leads to an entry of Places, not straight to a view: entry 5 may stand for view 2 of camera
    // 1.
    PointIndex Index;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Places;
};

void AddView(MapModel& map, int index, const Vec3& view, KnownViews& known)
{
    MapCamera& camera = map.Cameras[static_cast<std::size_t>(index)];
    // An unset view only raises the flag, so Views holds set points alone.
    if (IsUnset(view)) {
        camera.HasUnsetView = true;
        return;
    }
    auto owner = static_cast<std::uint32_t>(index);
    // The owner is part of the hash and of the comparison, since two cameras may share a view
    // point and each must list it once.
    std::uint32_t hash = PointHash(view, owner);
    std::uint32_t found = FindPoint(known.Index, hash, [&](std::uint32_t place) {
        auto [owning, at] = known.Places[place];
        return owning == owner && SamePoint(map.Cameras[owning].Views[at], view);
    });
    if (found != NoPlace)
        return;
    // Both sizes are read before the push that follows them, so each is the place the new entry is
    // about to get.
    AddPoint(known.Index, hash, static_cast<std::uint32_t>(known.Places.size()));
    known.Places.emplace_back(owner, static_cast<std::uint32_t>(camera.Views.size()));
    camera.Views.push_back(view);
}

// Below this on every axis the three squares of the differences add up inside the Real range.
constexpr Real SafeDifference = 0x1p62;

bool WithinReach(Real a, Real b)
{
    // With each difference below 2^62, a square stays below 2^124 and the sum of three below
    // 2^126. A NaN difference compares false and so counts as out of reach.
    return std::fabs(a - b) < SafeDifference;
}

} // namespace

bool MapPointInArea(const Vec3& point, const AreaRecord& area)
{
    switch (area.Kind) {
    case AreaKind::Sphere: {
        const Vec3& centre = SphereCentre(area);
        // One axis too far is enough to answer false before PointInArea is called.
        if (!WithinReach(point.x, centre.x) || !WithinReach(point.y, centre.y) ||
            !WithinReach(point.z, centre.z))
            return false;
        break;
    }
    case AreaKind::Box:
    case AreaKind::None:
    case AreaKind::Note:
        break;
    }
    return PointInArea(point, area);
}

void AppendAreaShapeText(std::string& out, const AreaRecord& area)
{
    switch (area.Kind) {
    case AreaKind::Box:
        out += "box from ";
        AppendPointText(out, area.PointA);
        out += " to ";
        AppendPointText(out, area.PointB);
        return;
    case AreaKind::Sphere:
        out += "sphere around ";
        AppendPointText(out, SphereCentre(area));
        out += ", radius ";
        AppendShortNumber(out, SphereRadius(area));
        if (!HoldsPoints(area))
            out += " (holds no point)";
        return;
    case AreaKind::None:
    case AreaKind::Note:
        break;
    }
    out += "no area";
}

std::string AreaShapeText(const AreaRecord& area)
{
    std::string text;
    AppendAreaShapeText(text, area);
    return text;
}

std::string CameraName(const MapModel& map, int camera)
{
    if (camera == DefaultViewCamera)
        return "the default view (" + map.DefaultView + ")";
    const MapCamera& record = map.Cameras[static_cast<std::size_t>(camera)];
    return "the camera at " + PointText(record.Stay) + " (area line " +
           LineList(record.AreaLineNumbers) + ")";
}

// Expects a map without areas: Areas is appended to, while the grid numbers this list's records
// from 0.
void CollectAreas(MapModel& map, const AreaList& list)
{
    std::size_t count = 0;
    // The record whose Next is null ends the list and is not taken as an area, so Head must not be
    // null even when there are no areas.
    for (const AreaRecord* area = list.Head; area->Next != nullptr; area = area->Next)
        ++count;
    map.Areas.reserve(count);
    ReservePoints(map.CameraByStay, count);
    KnownViews views;
    std::vector<const AreaRecord*> records;
    records.reserve(count);
    for (const AreaRecord* area = list.Head; area->Next != nullptr; area = area->Next) {
        StopPoint();
        // Stay points A, B, A give cameras 0, 1, 0, and camera 0 collects the lines of the first
        // and third areas.
        int camera = CameraFor(map, area->Stay);
        map.Cameras[camera].AreaLineNumbers.push_back(area->Line);
        AddView(map, camera, area->View, views);
        // The map keeps a pointer to the record, so the list must outlive it.
        map.Areas.push_back(MapArea{area, camera, false});
        // Pushed in step with Areas, so that a grid member is also an index into Areas.
        records.push_back(area);
    }
    map.Grid = MakeAreaGrid(records);
}
