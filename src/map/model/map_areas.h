// The areas of the AreaList as the map shows them: one camera for each distinct stay point.
#pragma once

#include "areas/area_list.h"
#include "map/model/map_model.h"

// Fills map.Areas and map.Cameras from the list, in file order.
void CollectAreas(MapModel& map, const AreaList& list);

// PointInArea for the questions only the map asks. Where the sphere test would leave the Real
// range and end the run, the answer is false: lensmith cannot have put such a point inside a
// sphere in a run that went on.
bool MapPointInArea(const Vec3& point, const AreaRecord& area);
