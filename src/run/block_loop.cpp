// The block loop over the LS reader, the tracking steps and the camera cut.
#include "run/block_loop.h"

#include "base/failure.h"
#include "camera/camera_cuts.h"
#include "camera/tracking.h"
#include "demo/ls_reader.h"
#include "platform/process.h"
#include "run/run.h"

namespace {

void StartCameraState(Run& run)
{
    run.Camera = CameraState{};
    run.Track.TrackedEntity = 0;
    run.Track.TrackStart = 0;
}

// The records of other entities TrackRecordEnd can act on, the only ones the loop needs to
// see: fewer stops, fewer returns from the reader.
RecordStops ListenedRecords(const CameraSwitches& switches)
{
    if (TracksRecord(switches, false))
        return RecordStops::Every;
    return TracksRecord(switches, true) ? RecordStops::Projectiles : RecordStops::None;
}

Sighting SightingOf(const DemoState& demo)
{
    return Sighting{demo.OtherEntity, demo.OtherPos,     demo.IsProjectile,
                    demo.OtherDistance, demo.FocusFired, demo.BlockTime};
}

} // namespace

void StartDemo(Run& run)
{
    bool lineFeedSeen = false;
    bool found = SkipToFirstBlock(run.Ls, lineFeedSeen);
    StartCamScript(run.Cam, run.Settings.Camera.FocusEntity, run.Settings.DefaultView);
    StartDemoState(run.Demo, run.Settings.FocusText);
    run.Demo.OtherRecordStops = ListenedRecords(run.Settings.Camera);
    StartCameraState(run);
    if (!found)
        FailNoBlock(lineFeedSeen);
}

bool PlayBlock(Run& run)
{
    if (run.Demo.BlockFinished && EndOfFile(run.Ls))
        return false;
    // Stop requests are obeyed between blocks, so the last block's lines are whole.
    if (int request = StopRequested())
        StopRun(request);
    const CameraSwitches& switches = run.Settings.Camera;
    TrackBlockStart(run.Track, switches);
    StartBlock(run.Demo);
    while (true) {
        switch (ReadBlockPart(run.Ls, run.Demo)) {
        case BlockPart::TimeLine:
            SetCamTime(run.Cam, run.Demo.BlockTime, run.Demo.TimeText);
            break;
        case BlockPart::OtherRecord:
            if (TracksRecord(switches, run.Demo.IsProjectile))
                TrackRecordEnd(run.Track, run.Cam, run.Camera, run.Areas, switches,
                               SightingOf(run.Demo));
            break;
        case BlockPart::Closed:
            TrackBlockEnd(run.Track, run.Cam, switches);
            CameraBlockEnd(run.Camera, run.Cam, run.Areas, switches, run.Demo.FocusPos,
                           run.Demo.TimeRead);
            return true;
        case BlockPart::DemoEnded:
            return false;
        }
    }
}

void ReadDemo(Run& run)
{
    StartDemo(run);
    while (PlayBlock(run)) {
    }
}
