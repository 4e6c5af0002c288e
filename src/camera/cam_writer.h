// The CamWriter: the CAM file's header and its four kinds of timed lines, each a whole line
// with CR LF, held in a buffer and handed to the system in whole lines.
#pragma once

#include "platform/files.h"
#include "text/real.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Run;

struct CamWriter {
    PlatformFile File;
    std::string Location;       // "writing CAM file out.cam"
    std::vector<char> Pending;  // whole lines not yet handed to the system
    std::uint64_t Committed = 0; // bytes of whole lines the file holds
};

// Every CAM file the program writes begins with these bytes, and a file that begins with
// them may be replaced by the next run.
inline constexpr std::string_view CamFileMarker = "# created by Lensmith";

void StartCamWriter(CamWriter& cam, PlatformFile file, std::string location);

void WriteCamHeader(Run& run);
void WriteStayLine(Run& run, const Vec3& point);
void WriteViewPointLine(Run& run, const Vec3& point);
void WriteViewEntityLine(Run& run, std::string_view entity);
void WriteDefaultViewLine(Run& run);

// Hands the pending lines to the system; a failure ends the run with code 101, the file
// cut back to its last whole line.
void FlushCam(CamWriter& cam);

// The same for a run that is already ending: as far as it goes, and never ends the run.
void FlushCamQuietly(CamWriter& cam);
