// The grid of the areas. A value's column is the number of column starts at or below it, so
// that a larger value never lies in an earlier column: two extents that meet on an axis meet
// in some column or row of the grid, and a point in an extent lies in one of its cells.
#include "map/model/area_grid.h"

#include "areas/area_shape.h"
#include "platform/process.h"

#include <algorithm>
#include <cmath>

namespace {

// Puts the values that belong at places[firstPlace] up to places[lastPlace] (rising, all
// within first and last) where a sort of lows would put them, without sorting the rest: each
// middle place is found by a partition, then the places on either side within its halves.
void PlaceSorted(std::vector<Real>& lows, std::size_t first, std::size_t last,
                 const std::vector<std::size_t>& places, std::size_t firstPlace,
                 std::size_t lastPlace)
{
    if (firstPlace >= lastPlace)
        return;
    StopPoint();
    std::size_t middle = firstPlace + (lastPlace - firstPlace) / 2;
    auto begin = lows.begin();
    std::nth_element(begin + first, begin + places[middle], begin + last);
    PlaceSorted(lows, first, places[middle], places, firstPlace, middle);
    PlaceSorted(lows, places[middle] + 1, last, places, middle + 1, lastPlace);
}

// About the square root of the count of starts, taken at even steps through the sorted lower
// edges; equal starts kept once.
std::vector<Real> StartsOf(std::vector<Real> lows)
{
    auto count = static_cast<std::size_t>(std::sqrt(static_cast<double>(lows.size())));
    std::vector<std::size_t> places;
    for (std::size_t k = 1; k < count; ++k)
        places.push_back(k * lows.size() / count);
    PlaceSorted(lows, 0, lows.size(), places, 0, places.size());
    std::vector<Real> starts;
    for (std::size_t place : places)
        starts.push_back(lows[place]);
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

std::uint32_t PlaceOf(const std::vector<Real>& starts, Real value)
{
    return static_cast<std::uint32_t>(std::upper_bound(starts.begin(), starts.end(), value) -
                                      starts.begin());
}

} // namespace

std::uint32_t GridColumns(const AreaGrid& grid)
{
    return static_cast<std::uint32_t>(grid.ColumnStarts.size() + 1);
}

std::uint32_t GridColumnOf(const AreaGrid& grid, Real x)
{
    return PlaceOf(grid.ColumnStarts, x);
}

std::uint32_t GridRowOf(const AreaGrid& grid, Real y)
{
    return PlaceOf(grid.RowStarts, y);
}

AreaGrid MakeAreaGrid(const std::vector<const AreaRecord*>& areas)
{
    AreaGrid grid;
    std::vector<AreaExtent> extents(areas.size());
    std::vector<Real> lowsX;
    std::vector<Real> lowsY;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        StopPoint();
        if (!HoldsPoints(*areas[i]))
            continue;
        extents[i] = ExtentOf(*areas[i]);
        lowsX.push_back(extents[i].Low.x);
        lowsY.push_back(extents[i].Low.y);
    }
    grid.ColumnStarts = StartsOf(std::move(lowsX));
    grid.RowStarts = StartsOf(std::move(lowsY));

    std::size_t columns = GridColumns(grid);
    std::size_t cells = columns * (grid.RowStarts.size() + 1);
    grid.Ranges.resize(areas.size());
    grid.CellStart.assign(cells + 1, 0);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (!HoldsPoints(*areas[i]))
            continue;
        GridRange& range = grid.Ranges[i];
        StopPoint();
        range = GridRange{GridColumnOf(grid, extents[i].Low.x), GridColumnOf(grid, extents[i].High.x),
                          GridRowOf(grid, extents[i].Low.y), GridRowOf(grid, extents[i].High.y)};
        for (std::uint32_t row = range.FirstRow; row <= range.LastRow; ++row)
            for (std::uint32_t column = range.FirstColumn; column <= range.LastColumn; ++column, StopPoint())
                ++grid.CellStart[row * columns + column + 1];
    }
    for (std::size_t cell = 0; cell < cells; ++cell, StopPoint())
        grid.CellStart[cell + 1] += grid.CellStart[cell];
    grid.Members.resize(grid.CellStart[cells]);
    std::vector<std::uint32_t> filled(grid.CellStart.begin(), grid.CellStart.end() - 1);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const GridRange& range = grid.Ranges[i];
        for (std::uint32_t row = range.FirstRow; row <= range.LastRow; ++row)
            for (std::uint32_t column = range.FirstColumn; column <= range.LastColumn; ++column, StopPoint())
                grid.Members[filled[row * columns + column]++] = static_cast<std::uint32_t>(i);
    }
    return grid;
}
