// CameraBlockEnd: writes a line only when the stay point or the view point changes.
#include "camera/camera_cuts.h"

#include "app/run.h"
#include "areas/area_lookup.h"

namespace {

// Without area priorities the camera stays while the focus entity is inside any area that
// uses the current stay point.
bool NeedsSearch(Run& run)
{
    const CameraState& camera = run.Camera;
    if (run.Settings.AreaPriorities || IsUnset(camera.CurrentStay))
        return true;
    return !InAreaWithCamera(run.Areas, run.Demo.FocusPos, camera.CurrentStay);
}

void CutToArea(Run& run, const AreaRecord& area)
{
    CameraState& camera = run.Camera;
    bool timed = run.Demo.TimeText != "0";
    if (!SamePoint(area.Stay, camera.CurrentStay) && timed) {
        camera.CurrentStay = area.Stay;
        WriteStayLine(run, camera.CurrentStay);
        camera.CameraMoved = true;
    }
    if (!SamePoint(area.View, camera.CurrentView) && timed) {
        camera.CurrentView = area.View;
        if (IsUnset(camera.CurrentView))
            WriteViewEntityLine(run, run.Settings.FocusText);
        else
            WriteViewPointLine(run, camera.CurrentView);
    }
}

// The default view takes over only from a stay point that has no UNSET component.
void CutToFallback(Run& run)
{
    CameraState& camera = run.Camera;
    if (HasUnsetComponent(camera.CurrentStay))
        return;
    camera.CurrentStay = UnsetPoint;
    WriteDefaultViewLine(run);
}

} // namespace

void CameraBlockEnd(Run& run)
{
    run.Camera.CameraMoved = false;
    if (!NeedsSearch(run))
        return;
    const AreaRecord* area = FindArea(run.Areas, run.Demo.FocusPos);
    if (area != nullptr)
        CutToArea(run, *area);
    else
        CutToFallback(run);
}
