// The CamWriter: the CAM file's text, the sink of the camera's events that writes them as
// lines. The lines go with CR LF, held in a buffer and handed to the system in whole lines.
#pragma once

#include "base/real.h"
#include "camera/cam_event.h"
#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CamWriter {
    PlatformFile File;           // the file the lines go to
    std::string Location;        // "writing CAM file out.cam"
    std::vector<char> Pending;   // whole lines not yet handed to the system
    std::uint64_t Committed = 0; // bytes of whole lines the file holds
    std::string DefaultView = "eyes";
};

// Every CAM file the program writes begins with these bytes, and a file that begins with
// them may be replaced by the next run.
inline constexpr std::string_view CamFileMarker = "# created by Lensmith";

void StartCamWriter(CamWriter& cam, PlatformFile file, std::string location);

// The first line of the file: the marker and the home page.
void WriteCamMarker(CamWriter& cam);

// The line of one event: the time, then the instruction.
void WriteCamEvent(CamWriter& cam, std::string_view timeText, const CamEvent& event);

// The same line as a text, without its line end, for a program that shows the lines.
std::string CamEventLine(std::string_view timeText, const CamEvent& event,
                         std::string_view defaultView);

// A point as the CAM lines print it: "x y z".
std::string CamPointText(const Vec3& point);

// Hands the pending lines to the system; a failure ends the run with code 101, the file
// cut back to its last whole line.
void FlushCam(CamWriter& cam);

// The same for a run that is already ending: as far as it goes, and never ends the run.
void FlushCamQuietly(CamWriter& cam);
