// Looking up a camera by its stay point.
#include "map/model/map_model.h"

int CameraOfStay(const MapModel& map, const Vec3& stay)
{
    auto found = map.CameraByStay.find(PointKey{stay.x, stay.y, stay.z});
    return found == map.CameraByStay.end() ? DefaultViewCamera : found->second;
}
