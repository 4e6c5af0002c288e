// The studio's record of one run: what the run read its switches to mean and how it ended,
// the page's data, and the area file's rows as the reader read them, in one binary file.
#pragma once

#include "areas/area_rows.h"
#include "map/model/picture_out.h"
#include "run/settings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every record begins with these bytes, and a file that begins with them may be replaced by
// the next run.
inline constexpr std::string_view RunRecordMarker = "LensmapRunRecord";

// A picture name ending in .lensrun, in any case, gives the record.
bool IsRunRecordName(std::string_view name);

// How the run went, for the record's first part.
struct RecordedRun {
    int Status = 0;
    const char* EndedIn = "";    // "", or where the run ended: "switches", "area file",
                                 // "LS file", "output"
    bool SwitchesRead = false;
    RunSettings Settings;
    std::uint32_t AreaErrorRow = 0; // the row of the area file the run ended on, from 1; 0: none
};

// Appends the record's bytes to out, as they are made; pageData is the page's data in pieces
// and places its table of areas and cameras (record_places.h), both empty when the run gave
// no page.
void DrawRunRecord(PictureOut& out, const RecordedRun& run,
                   const std::vector<std::string>& pageData, std::string_view places,
                   const AreaRows& rows);
