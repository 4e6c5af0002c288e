// A grid over the plane for the areas: each cell lists the areas whose extent reaches it, so
// that the areas near a point, or the pairs of areas that may share a point, are found
// without testing every area against every point or every other area.
#pragma once

#include "areas/area_list.h"

#include <cstdint>
#include <vector>

// The columns and rows of the cells an area's extent reaches, first to last; an area that
// holds no point reaches none (First > Last).
struct GridRange {
    std::uint32_t FirstColumn = 1;
    std::uint32_t LastColumn = 0;
    std::uint32_t FirstRow = 1;
    std::uint32_t LastRow = 0;
};

struct AreaGrid {
    // Where each column but the first begins along x, and each row but the first along y,
    // rising; a value equal to a start lies in the column or row it begins.
    std::vector<Real> ColumnStarts;
    std::vector<Real> RowStarts;
    // The areas of cell (column, row), at row * Columns + column, are
    // Members[CellStart[cell]] up to Members[CellStart[cell + 1]], in file order.
    std::vector<std::uint32_t> CellStart;
    std::vector<std::uint32_t> Members;
    std::vector<GridRange> Ranges; // for each area
};

// The grid of these areas, by their extents (ExtentOf). The column and row starts are taken
// from the areas' own lower edges, so that every column and row holds about as many areas and
// there are about as many cells as areas, wherever the areas lie.
AreaGrid MakeAreaGrid(const std::vector<const AreaRecord*>& areas);

std::uint32_t GridColumns(const AreaGrid& grid);
std::uint32_t GridColumnOf(const AreaGrid& grid, Real x);
std::uint32_t GridRowOf(const AreaGrid& grid, Real y);
