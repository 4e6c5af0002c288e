// The areas of the AreaList as the map shows them: one camera for each distinct stay point.
#pragma once

#include "areas/area_list.h"
#include "map/model/map_model.h"

#include <string>

// Fills map.Areas and map.Cameras from the list, in file order.
void CollectAreas(MapModel& map, const AreaList& list);

// An area's shape as the map describes it: "box from (0, 0, 0) to (10, 10, 10)", "sphere
// around (0, 0, 0), radius 5", with "(holds no point)" after a radius not above 0.
std::string AreaShapeText(const AreaRecord& area);
void AppendAreaShapeText(std::string& out, const AreaRecord& area);

// "the camera at (1, 2, 3) (area line 4)", or "the default view (eyes)"; camera is an
// index into MapModel::Cameras, or DefaultViewCamera.
std::string CameraName(const MapModel& map, int camera);

// PointInArea for the questions only the map asks. Where the sphere test would leave the Real
// range and end the run, the answer is false: lensmith cannot have put such a point inside a
// sphere in a run that went on.
bool MapPointInArea(const Vec3& point, const AreaRecord& area);
