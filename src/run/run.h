// The run: the run-wide records both programs read and write.
#pragma once

#include "areas/area_list.h"
#include "camera/cam_sink.h"
#include "camera/camera_state.h"
#include "demo/demo_state.h"
#include "platform/files.h"
#include "run/settings.h"
#include "text/line_reader.h"

#include <string>

// lensmap's picture: opened and locked where lensmith opens its CAM file, held to the end of
// the run, and written in one piece once everything is read and drawn.
struct HeldPicture {
    PlatformFile File;
    std::string Created; // the file this run made, empty when the name held one already
    bool Started = false; // emptied to be written: taken back unless it is written whole
};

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
    HeldPicture Picture;
};
