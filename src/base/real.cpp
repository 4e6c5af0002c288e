// Real arithmetic: doubles held to the Real range, tiny results flushed to zero.
#include "base/real.h"

#include "base/failure.h"

#include <cmath>

namespace {

Real Checked(Real value)
{
    Real magnitude = std::fabs(value);
    if (!(magnitude < RealRangeLimit))
        AbortRun(CodeOutOfRange, "Real arithmetic");
    if (magnitude < RealSmallest)
        return 0;
    return value;
}

} // namespace

Real RealSum(Real a, Real b)
{
    return Checked(a + b);
}

Real RealDifference(Real a, Real b)
{
    return Checked(a - b);
}

Real RealSquare(Real a)
{
    return Checked(a * a);
}

Real RealRoot(Real a)
{
    return Checked(std::sqrt(a));
}

namespace {

// A difference that is 0, or whose magnitude lies from 2^-60 to 2^60: its square lies from
// 2^-120 to 2^120, and a sum of three such squares is within the Real range and not below
// its smallest magnitude, so no step of the distance changes or ends anything.
bool Moderate(Real difference)
{
    Real magnitude = std::fabs(difference);
    return magnitude <= 0x1p60 && (magnitude >= 0x1p-60 || magnitude == 0);
}

} // namespace

Real Distance(const Vec3& a, const Vec3& b)
{
    Real dx = a.x - b.x;
    Real dy = a.y - b.y;
    Real dz = a.z - b.z;
    // The common case without the checks, with the same operations in the same order.
    if (Moderate(dx) && Moderate(dy) && Moderate(dz))
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    Real x = RealSquare(RealDifference(a.x, b.x));
    Real y = RealSquare(RealDifference(a.y, b.y));
    Real z = RealSquare(RealDifference(a.z, b.z));
    return RealRoot(RealSum(RealSum(x, y), z));
}
