// The module's way in: a run record of its own, the demo read from memory, every end of the
// run turned into a status and a line instead of a console.
#include "draft/draft_api.h"

#include "areas/area_reader.h"
#include "areas/area_shape.h"
#include "draft/draft_blocks.h"
#include "draft/draft_camera.h"
#include "draft/draft_plan.h"
#include "run/run_files.h"
#include "text/numbers.h"

#include <span>

namespace {

// Everything but the focus entity goes back to its default. The entity is set twice, as a number
// and as text, and the two must agree.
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
    // Reached after finished steps and after a RunEnd alike. The area records are gone from here
    // on, so the steps must have copied whatever they return.
    ReleaseAreaList(run.Areas);
}

// The P line that governs each area: the last one before it.
std::uint32_t StayLineOf(const std::vector<std::uint32_t>& stayLines, std::uint32_t line)
{
    std::uint32_t found = 0;
    for (std::uint32_t stay : stayLines)
        if (stay < line)
            found = stay;
    return found;
}

Vec3 CentreOf(const AreaExtent& extent)
{
    return Vec3{(extent.Low.x + extent.High.x) / 2, (extent.Low.y + extent.High.y) / 2,
                (extent.Low.z + extent.High.z) / 2};
}

} // namespace

CameraPlacement PlaceCameraForArea(std::string_view lsBytes, std::string_view areaBytes,
                                   std::size_t index, std::uint16_t focusEntity)
{
    CameraPlacement placement;
    Run run;
    StartSettings(run, focusEntity);
    Guarded(run, placement.Status, placement.Error, [&] {
        LineReader reader;
        StartLineReaderOnBytes(reader, areaBytes, "reading area file", AreaBufferSize);
        std::vector<std::uint32_t> stayLines;
        ReadAreaFile(reader, run.Areas, &stayLines);
        std::vector<const AreaRecord*> all;
        // The walk stops before the record whose Next is null, so the list's last record is never
        // counted as an area.
        for (const AreaRecord* r = run.Areas.Head; r != nullptr && r->Next != nullptr; r = r->Next)
            if (r->Kind == AreaKind::Box || r->Kind == AreaKind::Sphere)
                all.push_back(r);
        // The index counts from 0 but the message from 1: index 4 in a file of four areas reports
        // area 5.
        if (index >= all.size())
            FailWith("The area file has no area " + WholeToText(static_cast<std::uint32_t>(index + 1)));
        std::uint32_t stayLine = StayLineOf(stayLines, all[index]->Line);
        std::vector<const AreaRecord*> group;
        for (const AreaRecord* r : all)
            if (StayLineOf(stayLines, r->Line) == stayLine)
                group.push_back(r);
        // The group's present camera is read from the chosen area's record. Its figures start
        // empty and are filled by the second pass.
        placement.Before = PlacedCamera{all[index]->Stay, all[index]->View, {}};

        DemoSource source{"demo", lsBytes, true};
        CameraTrials trials;
        // This first start only gives InTrialAreas its areas. The trials made with the zero centre
        // are never measured, and the second start replaces them.
        StartTrials(trials, group, Vec3{}, nullptr);
        // Where the entity mostly was in the areas, for the fixed view.
        Vec3 sum, before;
        Real time = 0;
        ReadDemoBlocks(run, source, RecordStops::None, [&](const BlockEnd& end) {
            // A step counts for the place where the entity stood when it began, so before is
            // tested and not end.Focus. The first block has no place before it.
            if (!end.First && InTrialAreas(trials, before)) {
                sum = Vec3{sum.x + before.x * end.Step, sum.y + before.y * end.Step,
                           sum.z + before.z * end.Step};
                time += end.Step;
            }
            before = end.Focus;
        }, [](const Vec3&) {});
        // A mean weighted by time: 3 seconds at x = 0 and 1 second at x = 100 give 25. Without any
        // time in the areas the division is avoided and the first area's centre serves.
        Vec3 centre = time > 0 ? Vec3{sum.x / time, sum.y / time, sum.z / time}
                               : CentreOf(ExtentOf(*group.front()));
        // The fixed views need the centre, which is known only after a whole pass; hence a second
        // pass over the same bytes.
        StartTrials(trials, group, centre, &placement.Before);
        ReadDemoBlocks(run, source, RecordStops::None, [&](const BlockEnd& end) {
            if (!end.First)
                TryBlock(trials, before, end.Step, InTrialAreas(trials, before));
            before = end.Focus;
        }, [](const Vec3&) {});
        // Trial 0 is the camera handed to StartTrials, now with its measured figures.
        placement.Before = trials.Trials.front().Camera;
        placement.After = ChooseCamera(trials);
        placement.StayLine = StayLineText(placement.After);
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
