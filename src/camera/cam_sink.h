// The camera's sinks: the camera steps tell a sink the time and each change they make to the
// camera. The CAM file's text writer is one sink; a list that lensmap reads after every block
// is the other; a run may feed both at once.
#pragma once

#include "base/real.h"
#include "camera/cam_event.h"
#include "camera/cam_writer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An event as the list keeps it, with the time in force when it came.
struct TimedCamEvent {
    CamEvent Event;
    Real Time = 0;
    std::string TimeText; // as the CAM line carries it
};

enum class CamSinkKind : std::uint8_t {
    CamText,   // the CAM file, through Text
    EventList, // the list at Events
    Both,      // the CAM file and the list
};

struct CamSink {
    CamSinkKind Kind = CamSinkKind::CamText;
    CamWriter Text;
    std::vector<TimedCamEvent>* Events = nullptr;
    Real Time = 0;              // the block's time, as read so far
    std::string TimeText = "0"; // the same at the front of every timed line
};

// A sink into the CAM file, or into the list; either at time "0".
void StartCamFileSink(CamSink& sink, PlatformFile file, std::string location);
void StartCamEventList(CamSink& sink, std::vector<TimedCamEvent>& events);

// A sink into the CAM file that puts every event into the list as well.
void AlsoListCamEvents(CamSink& sink, std::vector<TimedCamEvent>& events);

// Whether the sink writes the CAM file.
inline bool WritesCamText(const CamSink& sink)
{
    return sink.Kind != CamSinkKind::EventList;
}

// The time event: the events from now on come at this time.
void SetCamTime(CamSink& sink, Real time, std::string_view timeText);

// The start of the script, at time "0": the CAM file's marker line, then the camera on the
// focus entity under the default view.
void StartCamScript(CamSink& sink, std::uint16_t focusEntity, std::string_view defaultView);

void EmitCamEvent(CamSink& sink, const CamEvent& event);
