// The run: its run-wide records, and lensmith's whole run sequence as one call that answers
// the exit status.
#pragma once

#include "run/settings.h"
#include "areas/area_list.h"
#include "camera/cam_writer.h"
#include "camera/camera_state.h"
#include "demo/demo_state.h"
#include "text/line_reader.h"

#include <span>
#include <string>

struct Run {
    std::string LsName;
    std::string OutputName;  // the CAM file, or lensmap's picture
    std::string AreaName;
    LineReader Ls;
    LineReader AreaReader;
    CamWriter Cam;
    RunSettings Settings;
    AreaList Areas;
    DemoState Demo;
    CameraState Camera;
    TrackState Track;
};

// arguments are the command line without the program's name.
int RunLensmith(std::span<const std::string> arguments);
