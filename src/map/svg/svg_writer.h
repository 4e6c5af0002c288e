// The SVG picture of a map: one self-contained file, no scripts and no references outside it.
#pragma once

#include "map/model/map_model.h"
#include "map/model/picture_out.h"

#include <string>
#include <string_view>

// Every picture begins with these bytes, the comment telling that lensmap drew it, and a file
// that begins with them may be replaced by the next run.
inline constexpr std::string_view SvgFileMarker =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- drawn by Lensmap -->\n";

// The whole SVG document, drawn into picture as it goes. The level is drawn in its own coordinates inside the group with
// the id "world" (its transform turns y up); areas carry the ids "area-line-N", cut marks the
// class "cut" and a title that holds the block's CAM lines, one per line.
void DrawMap(const MapModel& map, PictureOut& picture);
