// The camera's frame, as the page's camera's eye draws it: a camera at a stay point, upright,
// looking at its target with a horizontal field of view of 90 degrees on a picture of 320 by
// 200 pixels.
#pragma once

#include "base/real.h"

// Whether the point is in the picture of a camera at eye looking at target; false when the
// two are one point, which gives the camera no direction.
bool InFrame(const Vec3& eye, const Vec3& target, const Vec3& point);
