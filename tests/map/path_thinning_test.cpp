// Path thinning: what it drops stays within the tolerance of what it keeps.
#include "map/model/path_thinning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

double DistanceToSegment(const PlanePoint& p, const PlanePoint& a, const PlanePoint& b)
{
    double dx = b.X - a.X, dy = b.Y - a.Y;
    double length = dx * dx + dy * dy;
    double t = length > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length, 0.0, 1.0) : 0;
    return std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
}

// Every point of the original lies near the kept line between the kept points around it,
// and the kept points are points of the original in their order.
void ExpectFaithful(const std::vector<PlanePoint>& points, const std::vector<PlanePoint>& kept,
                    double tolerance)
{
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.front().X, points.front().X);
    EXPECT_EQ(kept.back().Y, points.back().Y);
    std::size_t segment = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PlanePoint& p = points[i];
        double distance = DistanceToSegment(p, kept[segment], kept[segment + 1]);
        EXPECT_LE(distance, tolerance * (1 + 1e-9)) << "point " << i;
        bool isNextKept = segment + 1 < kept.size() && p.X == kept[segment + 1].X &&
                          p.Y == kept[segment + 1].Y;
        if (isNextKept && segment + 2 < kept.size())
            ++segment;
    }
    EXPECT_EQ(segment + 2, kept.size());
}

TEST(PathThinning, AStraightRunBecomesItsTwoEnds)
{
    std::vector<PlanePoint> points;
    for (int i = 0; i <= 1000; ++i)
        points.push_back({i * 0.5, 10 + i * 0.25});
    std::vector<PlanePoint> kept = ThinPath(points, 0.1);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].X, 500);
}

TEST(PathThinning, KeepsACornerAndDropsNothingFarFromTheLine)
{
    std::vector<PlanePoint> points;
    for (int i = 0; i <= 100; ++i)
        points.push_back({static_cast<double>(i), 0});
    for (int i = 1; i <= 100; ++i)
        points.push_back({100, static_cast<double>(i)});
    std::vector<PlanePoint> kept = ThinPath(points, 0.5);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].X, 100);
    EXPECT_EQ(kept[1].Y, 0);
}

TEST(PathThinning, AWanderingPathStaysWithinTheTolerance)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> turn(-0.3, 0.3);
    std::vector<PlanePoint> points{{0, 0}};
    double heading = 0;
    // Long enough to be thinned in several pieces.
    for (int i = 0; i < 5000; ++i) {
        heading += turn(random);
        points.push_back({points.back().X + std::cos(heading), points.back().Y + std::sin(heading)});
        if (i % 500 == 0)
            points.push_back(points.back()); // standing still for a block
    }
    std::vector<PlanePoint> kept = ThinPath(points, 0.4);
    EXPECT_LT(kept.size(), points.size() / 2);
    ExpectFaithful(points, kept, 0.4);
}

TEST(PathThinning, ShortPathsStayAsTheyAre)
{
    EXPECT_TRUE(ThinPath({}, 1).empty());
    EXPECT_EQ(ThinPath({{1, 2}}, 1).size(), 1u);
    EXPECT_EQ(ThinPath({{1, 2}, {1, 2}}, 1).size(), 2u);
}

} // namespace
