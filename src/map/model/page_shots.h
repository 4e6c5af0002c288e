// The shots of the page: the stretches of the film between two block ends that wrote CAM
// lines, each with the camera and the target its lines leave in force, and the checks that
// point out shots a viewer would find hard to watch.
#pragma once

#include "map/model/map_model.h"

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t NoCut = static_cast<std::size_t>(-1);

struct PageShot {
    std::size_t Cut = NoCut;        // index into MapModel::Cuts; NoCut for the header's shot
    std::string TimeText = "0";     // the time as the CAM lines carry it
    Real Start = 0;                 // when it starts, never before the shot ahead of it
    Real Length = 0;                // to the next shot's start, or to the demo's end
    int Camera = DefaultViewCamera;     // index into MapModel::Cameras
    std::string CameraText;         // the stay line's point as written, or the default view
    std::string LookText;           // "e" and the entity number, or the view line's point
    bool LooksAtPoint = false;
    Vec3 LookPoint;
    std::uint16_t LookEntity = 0;
};

struct ShotCheck {
    std::size_t Shot = 0;           // index into the shots
    Real Time = 0;
    std::string Text;
};

// A shot shorter than this is a flash of a camera.
inline constexpr Real ShortShotLength = 0.5;
// A camera that comes back after one other shot shorter than this flickers.
inline constexpr Real ComebackLength = 2;

// The time of each block as the film plays it: a block before the first time line is at
// time 0, and a time that goes back counts as the latest time before it.
std::vector<Real> PlayTimes(const MapModel& map);

// The header's shot, then one shot for each cut, in the order of the CAM file, without the
// shots that last no time before the next one; times are the blocks' PlayTimes.
std::vector<PageShot> ShotsOfMap(const MapModel& map, const std::vector<Real>& times);

// The short shots and the comebacks, in time order.
std::vector<ShotCheck> CheckShots(const MapModel& map, const std::vector<PageShot>& shots);
