// The area-driven camera: at the end of every block, the cut to the area the focus entity
// stands in, or back to the default view, told to the sink as events.
#pragma once

#include "areas/area_list.h"
#include "camera/cam_sink.h"
#include "camera/camera_state.h"

// timeRead: a time line has been read, without which no cut to an area is written.
void CameraBlockEnd(CameraState& camera, CamSink& cam, const AreaList& areas,
                    const CameraSwitches& switches, const Vec3& focus, bool timeRead);
