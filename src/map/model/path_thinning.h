// Thinning a path for drawing: points that move the drawn line by less than a tolerance are
// dropped, so an hour of demo draws in a few thousand points.
#pragma once

#include "base/real.h"

#include <cstddef>
#include <utility>
#include <vector>

struct PlanePoint {
    Real X = 0;
    Real Y = 0;
};

// Keeps the first and the last point and as few others as it can, such that every point
// dropped lies within tolerance of the line through the points kept.
std::vector<PlanePoint> ThinPath(const std::vector<PlanePoint>& points, Real tolerance);

// The splitting itself, for any kind of point: marks in keep the points between first and last
// (both kept already) that must stay so that every other lies within the limit, where
// squaredDistance(k, a, b) is point k's squared distance from what the kept points a and b draw.
template <typename SquaredDistance>
void MarkKeptBetween(std::size_t first, std::size_t last, Real limit, std::vector<char>& keep,
                     SquaredDistance squaredDistance)
{
    std::vector<std::pair<std::size_t, std::size_t>> pending{{first, last}};
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        Real worst = 0;
        std::size_t at = a;
        for (std::size_t k = a + 1; k < b; ++k) {
            Real distance = squaredDistance(k, a, b);
            if (distance > worst) {
                worst = distance;
                at = k;
            }
        }
        if (worst > limit) {
            keep[at] = 1;
            pending.emplace_back(a, at);
            pending.emplace_back(at, b);
        }
    }
}
