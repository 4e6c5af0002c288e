// The camera's frame: the point in the camera's own axes (right, up, ahead), then the four
// sides of the picture, whose slopes are half its width and height over the focal length.
#include "map/model/shot_frame.h"

#include <cmath>

namespace {

// tan(45 degrees), and the same scaled to the picture's height.
constexpr Real SpreadAcross = 1;
constexpr Real SpreadUp = SpreadAcross * 200 / 320;
// Nearer than this, a point is behind the lens.
constexpr Real NearPlane = 1;

Vec3 Minus(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

Real Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool Normalise(Vec3& a)
{
    Real length = std::hypot(a.x, a.y, a.z);
    if (!(length > 0))
        return false;
    a = Vec3{a.x / length, a.y / length, a.z / length};
    return true;
}

} // namespace

bool InFrame(const Vec3& eye, const Vec3& target, const Vec3& point)
{
    Vec3 forward = Minus(target, eye);
    if (!Normalise(forward))
        return false;
    // Looking straight up or down, the picture's top points along y.
    Vec3 worldUp = std::fabs(forward.z) > 0.999 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    Vec3 right = Cross(forward, worldUp);
    Normalise(right);
    Vec3 up = Cross(right, forward);
    Vec3 d = Minus(point, eye);
    Real across = Dot(d, right);
    Real high = Dot(d, up);
    Real ahead = Dot(d, forward);
    return ahead > NearPlane && std::fabs(across) <= ahead * SpreadAcross &&
           std::fabs(high) <= ahead * SpreadUp;
}
