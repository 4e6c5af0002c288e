// Reading the area file into the AreaList: P lines set the pending stay and view points,
// C and O lines add boxes and spheres, # lines are comments.
#pragma once

#include "areas/area_list.h"
#include "areas/area_rows.h"
#include "text/line_reader.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Reads the whole file; a data error ends the run through FailWith. When stayLines is given,
// it receives the line number of every P line, in file order; when rows is given, every row
// as the reader reads it, up to the one the run ends on.
void ReadAreaFile(LineReader& in, AreaList& list, std::vector<std::uint32_t>* stayLines = nullptr,
                  AreaRows* rows = nullptr);
