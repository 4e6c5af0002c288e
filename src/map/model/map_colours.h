// The colour of each camera: one per stay point, grey for the default view. Where there are
// more stay points than colours, colours repeat far apart and the cameras sharing one carry
// labels.
#pragma once

#include "map/model/map_model.h"

#include <string>

// Gives every camera of the map its colour and, where its colour repeats, its label.
void ChooseCameraColours(MapModel& map);

// camera is an index into MapModel::Cameras, or DefaultViewCamera.
std::string CameraColour(const MapModel& map, int camera);

// "S3" for the third camera when its colour is shared, else empty.
const std::string& CameraLabel(const MapModel& map, int camera);
