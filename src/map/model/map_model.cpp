// Looking up a camera by its stay point.
#include "map/model/map_model.h"

int CameraOfStay(const MapModel& map, const Vec3& stay)
{
    std::uint32_t place = FindPoint(map.CameraByStay, PointHash(stay), [&](std::uint32_t camera) {
        return SamePoint(map.Cameras[camera].Stay, stay);
    });
    return place == NoPlace ? DefaultViewCamera : static_cast<int>(place);
}
