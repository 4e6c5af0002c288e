// The legend beside the map: the inputs, the figures of the run, the key and the checks.
#pragma once

#include "map/model/map_model.h"
#include "map/model/picture_out.h"

#include <string>

inline constexpr Real LegendWidth = 440;

// Where the legend ends: the right edge of its last column, and the lowest line of any.
struct LegendExtent {
    Real Right;
    Real Bottom;
};

// Draws the legend with its top left corner at (left, top), in columns that end above limit
// (or lower, for a short map).
LegendExtent DrawLegend(PictureOut& picture, const MapModel& map, Real left, Real top, Real limit);

// Where DrawLegend would end, by the same layout, drawing nothing.
LegendExtent MeasureLegend(const MapModel& map, Real left, Real top, Real limit);
