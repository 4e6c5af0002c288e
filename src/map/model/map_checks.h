// The checks that help an area author: stay points outside their own areas, overlapping
// areas with different stay points, areas the focus entity never enters, unused P lines.
#pragma once

#include "map/model/map_model.h"

// Fills map.Checks, after the demo has been read.
void CheckAreas(MapModel& map);
