// The legend beside the map: the inputs, the figures of the run, the key and the checks.
#pragma once

#include "map/map_model.h"

#include <string>

inline constexpr Real LegendWidth = 440;

// Draws the legend with its top left corner at (left, top); answers where it ends below.
Real DrawLegend(std::string& out, const MapModel& map, Real left, Real top);
