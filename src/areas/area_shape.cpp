// The shapes of an area beside the point test: extents, whether a shape holds any point,
// and overlaps.
#include "areas/area_shape.h"

#include <algorithm>

namespace {

Real Square(Real value)
{
    return value * value;
}

// On each axis the two ranges must meet; where both boxes have depth on an axis, they must
// share more than a face there.
bool BoxesOverlap(const AreaRecord& a, const AreaRecord& b)
{
    const Real aLows[] = {a.PointA.x, a.PointA.y, a.PointA.z};
    const Real aHighs[] = {a.PointB.x, a.PointB.y, a.PointB.z};
    const Real bLows[] = {b.PointA.x, b.PointA.y, b.PointA.z};
    const Real bHighs[] = {b.PointB.x, b.PointB.y, b.PointB.z};
    // The shared range on an axis runs from the larger low to the smaller high. Ranges 0 to 4 and
    // 4 to 8 give 4 and 4 with depth on both sides, so the boxes do not overlap; a flat 4 to 4
    // against 0 to 4 passes this axis.
    for (int axis = 0; axis < 3; ++axis) {
        Real low = std::max(aLows[axis], bLows[axis]);
        Real high = std::min(aHighs[axis], bHighs[axis]);
        if (high < low)
            return false;
        bool bothDeep = aLows[axis] < aHighs[axis] && bLows[axis] < bHighs[axis];
        if (high == low && bothDeep)
            return false;
    }
    return true;
}

bool BoxMeetsSphere(const AreaRecord& box, const AreaRecord& sphere)
{
    const Vec3& c = SphereCentre(sphere);
    // Clamping the centre to the box gives the box's nearest point, and an axis where the centre
    // lies inside adds 0. For x from 0 to 2 and a centre at 5, the gap is 3 and adds 9; radius 3
    // then fails, as 9 < 9 is false. std::clamp needs low <= high, which ReadBox ensures by
    // sorting the corners.
    Real sum = Square(std::clamp(c.x, box.PointA.x, box.PointB.x) - c.x) +
               Square(std::clamp(c.y, box.PointA.y, box.PointB.y) - c.y) +
               Square(std::clamp(c.z, box.PointA.z, box.PointB.z) - c.z);
    return sum < Square(SphereRadius(sphere));
}

bool SpheresMeet(const AreaRecord& a, const AreaRecord& b)
{
    const Vec3& ca = SphereCentre(a);
    const Vec3& cb = SphereCentre(b);
    Real sum = Square(ca.x - cb.x) + Square(ca.y - cb.y) + Square(ca.z - cb.z);
    return sum < Square(SphereRadius(a) + SphereRadius(b));
}

// b, of any kind, against a box.
bool MeetsBox(const AreaRecord& box, const AreaRecord& b)
{
    switch (b.Kind) {
    case AreaKind::Box:
        return BoxesOverlap(box, b);
    case AreaKind::Sphere:
        return BoxMeetsSphere(box, b);
    case AreaKind::None:
    case AreaKind::Note:
        return false;
    }
    return false;
}

// b, of any kind, against a sphere.
bool MeetsSphere(const AreaRecord& sphere, const AreaRecord& b)
{
    switch (b.Kind) {
    case AreaKind::Box:
        // The box goes first whichever area the caller named first.
        return BoxMeetsSphere(b, sphere);
    case AreaKind::Sphere:
        return SpheresMeet(sphere, b);
    case AreaKind::None:
    case AreaKind::Note:
        return false;
    }
    return false;
}

} // namespace

Real DrawnRadius(const AreaRecord& sphere)
{
    return std::max(SphereRadius(sphere), Real{0});
}

AreaExtent ExtentOf(const AreaRecord& area)
{
    switch (area.Kind) {
    case AreaKind::Box:
        return {area.PointA, area.PointB};
    case AreaKind::Sphere: {
        const Vec3& c = SphereCentre(area);
        // A raw radius of -2 around 5 would run from 7 down to 3; DrawnRadius makes it 5 to 5, so
        // Low never passes High.
        Real r = DrawnRadius(area);
        return {{c.x - r, c.y - r, c.z - r}, {c.x + r, c.y + r, c.z + r}};
    }
    case AreaKind::None:
    case AreaKind::Note:
        return {};
    }
    return {};
}

bool HoldsPoints(const AreaRecord& area)
{
    switch (area.Kind) {
    case AreaKind::Box:
        // Faces count, so even a box with equal corners holds that one point.
        return true;
    case AreaKind::Sphere:
        return SphereRadius(area) > 0;
    case AreaKind::None:
    case AreaKind::Note:
        return false;
    }
    return false;
}

bool AreasOverlap(const AreaRecord& a, const AreaRecord& b)
{
    // This must come before the shape tests: they square the radius, which would turn -3 into a
    // reach of 3.
    if (!HoldsPoints(a) || !HoldsPoints(b))
        return false;
    switch (a.Kind) {
    case AreaKind::Box:
        return MeetsBox(a, b);
    case AreaKind::Sphere:
        return MeetsSphere(a, b);
    case AreaKind::None:
    case AreaKind::Note:
        return false;
    }
    return false;
}
