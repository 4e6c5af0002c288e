// Reading the demo for the map: lensmith's own block loop, with a look at every block end.
#pragma once

#include "map/map_model.h"

struct Run;

// Runs the same steps as lensmith's block loop and notes, after each block, the focus
// entity's position, the active camera, the CAM lines the block wrote and the tracked
// projectile. The CAM lines are taken from the CamWriter's pending buffer, which is emptied
// after every block and so is never handed to a file.
void ReadDemoForMap(Run& run, MapModel& map);
