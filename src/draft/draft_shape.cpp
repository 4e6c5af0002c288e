// Splitting the focus entity's cells: a region wider than AreaSpan (or higher than
// AreaHeight) is cut across its longer side in its middle half, where the slabs within a
// reach on both sides of the cut hold the least time, so that cuts fall in doorways and
// passages rather than where the entity lingers or turns back. Each region ends as the box of its cells, a cell wider where
// the region has room and where other entities stood beside them, never reaching into
// another region.
#include "draft/draft_shape.h"

#include "draft/draft_blocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cells so far out hold every position beyond them: a coordinate far beyond any level.
constexpr Real CellLimit = 0x1p40;

std::int64_t CellIndex(Real value)
{
    Real index = std::floor(value / CellSize);
    return static_cast<std::int64_t>(std::clamp(index, -CellLimit, CellLimit));
}

std::int64_t Axis(const Cell& cell, int axis)
{
    return axis == 0 ? std::get<0>(cell) : axis == 1 ? std::get<1>(cell) : std::get<2>(cell);
}

struct CellRange {
    std::int64_t Low[3];
    std::int64_t High[3]; // inclusive
};

struct TimedCell {
    Cell Where;
    Real Time;
};

CellRange BoundsOf(const std::vector<TimedCell>& cells)
{
    CellRange r{};
    for (int a = 0; a < 3; ++a) {
        r.Low[a] = Axis(cells.front().Where, a);
        r.High[a] = r.Low[a];
    }
    for (const TimedCell& c : cells)
        for (int a = 0; a < 3; ++a) {
            r.Low[a] = std::min(r.Low[a], Axis(c.Where, a));
            r.High[a] = std::max(r.High[a], Axis(c.Where, a));
        }
    return r;
}

Real Span(const CellRange& r, int axis)
{
    return static_cast<Real>(r.High[axis] - r.Low[axis] + 1) * CellSize;
}

// The axis to cut, or -1 when the cells fit one box.
int AxisToCut(const CellRange& tight)
{
    Real x = Span(tight, 0);
    Real y = Span(tight, 1);
    if (x > AreaSpan || y > AreaSpan)
        return x >= y ? 0 : 1;
    return Span(tight, 2) > AreaHeight ? 2 : -1;
}

// The first cell index of the far side: in the middle half, least time near the cut,
// nearest the middle, then the lower.
std::int64_t CutPlace(const std::vector<TimedCell>& cells, const CellRange& tight, int axis,
                      std::int64_t reach)
{
    std::int64_t count = tight.High[axis] - tight.Low[axis] + 1;
    std::map<std::int64_t, Real> slab;
    for (const TimedCell& c : cells)
        slab[Axis(c.Where, axis)] += c.Time;
    auto timeAt = [&](std::int64_t i) {
        auto found = slab.find(i);
        return found == slab.end() ? 0 : found->second;
    };
    std::int64_t first = tight.Low[axis] + std::max<std::int64_t>(1, count / 4);
    std::int64_t last = tight.High[axis] + 1 - std::max<std::int64_t>(1, count / 4);
    std::int64_t middle2 = 2 * tight.Low[axis] + count; // twice the middle
    std::int64_t best = first;
    Real bestTime = 0;
    for (std::int64_t s = first; s <= last; ++s) {
        Real time = 0;
        for (std::int64_t w = 1; w <= reach; ++w)
            time += timeAt(s - w) + timeAt(s + w - 1);
        bool better = s == first || time < bestTime ||
                      (time == bestTime && std::llabs(2 * s - middle2) < std::llabs(2 * best - middle2));
        if (better) {
            best = s;
            bestTime = time;
        }
    }
    return best;
}

bool InRange(const Cell& cell, const CellRange& r)
{
    for (int a = 0; a < 3; ++a)
        if (Axis(cell, a) < r.Low[a] || Axis(cell, a) > r.High[a])
            return false;
    return true;
}

