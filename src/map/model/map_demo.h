// Reading the demo for the map: lensmith's own block loop, with a look at every block end.
#pragma once

#include "map/model/map_model.h"

struct Run;

// Runs lensmith's block loop and notes, after each block, the focus entity's position, the
// active camera, the CAM lines the block wrote and the tracked projectile. The run's
// CamWriter must write into map.BlockCamLines, where each block's lines are taken.
void ReadDemoForMap(Run& run, MapModel& map);
