// The focus entity's path for the page, thinned in space and time: playback places the
// entity between two kept blocks by their times, so a block may go only when that placing
// stays within the tolerance of where the entity really was.
#pragma once

#include "map/model/map_model.h"

#include <cstddef>
#include <vector>

// The level units a thinned path may stray from the real one.
inline constexpr Real PagePathTolerance = 0.5;

// The indices of the blocks kept, in order: the first, the last, every block that wrote CAM
// lines, so that every cut is at its exact time and place, and as few others as the tolerance
// allows. times are the blocks' play times.
std::vector<std::size_t> ThinPagePath(const MapModel& map, const std::vector<Real>& times,
                                      Real tolerance);
