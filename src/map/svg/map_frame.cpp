// The frame: everything drawn fits, with a margin, in a square of MapSize pixels.
#include "map/svg/map_frame.h"

#include "areas/area_shape.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Real MapSize = 900;        // the longer side of the map, in pixels
constexpr Real Margin = 0.04;        // of the longer side, on each side
constexpr Real ShortestSide = 0.25;  // of the longer side: a corridor still gets some height
constexpr Real GridSpacing = 70;     // pixels at least between grid lines

struct Bounds {
    Real MinX = 0;
    Real MinY = 0;
    Real MaxX = 0;
    Real MaxY = 0;
    bool Empty = true;
};

void Include(Bounds& bounds, Real x, Real y)
{
    if (bounds.Empty) {
        bounds = Bounds{x, y, x, y, false};
        return;
    }
    bounds.MinX = std::min(bounds.MinX, x);
    bounds.MinY = std::min(bounds.MinY, y);
    bounds.MaxX = std::max(bounds.MaxX, x);
    bounds.MaxY = std::max(bounds.MaxY, y);
}

// A point with an UNSET coordinate has no place in the level.
void IncludePoint(Bounds& bounds, const Vec3& point)
{
    if (!HasUnsetComponent(point))
        Include(bounds, point.x, point.y);
}

Bounds BoundsOf(const MapModel& map)
{
    Bounds bounds;
    for (const MapArea& area : map.Areas) {
        AreaExtent extent = ExtentOf(*area.Record);
        Include(bounds, extent.Low.x, extent.Low.y);
        Include(bounds, extent.High.x, extent.High.y);
    }
    for (const MapCamera& camera : map.Cameras) {
        IncludePoint(bounds, camera.Stay);
        for (const Vec3& view : camera.Views)
            IncludePoint(bounds, view);
    }
    for (const MapPoint& point : map.Path)
        Include(bounds, point.X, point.Y);
    for (const MapFlight& flight : map.Flights)
        for (const Vec3& point : flight.Points)
            Include(bounds, point.x, point.y);
    if (bounds.Empty)
        Include(bounds, 0, 0);
    return bounds;
}

// Widens [low, high] about its middle to at least the given size.
void Widen(Real& low, Real& high, Real size)
{
    if (high - low >= size)
        return;
    Real middle = low / 2 + high / 2;
    low = middle - size / 2;
    high = middle + size / 2;
}

Real GridStepFor(Real scale, int& decimals)
{
    Real wanted = GridSpacing / scale;
    int exponent = static_cast<int>(std::floor(std::log10(wanted)));
    for (int factor : {1, 2, 5}) {
        Real step = factor * std::pow(Real{10}, exponent);
        if (step >= wanted) {
            decimals = std::max(0, -exponent);
            return step;
        }
    }
    ++exponent;
    decimals = std::max(0, -exponent);
    return std::pow(Real{10}, exponent);
}

} // namespace

MapFrame FrameFor(const MapModel& map)
{
    Bounds bounds = BoundsOf(map);
    Real longer = std::max(bounds.MaxX - bounds.MinX, bounds.MaxY - bounds.MinY);
    if (!(longer > 0))
        longer = 100;
    Widen(bounds.MinX, bounds.MaxX, longer * ShortestSide);
    Widen(bounds.MinY, bounds.MaxY, longer * ShortestSide);

    MapFrame frame;
    frame.MinX = bounds.MinX - longer * Margin;
    frame.MaxX = bounds.MaxX + longer * Margin;
    frame.MinY = bounds.MinY - longer * Margin;
    frame.MaxY = bounds.MaxY + longer * Margin;
    frame.Scale = MapSize / std::max(frame.MaxX - frame.MinX, frame.MaxY - frame.MinY);
    frame.Left = MapLeft;
    frame.Top = MapTop;
    frame.Width = (frame.MaxX - frame.MinX) * frame.Scale;
    frame.Height = (frame.MaxY - frame.MinY) * frame.Scale;
    frame.GridStep = GridStepFor(frame.Scale, frame.GridDecimals);
    Real quantum = 0.1 / frame.Scale;
    frame.Decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(quantum))), 0, 12);
    return frame;
}

std::vector<Real> GridLines(const MapFrame& frame, Real low, Real high)
{
    std::vector<Real> lines;
    Real step = frame.GridStep;
    // Far from 0, a frame only steps wide holds numbers beyond a double's whole ones: k + 1
    // is k again, and the grid has its one line there.
    for (Real k = std::ceil(low / step); k * step <= high; ++k) {
        if (!lines.empty() && !(k * step > lines.back()))
            break;
        lines.push_back(k * step);
    }
    return lines;
}
