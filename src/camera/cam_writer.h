// The CamWriter: the CAM file's header and its four kinds of timed lines, each a whole line.
// Into a file the lines go with CR LF, held in a buffer and handed to the system in whole
// lines; into memory, for a run that only looks at them, each as a text of its own.
#pragma once

#include "base/real.h"
#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CamWriter {
    PlatformFile File;           // the file the lines go to, when Memory is null
    std::string Location;        // "writing CAM file out.cam"
    std::vector<char> Pending;   // whole lines not yet handed to the system
    std::uint64_t Committed = 0; // bytes of whole lines the file holds
    std::vector<std::string>* Memory = nullptr; // else the lines go here, without line ends

    std::string TimeText = "0";  // the block's time, at the front of every timed line
    std::string FocusText = "1"; // the focus entity's number
    std::string DefaultView = "eyes";
};

// Every CAM file the program writes begins with these bytes, and a file that begins with
// them may be replaced by the next run.
inline constexpr std::string_view CamFileMarker = "# created by Lensmith";

// A writer into the file, or into memory; either with time "0" and the given texts.
void StartCamWriter(CamWriter& cam, PlatformFile file, std::string location);
void StartCamWriterInMemory(CamWriter& cam, std::vector<std::string>& lines);

// The texts the header and the timed lines take from the run's settings.
void SetCamViews(CamWriter& cam, std::string_view focusText, std::string_view defaultView);

// The time the timed lines carry from now on.
void SetCamTime(CamWriter& cam, std::string_view timeText);

bool WritesToFile(const CamWriter& cam);

void WriteCamHeader(CamWriter& cam);
void WriteStayLine(CamWriter& cam, const Vec3& point);
void WriteViewPointLine(CamWriter& cam, const Vec3& point);
void WriteViewEntityLine(CamWriter& cam, std::string_view entity);
void WriteDefaultViewLine(CamWriter& cam);

// Hands the pending lines to the system; a failure ends the run with code 101, the file
// cut back to its last whole line.
void FlushCam(CamWriter& cam);

// The same for a run that is already ending: as far as it goes, and never ends the run.
void FlushCamQuietly(CamWriter& cam);
