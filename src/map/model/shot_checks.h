// The checks of the shots: the shots a viewer would find hard to watch, the cuts the film
// cannot show at their own time, and the shots that lose the focus entity out of frame.
#pragma once

#include "map/model/page_shots.h"

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t NoShot = static_cast<std::size_t>(-1);

struct ShotCheck {
    std::size_t Shot = NoShot; // index into the shots; NoShot for the count of the rest
    Real Time = 0;
    std::string Text;
};

// A shot shorter than this is a flash of a camera.
inline constexpr Real ShortShotLength = 0.5;
// A camera that comes back after one other shot shorter than this flickers.
inline constexpr Real ComebackLength = 2;
// A shot of a fixed camera that has the focus entity out of frame for more than this share
// of its time loses it.
inline constexpr Real OutOfFrameShare = 0.25;

// The short shots, the comebacks, the cuts written while the time goes back and the shots
// that lose the focus entity: grouped by kind, each kind in time order and at most
// MaxFindingsPerKind long, then a line that counts the rest.
std::vector<ShotCheck> CheckShots(const MapModel& map, const std::vector<Real>& times,
                                  const std::vector<PageShot>& shots);
