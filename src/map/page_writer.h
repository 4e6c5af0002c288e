// The interactive page: one HTML file that holds its style, its script and the run's data,
// and that asks for nothing from anywhere else.
#pragma once

#include "map/map_model.h"
#include "map/page_data.h"

#include <string>
#include <string_view>

// A picture whose name ends in .html or .htm, in any case, is a page; any other is an SVG.
bool IsPageName(std::string_view name);

std::string DrawPage(const MapModel& map, const PagePlan& plan);
