// The run: the run-wide records both programs read and write.
#pragma once

#include "areas/area_list.h"
#include "camera/cam_sink.h"
#include "camera/camera_state.h"
#include "demo/demo_state.h"
#include "run/settings.h"
#include "text/line_reader.h"

#include <string>

struct Run {
    std::string LsName;
    std::string OutputName;  // the CAM file, or lensmap's picture
    std::string AreaName;
    LineReader Ls;
    LineReader AreaReader;
    CamSink Cam;
    RunSettings Settings;
    AreaList Areas;
    DemoState Demo;
    CameraState Camera;
    TrackState Track;
};
