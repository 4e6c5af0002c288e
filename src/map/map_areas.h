// The areas of the AreaList as the map shows them: one camera for each distinct stay point.
#pragma once

#include "areas/area_list.h"
#include "map/map_model.h"

// Fills map.Areas and map.Cameras from the list, in file order.
void CollectAreas(MapModel& map, const AreaList& list);
