// Path thinning by repeated splitting at the point farthest from the chord (Douglas and
// Peucker), over pieces of bounded length so that no path costs more than linear time.
#include "map/model/path_thinning.h"
#include "platform/process.h"

#include <algorithm>

namespace {

// Longer paths are thinned piece by piece; the ends of the pieces are kept.
constexpr std::size_t PieceLength = 1024;

Real SquaredDistanceToSegment(const PlanePoint& p, const PlanePoint& a, const PlanePoint& b)
{
    Real dx = b.X - a.X;
    Real dy = b.Y - a.Y;
    Real length = dx * dx + dy * dy;
    Real t = 0;
    if (length > 0)
        t = std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length, Real{0}, Real{1});
    Real ex = a.X + t * dx - p.X;
    Real ey = a.Y + t * dy - p.Y;
    return ex * ex + ey * ey;
}

} // namespace

std::vector<PlanePoint> ThinPath(const std::vector<PlanePoint>& points, Real tolerance)
{
    if (points.size() <= 2)
        return points;
    std::vector<char> keep(points.size(), 0);
    Real limit = tolerance * tolerance;
    for (std::size_t first = 0; first + 1 < points.size(); first += PieceLength) {
        StopPoint();
        std::size_t last = std::min(first + PieceLength, points.size() - 1);
        keep[first] = keep[last] = 1;
        MarkKeptBetween(first, last, limit, keep, [&](std::size_t k, std::size_t a, std::size_t b) {
            return SquaredDistanceToSegment(points[k], points[a], points[b]);
        });
    }
    std::vector<PlanePoint> kept;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            kept.push_back(points[i]);
    return kept;
}
