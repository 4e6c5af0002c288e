// The three tracking steps of the block loop. Without /T none of them does anything.
#include "camera/tracking.h"

#include "areas/area_lookup.h"

namespace {

// A projectile closer than this to the focus entity when it fires is the one it fired.
constexpr Real TrackingReach = 100;

// Tests in their order, each only when the ones before it passed.
bool GoesOn(const TrackState& track, const CameraState& camera, const AreaList& areas,
            const CameraSwitches& switches, const Sighting& seen)
{
    if (track.TrackedEntity == 0 || track.TrackedEntity != seen.Entity)
        return false;
    if (!seen.IsProjectile)
        return false;
    if (!(seen.Time <= RealSum(track.TrackStart, switches.TrackingTime)))
        return false;
    if (switches.StopTrackingOutside && !InAreaWithCamera(areas, seen.Pos, camera.CurrentStay))
        return false;
    return !camera.CameraMoved;
}

// Entity 0 stands for "nothing tracked", so it can never be followed.
bool Starts(const TrackState& track, const Sighting& seen)
{
    return seen.FocusFired && seen.IsProjectile && seen.Distance < TrackingReach &&
           track.TrackedEntity == 0 && seen.Entity != 0;
}

} // namespace

void TrackBlockStart(TrackState& track, const CameraSwitches& switches)
{
    if (switches.TrackProjectiles)
        track.KeepTracking = false;
}

void TrackRecordEnd(TrackState& track, CamSink& cam, const CameraState& camera,
                    const AreaList& areas, const CameraSwitches& switches, const Sighting& seen)
{
    if (!TracksRecord(switches, seen.IsProjectile))
        return;
    if (GoesOn(track, camera, areas, switches, seen)) {
        track.KeepTracking = true;
        track.TrackedPos = seen.Pos;
    } else if (Starts(track, seen)) {
        track.TrackedEntity = seen.Entity;
        track.TrackStart = seen.Time;
        track.TrackedPos = seen.Pos;
        if (IsUnset(camera.CurrentView))
            EmitCamEvent(cam, CamEvent{CamEventKind::Entity, Vec3{}, track.TrackedEntity});
        track.KeepTracking = true;
    }
}

void TrackBlockEnd(TrackState& track, CamSink& cam, const CameraSwitches& switches)
{
    if (!switches.TrackProjectiles)
        return;
    if (track.TrackedEntity != 0 && !track.KeepTracking) {
        track.TrackedEntity = 0;
        EmitCamEvent(cam, CamEvent{CamEventKind::Entity, Vec3{}, switches.FocusEntity});
    }
}
