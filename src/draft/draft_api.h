// The draft's two questions as plain functions over bytes, for a page's module: a camera for
// one area of an area file, and a draft of the whole file from a demo. Both run the same code
// as lensdraft, so they answer the same bytes.
#pragma once

#include "draft/draft_model.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct CameraPlacement {
    int Status = 0;          // 0, or the status lensdraft would end with
    std::string Error;       // the console line of the error, when Status is not 0
    std::string StayLine;    // the placed P line, without its line end
    PlacedCamera Before;     // the areas' camera as the file has it, with its figures
    PlacedCamera After;      // the placed one
};

// Places the camera of the area at index (the file's areas counted from 0, in file order)
// and of the areas that share its P line, for the focus entity.
CameraPlacement PlaceCameraForArea(std::string_view lsBytes, std::string_view areaBytes,
                                   std::size_t index, std::uint16_t focusEntity);

struct DraftFile {
    int Status = 0;
    std::string Error;
    std::string Bytes;       // the draft area file
    DraftFigures Figures;
};

DraftFile DraftFromDemo(std::string_view lsBytes, std::uint16_t focusEntity);
