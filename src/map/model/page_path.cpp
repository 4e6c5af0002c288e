// Thinning by repeated splitting at the block farthest from where playback would put it
// (Douglas and Peucker with the distance taken at equal times), over pieces that end at the
// cuts and are of bounded length, so that no path costs more than linear time.
#include "map/model/page_path.h"

#include "map/model/path_thinning.h"
#include "platform/process.h"

namespace {

constexpr std::size_t PieceLength = 1024;

// The squared distance between block k and the place playback gives it between a and b.
Real SquaredPlayDistance(const MapModel& map, const std::vector<Real>& times, std::size_t k,
                         std::size_t a, std::size_t b)
{
    Real span = times[b] - times[a];
    Real share = span > 0 ? (times[k] - times[a]) / span : 0;
    const MapPoint& p = map.Path[k];
    const MapPoint& from = map.Path[a];
    const MapPoint& to = map.Path[b];
    Real dx = from.X + share * (to.X - from.X) - p.X;
    Real dy = from.Y + share * (to.Y - from.Y) - p.Y;
    Real dz = from.Z + share * (to.Z - from.Z) - p.Z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

std::vector<std::size_t> ThinPagePath(const MapModel& map, const std::vector<Real>& times,
                                      Real tolerance)
{
    std::size_t count = map.Path.size();
    std::vector<char> keep(count, 0);
    if (count == 0)
        return {};
    keep.front() = keep.back() = 1;
    for (const MapCut& cut : map.Cuts)
        keep[cut.Block] = 1;
    // The pieces run from one anchor to the next: a cut, or PieceLength blocks on.
    std::size_t first = 0;
    for (std::size_t i = 1; i < count; ++i) {
        StopPoint();
        if (keep[i] || i - first == PieceLength) {
            keep[i] = 1;
            MarkKeptBetween(first, i, tolerance * tolerance, keep,
                            [&](std::size_t k, std::size_t a, std::size_t b) {
                                return SquaredPlayDistance(map, times, k, a, b);
                            });
            first = i;
        }
    }
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < count; ++i)
        if (keep[i])
            kept.push_back(i);
    return kept;
}
