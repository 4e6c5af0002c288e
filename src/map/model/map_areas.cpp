// Collecting the areas and their cameras. Stay points are told apart exactly, as the camera
// cuts compare them.
#include "map/model/map_areas.h"

#include "areas/area_lookup.h"
#include "areas/area_shape.h"
#include "map/model/map_text.h"
#include "platform/process.h"

#include <cmath>
#include <set>
#include <tuple>

namespace {

int CameraFor(MapModel& map, const Vec3& stay)
{
    PointKey key{stay.x, stay.y, stay.z};
    auto found = map.CameraByStay.find(key);
    if (found != map.CameraByStay.end())
        return found->second;
    int camera = static_cast<int>(map.Cameras.size());
    map.Cameras.push_back(MapCamera{stay, {}, {}, false, 0, {}});
    map.CameraByStay.emplace(key, camera);
    return camera;
}

// The views already given to each camera, told apart exactly as SamePoint does, so that a
// camera of many areas is not searched through for each.
using CameraView = std::tuple<int, Real, Real, Real>;

void AddView(MapCamera& camera, int index, const Vec3& view, std::set<CameraView>& known)
{
    if (IsUnset(view)) {
        camera.HasUnsetView = true;
        return;
    }
    if (known.emplace(index, view.x, view.y, view.z).second)
        camera.Views.push_back(view);
}

// Below this on every axis the three squares of the differences add up inside the Real range.
constexpr Real SafeDifference = 0x1p62;

bool WithinReach(Real a, Real b)
{
    return std::fabs(a - b) < SafeDifference;
}

} // namespace

bool MapPointInArea(const Vec3& point, const AreaRecord& area)
{
    switch (area.Kind) {
    case AreaKind::Sphere: {
        const Vec3& centre = SphereCentre(area);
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

std::string AreaShapeText(const AreaRecord& area)
{
    switch (area.Kind) {
    case AreaKind::Box:
        return "box from " + PointText(area.PointA) + " to " + PointText(area.PointB);
    case AreaKind::Sphere:
        return "sphere around " + PointText(SphereCentre(area)) + ", radius " +
               ShortNumber(SphereRadius(area)) + (HoldsPoints(area) ? "" : " (holds no point)");
    case AreaKind::None:
    case AreaKind::Note:
        return "no area";
    }
    return "no area";
}

std::string CameraName(const MapModel& map, int camera)
{
    if (camera == DefaultViewCamera)
        return "the default view (" + map.DefaultView + ")";
    const MapCamera& record = map.Cameras[static_cast<std::size_t>(camera)];
    return "the camera at " + PointText(record.Stay) + " (area line " +
           LineList(record.AreaLineNumbers) + ")";
}

void CollectAreas(MapModel& map, const AreaList& list)
{
    std::set<CameraView> views;
    std::vector<const AreaRecord*> records;
    for (const AreaRecord* area = list.Head; area->Next != nullptr; area = area->Next) {
        StopPoint();
        int camera = CameraFor(map, area->Stay);
        map.Cameras[camera].AreaLineNumbers.push_back(area->Line);
        AddView(map.Cameras[camera], camera, area->View, views);
        map.Areas.push_back(MapArea{area, camera, false});
    }
    for (const MapArea& area : map.Areas)
        records.push_back(area.Record);
    map.Grid = MakeAreaGrid(records);
}
