// The grid of the areas finds what a walk over all of them finds: every pair of areas that
// share a point, in exactly one cell, and every area that holds a point, in the point's cell.
// The areas are random boxes and spheres with shared faces, flat boxes, equal lower edges,
// spheres that hold no point and areas far out, as the checks and the areas entered meet them.
#include "areas/area_lookup.h"
#include "areas/area_shape.h"
#include "map/model/area_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <utility>

namespace {

struct RandomAreas {
    std::deque<AreaRecord> Records;
    std::vector<const AreaRecord*> Areas;
};

RandomAreas MakeAreas(std::mt19937_64& random, std::size_t count)
{
    RandomAreas made;
    // Coordinates on a coarse lattice, so that faces and edges meet often.
    std::uniform_int_distribution<int> place(-20, 20);
    std::uniform_int_distribution<int> size(0, 6);
    std::uniform_int_distribution<int> kind(0, 9);
    for (std::size_t i = 0; i < count; ++i) {
        AreaRecord area;
        int k = kind(random);
        Real scale = k == 9 ? 1e12 : 8;
        Vec3 low{place(random) * scale, place(random) * scale, place(random) * scale};
        if (k < 6) {
            area.Kind = AreaKind::Box;
            area.PointA = low;
            area.PointB = {low.x + size(random) * scale, low.y + size(random) * scale,
                           low.z + size(random) * scale};
        } else {
            area.Kind = AreaKind::Sphere;
            area.PointA = low;
            area.PointB.x = (size(random) - 1) * scale * 0.75; // some radii not above 0
        }
        made.Records.push_back(area);
        made.Areas.push_back(&made.Records.back());
    }
    return made;
}

std::size_t CellOf(const AreaGrid& grid, const Vec3& point)
{
    return std::size_t{GridRowOf(grid, point.y)} * GridColumns(grid) + GridColumnOf(grid, point.x);
}

TEST(AreaGrid, FindsEveryOverlapOnceAndEveryAreaHoldingAPoint)
{
    std::mt19937_64 random(30);
    for (std::size_t count : {0, 1, 2, 7, 60, 400, 1500}) {
        RandomAreas made = MakeAreas(random, count);
        AreaGrid grid = MakeAreaGrid(made.Areas);
        ASSERT_EQ(grid.Ranges.size(), count);

        std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
        for (std::uint32_t i = 0; i < count; ++i)
            for (std::uint32_t j = i + 1; j < count; ++j)
                if (AreasOverlap(*made.Areas[i], *made.Areas[j]))
                    expected.emplace(i, j);
        std::set<std::pair<std::uint32_t, std::uint32_t>> found;
        std::uint32_t columns = GridColumns(grid);
        for (std::size_t cell = 0; cell + 1 < grid.CellStart.size(); ++cell) {
            for (std::uint32_t a = grid.CellStart[cell]; a < grid.CellStart[cell + 1]; ++a) {
                for (std::uint32_t b = a + 1; b < grid.CellStart[cell + 1]; ++b) {
                    std::uint32_t i = grid.Members[a];
                    std::uint32_t j = grid.Members[b];
                    ASSERT_LT(i, j) << "cell " << cell << " out of file order";
                    const GridRange& one = grid.Ranges[i];
                    const GridRange& other = grid.Ranges[j];
                    if (std::max(one.FirstColumn, other.FirstColumn) != cell % columns ||
                        std::max(one.FirstRow, other.FirstRow) != cell / columns)
                        continue;
                    EXPECT_TRUE(found.emplace(i, j).second) << "pair " << i << ", " << j << " twice";
                }
            }
        }
        for (const auto& pair : expected)
            EXPECT_TRUE(found.count(pair)) << count << " areas: overlap of " << pair.first << " and "
                                           << pair.second << " not in a shared cell";

        std::uniform_real_distribution<Real> coordinate(-200, 200);
        for (int p = 0; p < 3000; ++p) {
            Vec3 point{coordinate(random), coordinate(random), coordinate(random)};
            if (p % 3 == 0 && count > 0) // a corner or centre of an area itself
                point = made.Areas[static_cast<std::size_t>(p) % count]->PointA;
            std::size_t cell = CellOf(grid, point);
            std::set<std::uint32_t> inCell(grid.Members.begin() + grid.CellStart[cell],
                                           grid.Members.begin() + grid.CellStart[cell + 1]);
            for (std::uint32_t i = 0; i < count; ++i) {
                if (PointInArea(point, *made.Areas[i])) {
                    EXPECT_TRUE(inCell.count(i)) << "area " << i << " holds the point outside its cells";
                }
            }
        }
    }
}

// Areas all in one place or along one line still get a grid that holds them all.
TEST(AreaGrid, AreasThatShareTheirLowerEdges)
{
    std::deque<AreaRecord> records;
    std::vector<const AreaRecord*> areas;
    for (int i = 0; i < 300; ++i) {
        AreaRecord box;
        box.Kind = AreaKind::Box;
        box.PointA = {0, i < 150 ? 0.0 : i * 1.0, 0};
        box.PointB = {10, box.PointA.y + 10, 10};
        records.push_back(box);
        areas.push_back(&records.back());
    }
    AreaGrid grid = MakeAreaGrid(areas);
    EXPECT_LE(GridColumns(grid), 2u); // every x begins at 0
    for (std::size_t i = 0; i < areas.size(); ++i) {
        std::size_t cell = CellOf(grid, areas[i]->PointA);
        EXPECT_TRUE(std::find(grid.Members.begin() + grid.CellStart[cell],
                              grid.Members.begin() + grid.CellStart[cell + 1], i) !=
                    grid.Members.begin() + grid.CellStart[cell + 1]);
    }
}

} // namespace
