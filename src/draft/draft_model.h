// The draft of an area file: its boxes, the cameras placed for them and the figures that
// tell how well they film the focus entity. Every coordinate lies on the grid of 8.
#pragma once

#include "base/real.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The grid every drafted coordinate lies on, and the cells the demo's positions are counted
// in (a multiple of it).
inline constexpr Real DraftGrid = 8;
inline constexpr Real CellSize = 32;
// An area is split while it is wider than this, or higher than AreaHeight.
inline constexpr Real AreaSpan = 1024;
inline constexpr Real AreaHeight = 256;
// Room above the focus entity's highest position, for a camera that looks down on it.
inline constexpr Real Headroom = 96;
// Areas that share a camera stay within this span.
inline constexpr Real GroupSpan = 1280;
// A camera is near enough to see the focus entity within this distance.
inline constexpr Real NearDistance = 800;
// The shares a camera aims for: near enough, and in frame for a fixed view.
inline constexpr Real NearShareGoal = 0.9;
inline constexpr Real InFrameShareGoal = 0.95;
// A visit to an area shorter than this makes a shot too short to follow.
inline constexpr Real ShortVisit = 1;
// The share of the shots that may be that short.
inline constexpr Real ShortShotsGoal = 0.1;
// An area the focus entity spends less time in shares the camera of a neighbour.
inline constexpr Real ShortStay = 2;

struct DraftArea {
    Vec3 Low;
    Vec3 High;
    int Group = 0;                // index into DraftPlan::Groups
    Real Time = 0;                // the focus entity's time in it
    std::size_t Visits = 0;
    std::size_t ShortVisits = 0;
    // The first time ranges it is in, and how many more there are.
    std::vector<std::pair<Real, Real>> Ranges;
    std::size_t MoreRanges = 0;
};

// What a camera does for the time the focus entity is in its areas.
struct CameraFigures {
    Real Time = 0;          // the focus entity's time in the areas
    Real InFrame = 0;       // the part of it with the focus entity in frame
    Real Near = 0;          // the part of it within NearDistance of the stay point
    Real DistanceSum = 0;   // the distance times the time, for the mean
};

struct PlacedCamera {
    Vec3 Stay;
    Vec3 View = UnsetPoint; // UnsetPoint: the camera looks at the focus entity
    CameraFigures Figures;
};

// Areas that share one P line.
struct DraftGroup {
    std::vector<std::size_t> Areas;
    Vec3 Centre;            // where the focus entity was, on the mean, weighted by time
    PlacedCamera Camera;
};

struct DraftPlan {
    std::vector<DraftArea> Areas;
    std::vector<DraftGroup> Groups;
};

// The figures of a whole draft as lensmith's camera films it.
struct DraftFigures {
    Real Time = 0;          // of the demos, from block to block
    Real Inside = 0;        // the part of it the focus entity stands in some area
    Real StayTime = 0;      // the part of it a stay camera is in force
    Real StayNear = 0;      // the part of that within NearDistance
    Real StayInFrame = 0;   // the part of that with the focus entity in frame
    std::vector<Real> ShotLengths;
};

inline Real Share(Real part, Real whole)
{
    return whole > 0 ? part / whole : 0;
}
