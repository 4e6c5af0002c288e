// The studio: one HTML file that holds its style, its script, lensmith.wasm and, when it is
// written for a demo, the run's data; the user opens the LS file and the area file into it
// and edits the area file there.
#pragma once

#include "map/model/map_model.h"
#include "map/model/picture_out.h"
#include "map/page/page_data.h"

#include <string>
#include <string_view>

// A page name whose last part ends in "studio.html" or "studio.htm", in any case, is the
// studio: lensmith-studio.html, level-studio.htm.
bool IsStudioName(std::string_view name);

// The studio for a demo, showing its film until the user opens the files, drawn into picture
// as it goes.
void DrawStudio(const MapModel& map, const PagePlan& plan, PictureOut& picture);

// The blank studio, which shows nothing until the user opens the files.
std::string DrawBlankStudio();
