// The module's way in: a run record of its own, the demo read from memory, every end of the
// run turned into a status and a line instead of a console.
#include "draft/draft_api.h"

#include "base/failure.h"
#include "draft/draft_place.h"
#include "draft/draft_plan.h"
#include "run/run_files.h"
#include "text/numbers.h"

#include <span>

namespace {

void StartSettings(Run& run, std::uint16_t focusEntity)
{
    run.Settings = RunSettings{};
    run.Settings.Camera.FocusEntity = focusEntity;
    run.Settings.FocusText = WholeToText(focusEntity);
}

// Runs the steps; a data error, a stop or a failure becomes the status and its line.
template <typename Steps>
void Guarded(Run& run, int& status, std::string& error, Steps steps)
{
    try {
        steps();
    } catch (const RunEnd& end) {
        status = end.Status;
        error = end.Line;
    }
    ReleaseAreaList(run.Areas);
}

} // namespace

CameraPlacement PlaceCameraForArea(std::string_view lsBytes, std::string_view areaBytes,
                                   std::size_t index, std::uint16_t focusEntity)
{
    CameraPlacement placement;
    Run run;
    StartSettings(run, focusEntity);
    Guarded(run, placement.Status, placement.Error, [&] {
        DemoSource source{"demo", lsBytes, true};
        AreaPlacement placed = PlaceCamera(run, source, areaBytes, index);
        placement.StayLine = std::move(placed.StayLine);
        placement.Before = placed.Before;
        placement.After = placed.After;
    });
    return placement;
}

DraftFile DraftFromDemo(std::string_view lsBytes, std::uint16_t focusEntity)
{
    DraftFile file;
    Run run;
    StartSettings(run, focusEntity);
    Guarded(run, file.Status, file.Error, [&] {
        DemoSource source{"demo", lsBytes, true};
        Draft draft = MakeDraft(run, std::span<const DemoSource>(&source, 1));
        file.Bytes = std::move(draft.Text);
        file.Figures = std::move(draft.Figures);
    });
    return file;
}
