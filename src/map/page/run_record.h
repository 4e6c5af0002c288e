// The studio's record of one run: what the run read its switches to mean and how it ended,
// the page's data, and the area file's rows as the reader read them, in one binary file.
#pragma once

#include "areas/area_rows.h"
#include "run/settings.h"

#include <cstdint>
#include <string>
#include <string_view>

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

// The record's bytes; pageData and places (record_places.h) are empty when the run gave no
// page.
std::string RunRecord(const RecordedRun& run, std::string_view pageData, std::string_view places,
                      const AreaRows& rows);
