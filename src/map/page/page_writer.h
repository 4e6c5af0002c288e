// The interactive page: one HTML file that holds its style, its script and the run's data,
// and that asks for nothing from anywhere else.
#pragma once

#include "map/model/map_model.h"
#include "map/model/picture_out.h"
#include "map/page/page_data.h"

#include <string>
#include <string_view>

// Every page begins with these bytes, the comment telling that lensmap wrote it, and a file
// that begins with them may be replaced by the next run.
inline constexpr std::string_view PageFileMarker = "<!DOCTYPE html>\n<!-- drawn by Lensmap -->\n";

// Whether name ends in end, which is in lower case, with the name's letters in either case.
bool EndsWithFolded(std::string_view name, std::string_view end);

// A picture whose name ends in .html or .htm, in any case, is a page; any other is an SVG.
bool IsPageName(std::string_view name);

// The page, drawn into picture as it goes.
void DrawPage(const MapModel& map, const PagePlan& plan, PictureOut& picture);
