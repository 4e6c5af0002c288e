// CameraBlockEnd: an event only when the stay point or the view point changes.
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

void CutToArea(CameraState& camera, CamSink& cam, const AreaRecord& area,
               const CameraSwitches& switches, bool timeRead)
{
    if (!SamePoint(area.Stay, camera.CurrentStay) && timeRead) {
        camera.CurrentStay = area.Stay;
        EmitCamEvent(cam, CamEvent{CamEventKind::Stay, camera.CurrentStay, 0});
        camera.CameraMoved = true;
    }
    if (!SamePoint(area.View, camera.CurrentView) && timeRead) {
        camera.CurrentView = area.View;
        if (IsUnset(camera.CurrentView))
            EmitCamEvent(cam, CamEvent{CamEventKind::Entity, Vec3{}, switches.FocusEntity});
        else
            EmitCamEvent(cam, CamEvent{CamEventKind::View, camera.CurrentView, 0});
    }
}

// The default view takes over only from a stay point that has no UNSET component.
void CutToDefaultView(CameraState& camera, CamSink& cam)
{
    if (HasUnsetComponent(camera.CurrentStay))
        return;
    camera.CurrentStay = UnsetPoint;
    EmitCamEvent(cam, CamEvent{CamEventKind::DefaultView, Vec3{}, 0});
}

} // namespace

void CameraBlockEnd(CameraState& camera, CamSink& cam, const AreaList& areas,
                    const CameraSwitches& switches, const Vec3& focus, bool timeRead)
{
    camera.CameraMoved = false;
    if (!NeedsSearch(camera, areas, switches, focus))
        return;
    const AreaRecord* area = FindArea(areas, focus);
    if (area != nullptr)
        CutToArea(camera, cam, *area, switches, timeRead);
    else
        CutToDefaultView(camera, cam);
}