// The box of a region's cells: the cells a cell wider across (and Headroom higher), more
// where other entities stood next to them, inside the region.
DraftArea BoxOf(const DemoShape& shape, const std::vector<TimedCell>& cells, const CellRange& region)
{
    CellRange box = BoundsOf(cells);
    std::int64_t headroom = static_cast<std::int64_t>(Headroom / CellSize);
    CellRange reach = box;
    for (int a = 0; a < 2; ++a) {
        reach.Low[a] -= 2;
        reach.High[a] += 2;
    }
    CellRange grown = box;
    for (const Cell& other : shape.OtherCells) {
        if (!InRange(other, reach) || !InRange(other, region))
            continue;
        for (int a = 0; a < 2; ++a) {
            grown.Low[a] = std::min(grown.Low[a], Axis(other, a));
            grown.High[a] = std::max(grown.High[a], Axis(other, a));
        }
    }
    for (int a = 0; a < 3; ++a) {
        std::int64_t low = a < 2 ? std::min(grown.Low[a], box.Low[a] - 1) : box.Low[a];
        std::int64_t high = a < 2 ? std::max(grown.High[a], box.High[a] + 1) : box.High[a] + headroom;
        box.Low[a] = std::max(low, region.Low[a]);
        box.High[a] = std::min(high, region.High[a]);
    }
    DraftArea area;
    area.Low = Vec3{static_cast<Real>(box.Low[0]) * CellSize, static_cast<Real>(box.Low[1]) * CellSize,
                    static_cast<Real>(box.Low[2]) * CellSize};
    area.High = Vec3{static_cast<Real>(box.High[0] + 1) * CellSize,
                     static_cast<Real>(box.High[1] + 1) * CellSize,
                     static_cast<Real>(box.High[2] + 1) * CellSize};
    for (const TimedCell& c : cells)
        area.Time += c.Time;
    return area;
}

void SplitCells(const DemoShape& shape, std::vector<TimedCell> cells, const CellRange& region,
                std::int64_t reach, std::vector<DraftArea>& areas)
{
    CellRange tight = BoundsOf(cells);
    int axis = AxisToCut(tight);
    if (axis < 0) {
        areas.push_back(BoxOf(shape, cells, region));
        return;
    }
    std::int64_t cut = CutPlace(cells, tight, axis, reach);
    std::vector<TimedCell> near, far;
    for (TimedCell& c : cells)
        (Axis(c.Where, axis) < cut ? near : far).push_back(c);
    cells.clear();
    CellRange nearRegion = region, farRegion = region;
    nearRegion.High[axis] = cut - 1;
    farRegion.Low[axis] = cut;
    if (!near.empty())
        SplitCells(shape, std::move(near), nearRegion, reach, areas);
    if (!far.empty())
        SplitCells(shape, std::move(far), farRegion, reach, areas);
}

} // namespace

Cell CellOf(const Vec3& point)
{
    return Cell{CellIndex(point.x), CellIndex(point.y), CellIndex(point.z)};
}

void ReadDemoShape(Run& run, std::span<const DemoSource> sources, DemoShape& shape)
{
    for (const DemoSource& source : sources) {
        Vec3 before;
        bool beforeSeen = false;
        ReadDemoBlocks(
            run, source, RecordStops::Every,
            [&](const BlockEnd& end) {
                shape.Time += end.Step;
                // Before its first record the entity stands nowhere the demo shows.
                if (beforeSeen)
                    shape.FocusTime[CellOf(before)] += end.Step;
                beforeSeen = run.Demo.FocusSeen;
                before = end.Focus;
                if (!beforeSeen)
                    return;
                shape.FocusTime.try_emplace(CellOf(end.Focus), 0);
                if (!shape.FocusSeen) {
                    shape.FocusSeen = true;
                    shape.FirstFocus = end.Focus;
                } else if (!SamePoint(end.Focus, shape.FirstFocus))
                    shape.FocusMoved = true;
            },
            [&](const Vec3& other) { shape.OtherCells.insert(CellOf(other)); });
    }
}

std::vector<DraftArea> ShapeAreas(const DemoShape& shape, std::int64_t reach)
{
    std::vector<TimedCell> cells;
    for (const auto& [where, time] : shape.FocusTime)
        cells.push_back({where, time});
    std::vector<DraftArea> areas;
    if (cells.empty())
        return areas;
    CellRange region;
    for (int a = 0; a < 3; ++a) {
        region.Low[a] = std::numeric_limits<std::int64_t>::min() / 2;
        region.High[a] = std::numeric_limits<std::int64_t>::max() / 2;
    }
    SplitCells(shape, std::move(cells), region, reach, areas);
    return areas;
}
