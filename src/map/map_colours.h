// The colour of each camera: one per stay point, grey for the default view.
#pragma once

#include <string>

// camera is an index into MapModel::Cameras, or DefaultViewCamera.
std::string CameraColour(int camera);
