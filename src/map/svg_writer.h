// The SVG picture of a map: one self-contained file, no scripts and no references outside it.
#pragma once

#include "map/map_model.h"

#include <string>

// The whole SVG document. The level is drawn in its own coordinates inside the group with
// the id "world" (its transform turns y up); areas carry the ids "area-line-N", cut marks the
// class "cut" and a title that holds the block's CAM lines, one per line.
std::string DrawMap(const MapModel& map);
