// Projectile tracking under /T: the camera turns to a rocket or grenade the focus entity
// fired and follows it for the tracking time. Three steps of the block loop: at the start of
// a block, after every record of another entity, and at the end of the block.
#pragma once

#include "areas/area_list.h"
#include "camera/cam_sink.h"
#include "camera/camera_state.h"

void TrackBlockStart(TrackState& track, const CameraSwitches& switches);
void TrackRecordEnd(TrackState& track, CamSink& cam, const CameraState& camera,
                    const AreaList& areas, const CameraSwitches& switches, const Sighting& seen);
void TrackBlockEnd(TrackState& track, CamSink& cam, const CameraSwitches& switches);

// Whether TrackRecordEnd can do anything with a record: only a projectile, under /T, starts
// or keeps the tracking. The block loop asks first, so that it gathers a Sighting only then.
inline bool TracksRecord(const CameraSwitches& switches, bool isProjectile)
{
    return switches.TrackProjectiles && isProjectile;
}
