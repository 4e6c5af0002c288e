// The boxes of a draft: where the demos' entities went, counted in cells, and the cells of
// the focus entity split into boxes no wider than AreaSpan, cut where it spent least time.
#pragma once

#include "draft/demo_source.h"
#include "draft/draft_model.h"

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <tuple>

using Cell = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

// What the first pass gathers over every demo.
struct DemoShape {
    std::map<Cell, Real> FocusTime; // the focus entity's time in each cell it stood in
    std::set<Cell> OtherCells;      // the cells other entities stood in, projectiles aside
    bool FocusSeen = false;
    bool FocusMoved = false;
    Vec3 FirstFocus;
    Real Time = 0;
};

Cell CellOf(const Vec3& point);

// Reads every demo once.
void ReadDemoShape(Run& run, std::span<const DemoSource> sources, DemoShape& shape);

// The boxes, in a fixed order; they meet at most in their faces. A cut counts the time of
// the reach slabs on each side of it.
std::vector<DraftArea> ShapeAreas(const DemoShape& shape, std::int64_t reach);
