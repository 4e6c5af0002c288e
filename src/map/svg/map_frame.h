// Where the level goes on the page: the bounds of everything drawn, one scale for both axes
// (x to the right, y up), and the grid.
#pragma once

#include "map/model/map_model.h"

#include <vector>

struct MapFrame {
    Real MinX = 0;          // the part of the level shown
    Real MinY = 0;
    Real MaxX = 0;
    Real MaxY = 0;
    Real Scale = 1;         // pixels per unit on both axes
    Real Left = 0;          // where (MinX, MaxY) stands on the page
    Real Top = 0;
    Real Width = 0;         // the map's size on the page, in pixels
    Real Height = 0;
    Real GridStep = 1;      // units between grid lines: 1, 2 or 5 times a power of ten
    int GridDecimals = 0;   // decimals that print every grid coordinate exactly
    int Decimals = 0;       // decimals that put a printed point within a tenth of a pixel
};

inline constexpr Real MapLeft = 64;   // room for the grid's y labels
inline constexpr Real MapTop = 24;
inline constexpr Real MapBottom = 40; // room for the grid's x labels

MapFrame FrameFor(const MapModel& map);

// Where the grid's lines cross one axis between low and high: the multiples of the step.
std::vector<Real> GridLines(const MapFrame& frame, Real low, Real high);

inline Real PageX(const MapFrame& frame, Real x)
{
    return frame.Left + (x - frame.MinX) * frame.Scale;
}

inline Real PageY(const MapFrame& frame, Real y)
{
    return frame.Top + (frame.MaxY - y) * frame.Scale;
}
