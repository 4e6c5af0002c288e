// The page's areas and cameras as the run record holds them for the studio: tables of
// numbers it views in place, the values the page's JSON would give, so that a million areas
// cost the studio no text to write or read.
#pragma once

#include "map/model/map_model.h"

#include <string>

// The table's bytes (docs/design.md, "The record's bytes", part 3). The camera colours must
// be chosen.
std::string PlacesTable(const MapModel& map);
