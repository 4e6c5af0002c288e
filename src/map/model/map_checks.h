// The checks of the run: a focus entity the demo never shows, and the checks that help an
// area author: stay points outside their own areas, overlapping areas with different stay
// points, areas the focus entity never enters, unused P lines.
#pragma once

#include "map/model/map_model.h"

#include <cstddef>
#include <string>

// Beyond this many findings of one kind the rest is counted, not listed.
inline constexpr std::size_t MaxFindingsPerKind = 50;

// The line that stands for the findings beyond the first MaxFindingsPerKind: "and 12 more "
// and what they are.
std::string MoreFindingsText(std::size_t count, const char* rest);

// Fills map.Checks, after the demo has been read.
void CheckMap(MapModel& map);
