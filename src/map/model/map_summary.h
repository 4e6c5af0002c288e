// The figures of a map that both the console and the legend show.
#pragma once

#include "map/model/map_model.h"

#include <string>

// "24 s (from 0 to 24)", or "no time line".
std::string LengthText(const MapModel& map);

// "10.4% of the time", or of the blocks when no time passed.
std::string OutsideText(const MapModel& map);

// "4 areas, 40 blocks, 24 s (from 0 to 24), 7 cuts, 10.4% of the time outside every area".
std::string SummaryText(const MapModel& map);
