// Collecting the areas and their cameras. Stay points are told apart exactly, as the camera
// cuts compare them.
#include "map/model/map_areas.h"

#include "areas/area_lookup.h"

#include <cmath>

namespace {

int CameraFor(MapModel& map, const Vec3& stay)
{
    PointKey key{stay.x, stay.y, stay.z};
    auto found = map.CameraOfStay.find(key);
    if (found != map.CameraOfStay.end())
        return found->second;
    int camera = static_cast<int>(map.Cameras.size());
    map.Cameras.push_back(MapCamera{stay, {}, {}, false, 0, {}});
    map.CameraOfStay.emplace(key, camera);
    return camera;
}

void AddView(MapCamera& camera, const Vec3& view)
{
    if (IsUnset(view)) {
        camera.HasUnsetView = true;
        return;
    }
    for (const Vec3& known : camera.Views)
        if (SamePoint(known, view))
            return;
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
    if (area.Kind == AreaKind::Sphere) {
        const Vec3& centre = area.PointA;
        if (!WithinReach(point.x, centre.x) || !WithinReach(point.y, centre.y) ||
            !WithinReach(point.z, centre.z))
            return false;
    }
    return PointInArea(point, area);
}

void CollectAreas(MapModel& map, const AreaList& list)
{
    // area->Next != nullptr: every record but the tail, which holds no area.
    for (const AreaRecord* area = list.Head; area->Next != nullptr; area = area->Next) {
        int camera = CameraFor(map, area->Stay);
        map.Cameras[camera].AreaLineNumbers.push_back(area->Line);
        AddView(map.Cameras[camera], area->View);
        map.Areas.push_back(MapArea{area, camera, false});
    }
}
