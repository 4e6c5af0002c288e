// Thinning a path for drawing: points that move the drawn line by less than a tolerance are
// dropped, so an hour of demo draws in a few thousand points.
#pragma once

#include "base/real.h"

#include <vector>

struct PlanePoint {
    Real X = 0;
    Real Y = 0;
};

// Keeps the first and the last point and as few others as it can, such that every point
// dropped lies within tolerance of the line through the points kept.
std::vector<PlanePoint> ThinPath(const std::vector<PlanePoint>& points, Real tolerance);
