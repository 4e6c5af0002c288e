// A camera placed for one area of an area file, and the file with the area's P line
// rewritten to it: the one rule behind lensdraft's --place and the module's function.
#pragma once

#include "draft/demo_source.h"
#include "draft/draft_model.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct AreaPlacement {
    std::string StayLine;    // the placed P line, without its line end
    PlacedCamera Before;     // the areas' camera as the file has it, with its figures
    PlacedCamera After;      // the placed one
    std::size_t AreaCount = 0; // the areas that share the P line
    std::string FileBytes;   // the area file with the P line rewritten
    std::uint32_t StayRow = 0; // the P line's row in FileBytes, counted from 1
};

// Which area a row of the area file holds, counted from 0 in file order; the run ends
// through FailWith when the row holds no area (a data error in the file ends it first).
std::size_t AreaIndexOfRow(std::string_view areaBytes, std::uint32_t row);

// Places the camera of the area at index (counted from 0 in file order) and of the areas that
// share its P line, over the time the focus entity is in any of them. The file's P line is
// replaced whole and keeps its line end; areas before every P line get one before the first
// of them, ending in CR LF. A data error in either file, or areas the focus entity never
// enters, end the run through FailWith.
AreaPlacement PlaceCamera(Run& run, const DemoSource& source, std::string_view areaBytes,
                          std::size_t index);

// "fixed view: in frame 96.4 %, within 800 units 100.0 %, mean distance 312", or
// "following the focus entity" and its figures; the kind alone when the time is 0.
std::string CameraFiguresText(const PlacedCamera& camera);
