// The area tests and the two walks over the AreaList. The walks stop at the tail, the one
// record without a Next: it is the reader's open record, which holds no area.
#include "areas/area_lookup.h"

namespace {

bool PointInBox(const Vec3& p, const AreaRecord& box)
{
    return box.PointA.x <= p.x && p.x <= box.PointB.x && box.PointA.y <= p.y &&
           p.y <= box.PointB.y && box.PointA.z <= p.z && p.z <= box.PointB.z;
}

bool PointInSphere(const Vec3& p, const AreaRecord& sphere)
{
    return Distance(p, sphere.PointA) < sphere.PointB.x;
}

} // namespace

bool PointInArea(const Vec3& point, const AreaRecord& area)
{
    switch (area.Kind) {
    case AreaKind::Box:
        return PointInBox(point, area);
    case AreaKind::Sphere:
        return PointInSphere(point, area);
    case AreaKind::None:
    case AreaKind::Note:
        return false;
    }
    return false;
}

bool InAreaWithCamera(const AreaList& list, const Vec3& point, const Vec3& stay)
{
    for (const AreaRecord* area = list.Head; area->Next != nullptr; area = area->Next)
        if (PointInArea(point, *area) && SamePoint(area->Stay, stay))
            return true;
    return false;
}

const AreaRecord* FindArea(const AreaList& list, const Vec3& point)
{
    const AreaRecord* found = nullptr;
    for (const AreaRecord* area = list.Head; area->Next != nullptr; area = area->Next)
        if (PointInArea(point, *area))
            found = area;
    return found;
}
