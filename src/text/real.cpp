// Real arithmetic: doubles held to the Real range, tiny results flushed to zero.
#include "text/real.h"

#include "app/failure.h"

#include <cmath>

namespace {

// Each operation below passes its double result through here, so Distance is checked at every
// intermediate step, not just at the end.
Real Checked(Real value)
{
    Real magnitude = std::fabs(value);
    // Negated so that a NaN, which fails every comparison, aborts too, as for the root of a
    // negative number.
    if (!(magnitude < RealRangeLimit))
        AbortRun(205, "Real arithmetic");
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

Real Distance(const Vec3& a, const Vec3& b)
{
    // A square below RealSmallest becomes 0, so distinct but very close points can have distance
    // 0.
    Real x = RealSquare(RealDifference(a.x, b.x));
    Real y = RealSquare(RealDifference(a.y, b.y));
    Real z = RealSquare(RealDifference(a.z, b.z));
    return RealRoot(RealSum(RealSum(x, y), z));
}
