// CameraBlockEnd: writes a line only when the stay point or the view point changes.
#include "camera/camera_cuts.h"

#include "areas/area_lookup.h"

namespace {

// Without area priorities the camera stays while the focus entity is inside any area that
// uses the current stay point.
bool NeedsSearch(const CameraState& camera, const AreaList& areas,
                 const CameraSwitches& switches, const Vec3& focus)
{
    if (switches.AreaPriorities || IsUnset(camera.CurrentStay))
        return true;
    return !InAreaWithCamera(areas, focus, camera.CurrentStay);
}

void CutToArea(CameraState& camera, CamWriter& cam, const AreaRecord& area, bool timeRead)
{
    if (!SamePoint(area.Stay, camera.CurrentStay) && timeRead) {
        camera.CurrentStay = area.Stay;
        WriteStayLine(cam, camera.CurrentStay);
        camera.CameraMoved = true;
    }
    if (!SamePoint(area.View, camera.CurrentView) && timeRead) {
        camera.CurrentView = area.View;
        if (IsUnset(camera.CurrentView))
            WriteViewEntityLine(cam, cam.FocusText);
        else
            WriteViewPointLine(cam, camera.CurrentView);
    }
}

// The default view takes over only from a stay point that has no UNSET component.
void CutToDefaultView(CameraState& camera, CamWriter& cam)
{
    if (HasUnsetComponent(camera.CurrentStay))
        return;
    camera.CurrentStay = UnsetPoint;
    WriteDefaultViewLine(cam);
}

} // namespace

void CameraBlockEnd(CameraState& camera, CamWriter& cam, const AreaList& areas,
                    const CameraSwitches& switches, const Vec3& focus, bool timeRead)
{
    camera.CameraMoved = false;
    if (!NeedsSearch(camera, areas, switches, focus))
        return;
    const AreaRecord* area = FindArea(areas, focus);
    if (area != nullptr)
        CutToArea(camera, cam, *area, timeRead);
    else
        CutToDefaultView(camera, cam);
}
