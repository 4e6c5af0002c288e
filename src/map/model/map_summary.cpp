// The map's figures as text.
#include "map/model/map_summary.h"

#include "map/model/map_text.h"
#include "text/numbers.h"

namespace {

std::string Count(std::size_t count, const char* one, const char* many)
{
    // Only exactly 1 takes the singular, so an empty list reads "0 cuts".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::string LengthText(const MapModel& map)
{
    if (!map.Timed)
        return "no time line";
    // The length is rounded from the unrounded times, so it can differ from the ends shown: 0.004
    // to 1.006 gives "1 s (from 0 to 1.01)".
    return RoundedNumber(map.LatestTime - map.EarliestTime, 2) + " s (from " +
           RoundedNumber(map.EarliestTime, 2) + " to " + RoundedNumber(map.LatestTime, 2) + ")";
}

std::string OutsideText(const MapModel& map)
{
    if (map.TimeSeen > 0)
        return RealToText(100 * map.TimeOutside / map.TimeSeen, 1) + "% of the time";
    Real blocks = static_cast<Real>(map.Path.size());
    // An empty path gives 0 instead of dividing by zero; 3 of 40 blocks outside give 7.5.
    Real share = blocks > 0 ? 100 * static_cast<Real>(map.BlocksOutside) / blocks : 0;
    return RealToText(share, 1) + "% of the blocks";
}

std::string SummaryText(const MapModel& map)
{
    // OutsideText ends at "of the time" or "of the blocks", so the closing words must fit both.
    return Count(map.Areas.size(), "area", "areas") + ", " +
           Count(map.Path.size(), "block", "blocks") + ", " + LengthText(map) + ", " +
           Count(map.Cuts.size(), "cut", "cuts") + ", " + OutsideText(map) +
           " outside every area";
}
