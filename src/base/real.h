// Real, the program's one number type, Vec3 points and the UNSET mark, with the checked
// arithmetic that keeps every result inside the Real range.
#pragma once

#include <cstdint>

using Real = double;

struct Vec3 {
    Real x = 0;
    Real y = 0;
    Real z = 0;
};

// A coordinate exactly equal to UNSET has no value.
inline constexpr Real UNSET = 9457864;
inline constexpr Vec3 UnsetPoint{UNSET, UNSET, UNSET};

// Magnitudes from RealRangeLimit on are beyond the Real range; non-zero magnitudes below
// RealSmallest become 0.
inline constexpr Real RealRangeLimit = 0x1p127;
inline constexpr Real RealSmallest = 0x1p-128;

inline bool IsUnset(const Vec3& p)
{
    return p.x == UNSET && p.y == UNSET && p.z == UNSET;
}

inline bool HasUnsetComponent(const Vec3& p)
{
    return p.x == UNSET || p.y == UNSET || p.z == UNSET;
}

inline bool SamePoint(const Vec3& a, const Vec3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Each operation ends the run with code 205 when its result is beyond the Real range.
Real RealSum(Real a, Real b);
Real RealDifference(Real a, Real b);
Real RealSquare(Real a);
Real RealRoot(Real a);

// The distance between two points: the squares of the differences summed in the order
// x, y, z, then the square root.
Real Distance(const Vec3& a, const Vec3& b);
