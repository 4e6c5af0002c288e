// Reading the demo for the map: lensmith's own block loop, with a look at every block end.
#pragma once

#include "map/model/map_model.h"

struct Run;

// Runs lensmith's block loop and notes, after each block, the focus entity's position, the
// active camera, the camera's events of the block and the tracked projectile. The run's
// camera sink must be the event list map.BlockEvents, where each block's events are taken.
void ReadDemoForMap(Run& run, MapModel& map);
