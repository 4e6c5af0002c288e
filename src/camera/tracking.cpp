// The three tracking steps of the block loop. Without /T none of them does anything.
#include "camera/tracking.h"

#include "app/run.h"
#include "areas/area_lookup.h"
#include "text/numbers.h"

namespace {

// Tests in their order, each only when the ones before it passed.
bool GoesOn(Run& run)
{
    const TrackState& track = run.Track;
    const DemoState& demo = run.Demo;
    if (track.TrackedEntity == 0 || track.TrackedEntity != demo.OtherEntity)
        return false;
    if (!demo.IsProjectile)
        return false;
    if (!(demo.BlockTime <= RealSum(track.TrackStart, run.Settings.TrackingTime)))
        return false;
    if (run.Settings.StopTrackingOutside &&
        !InAreaWithCamera(run.Areas, demo.OtherPos, run.Camera.CurrentStay))
        return false;
    return !run.Camera.CameraMoved;
}

// Entity 0 stands for "nothing tracked", so it can never be followed.
bool Starts(const Run& run)
{
    const DemoState& demo = run.Demo;
    return demo.FocusFired && demo.IsProjectile && demo.OtherDistance < 100 &&
           run.Track.TrackedEntity == 0 && demo.OtherEntity != 0;
}

} // namespace

void TrackBlockStart(Run& run)
{
    if (run.Settings.TrackProjectiles)
        run.Track.KeepTracking = false;
}

void TrackRecordEnd(Run& run)
{
    if (!run.Settings.TrackProjectiles)
        return;
    TrackState& track = run.Track;
    if (GoesOn(run)) {
        track.KeepTracking = true;
        track.TrackedPos = run.Demo.OtherPos;
    } else if (Starts(run)) {
        track.TrackedEntity = run.Demo.OtherEntity;
        track.TrackStart = run.Demo.BlockTime;
        track.TrackedPos = run.Demo.OtherPos;
        if (IsUnset(run.Camera.CurrentView))
            WriteViewEntityLine(run, WholeToText(track.TrackedEntity));
        track.KeepTracking = true;
    }
}

void TrackBlockEnd(Run& run)
{
    if (!run.Settings.TrackProjectiles)
        return;
    TrackState& track = run.Track;
    if (track.TrackedEntity != 0 && !track.KeepTracking) {
        track.TrackedEntity = 0;
        WriteViewEntityLine(run, run.Settings.FocusText);
    }
}
