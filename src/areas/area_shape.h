// The shapes of an area and what is asked of them beside the point test (area_lookup.h):
// where a shape lies, whether it holds any point, and whether two shapes share a point. A
// record of kind None or Note is no area, and holds, reaches and meets nothing. Each
// operation switches over every kind, so a new shape is flagged wherever it is not yet
// handled.
#pragma once

#include "areas/area_list.h"

// A box runs from PointA to PointB; a sphere stands around PointA with the radius in the
// x of PointB.
inline const Vec3& SphereCentre(const AreaRecord& sphere) { return sphere.PointA; }
inline Real SphereRadius(const AreaRecord& sphere) { return sphere.PointB.x; }

// The radius a sphere is drawn with: 0 for one whose radius is not above 0, which holds no
// point and is drawn as its centre.
Real DrawnRadius(const AreaRecord& sphere);

// The smallest box holding what is drawn of an area.
struct AreaExtent {
    Vec3 Low;
    Vec3 High;
};
AreaExtent ExtentOf(const AreaRecord& area);

// False for a sphere whose radius is not above 0, as PointInArea holds.
bool HoldsPoints(const AreaRecord& area);

// True when some point lies in both areas, as PointInArea holds it: boxes include their
// faces, spheres only the points strictly closer than the radius.
bool AreasOverlap(const AreaRecord& a, const AreaRecord& b);
