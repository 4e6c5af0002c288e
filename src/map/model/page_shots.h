// The shots of the page: the stretches of the film between two block ends whose events change
// the camera or what it looks at, each with the camera and the target its events leave in
// force. These are the shot rules; docs/design.md tells them for other programs.
#pragma once

#include "map/model/map_model.h"

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t NoCut = static_cast<std::size_t>(-1);

struct PageShot {
    std::size_t Cut = NoCut;        // index into MapModel::Cuts; NoCut for the header's shot
    std::string TimeText = "0";     // the time as the CAM lines carry it
    Real Start = 0;                 // when the film shows it: the play time of its block
    Real Length = 0;                // to the next shot's start, or to the demo's end
    int Camera = DefaultViewCamera; // index into MapModel::Cameras
    std::string CameraText;         // the stay line's point as written, or the default view
    std::string LookText;           // "e" and the entity number, or the view line's point
    bool LooksAtPoint = false;
    Vec3 LookPoint;
    std::uint16_t LookEntity = 0;
};

// The time of each block as the film plays it: a block before the first time line is at
// time 0, and a time that goes back counts as the latest time before it.
std::vector<Real> PlayTimes(const MapModel& map);

// Drops the cuts whose events leave the camera and its target as they were, such as a view
// line for the entity the camera already looks at: they make no shot and no cut mark.
void KeepCutsThatChange(MapModel& map);

// The header's shot from the demo's start, then one shot for each cut, in the order of the
// CAM file; without the shots that last no time before the next one, and without a shot
// that shows again what the one before it shows. Times are the blocks' PlayTimes.
std::vector<PageShot> ShotsOfMap(const MapModel& map, const std::vector<Real>& times);

// The index of the shot on screen at play time t: the last one that has started.
std::size_t ShotAt(const std::vector<PageShot>& shots, Real t);
