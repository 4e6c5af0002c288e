// The questions the camera asks of the areas: is a point inside an area, is it inside an
// area with a given stay point, and which area holds it.
#pragma once

#include "areas/area_list.h"

// Boxes include their faces; spheres hold the points strictly closer than the radius.
bool PointInArea(const Vec3& point, const AreaRecord& area);

// True when some area of the list holds the point and has exactly this stay point.
bool InAreaWithCamera(const AreaList& list, const Vec3& point, const Vec3& stay);

// The last area of the list that holds the point, or nullptr.
const AreaRecord* FindArea(const AreaList& list, const Vec3& point);
